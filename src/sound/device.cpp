// SPDX-License-Identifier: Zlib
// The sound device and the 70-slot object table: start-up, release, restore, format change
// and the system sound, plus the helpers every loader shares.
#include "sound/device.h"

#include <cstdio>
#include <cstring>

#include "ko/cp932.h"
#include "sound/pack.h"
#include "sound/soundfile.h"
#include "sound/stream.h"
#include "sound/wave.h"
#include "system/errors.h"
#include "system/textenc.h"
#include "system/utils.h"
#include "system/shell.h"
#include "platform/notices.h"
#include "platform/window.h"

namespace koSound {

DeviceState deviceState;
// The names the public headers give its members.
decltype(deviceState.reloadSlot)& reloadSlot = deviceState.reloadSlot;
decltype(deviceState.soundPackPath)& soundPackPath = deviceState.soundPackPath;
decltype(deviceState.soundReady)& soundReady = deviceState.soundReady;
decltype(deviceState.soundReloading)& soundReloading = deviceState.soundReloading;

namespace {

// Walks all kMaxMix entries whatever mixCount says. A zero handle means an empty channel, so a
// repeated call does nothing.
void FreeBuffers(SoundObject& o) {
  for (plat::SoundBuffer& b : o.buffers) {
    if (!b) continue;
    plat::AudioStop(b);
    plat::AudioReleaseBuffer(b);
    b = 0;
  }
}

// Buffers without the global-focus flag fall silent while the program is in the background.
void FeedFocus() { plat::AudioSetFocus(koSystem::appActive); }

int OpenDevice() {
  if (!plat::AudioOpen()) {
    soundReady = 0;
    return 0;
  }
  // Both are kept once however often the device opens (the pump keeps each hook once).
  plat::AddPumpHook(FeedFocus);
  plat::SetBeepHandler(plat::AudioBeep);  // the error box's beep becomes a tone in the mixer
  soundReloading = 0;
  soundReady = 1;
  return 1;
}

// Re-creates every used object in place with its stored settings.
void ReloadAll() {
  soundReloading = 1;
  for (int i = 0; i < kSoundObjects; ++i) {
    SoundObject& o = soundObjects[i];
    if (!o.used) continue;
    reloadSlot = i;
    char name[31];
    std::memcpy(name, o.name, sizeof name);
    if (o.stream.dataSize) {
      // The stream reopens its own pack; the current pack path is put back afterwards.
      char current[sizeof soundPackPath];
      std::memcpy(current, soundPackPath, sizeof current);
      std::snprintf(soundPackPath, sizeof soundPackPath, "%s", o.stream.streamPackPath);
      LoadStreamCp932(name, o.stream.loopPos - o.stream.dataStart);
      std::memcpy(soundPackPath, current, sizeof current);
    } else if (o.fromPack) {
      LoadPackCp932(name, o.echoStep >= 0 ? o.mixCount : -o.mixCount);
    } else {
      LoadObjectCp932(name, o.echoStep >= 0 ? o.mixCount : -o.mixCount);
    }
  }
  soundReloading = 0;
}

}  // namespace

// The slot descriptions stay: Restore rebuilds the objects from them.
int Init() {
  // Buffers of an earlier device would otherwise be orphaned, still sounding.
  for (SoundObject& o : soundObjects) FreeBuffers(o);
  return OpenDevice();
}

int StartUp() {
  // Init must come first: it frees through the handles in the slots, which the next line wipes.
  int ok = Init();
  for (SoundObject& o : soundObjects) o = SoundObject();
  return ok;
}

// soundReady stays 1 and the slots stay used, which is what lets a later Restore get past its own
// check.
void Release() {
  if (!soundReady) return;
  for (SoundObject& o : soundObjects)
    if (o.used) FreeBuffers(o);
}

void Restore() {
  if (!soundReady) return;
  Init();
  ReloadAll();
}

void ReleaseObject(int number) {
  if (!soundReady || number < 0 || number >= kSoundObjects) return;
  SoundObject& o = soundObjects[number];
  if (!o.used) return;
  o.used = 0;
  o.baseFrequency = 0;
  o.name[0] = 0;
  o.fromPack = 0;
  // A zero size marks the slot as not streamed; ReloadAll picks the loader by it.
  o.stream.dataSize = 0;
  for (int c = 0; c < kMaxMix; ++c) {
    o.volume[c] = 0;
    o.frequency[c] = 0;
    o.pan[c] = 0;
  }
  FreeBuffers(o);
  o.mixCount = 1;
}

void SetPackFile(const char* name) {
  name = koSystem::NameIn(name);
  std::snprintf(soundPackPath, sizeof soundPackPath, "%s%s", koSystem::GetExeFolderCp932(0), name);
}

int SelectFormat(int channels, int rate, int bits) {
  if (!soundReady) return 1;
  for (SoundObject& o : soundObjects)
    if (o.used) FreeBuffers(o);
  uint32_t hz = rate == 8 ? 8000 : rate == 11 ? 11025 : rate == 22 ? 22050 : rate == 44 ? 44100
                                                                             : static_cast<uint32_t>(rate);
  if (!plat::AudioSetPrimaryFormat(channels, hz, bits))
    return koSystem::ErrorBoxCp932("koSound::SelectFormat", KO_CP932("再生フォーマットを変更できません"),
                              plat::DSERR_INVALIDPARAM);
  ReloadAll();
  return 1;
}

void PlaySystemSound(const char* fileName) {
  fileName = koSystem::NameIn(fileName);
  Release();
  uint8_t *format, *data;
  uint32_t formatSize, dataSize;
  if (ReadWaveFile(fileName, &format, &formatSize, &data, &dataSize) == 0) {
    plat::AudioPlaySync(format, formatSize, data, dataSize);
    delete[] format;
    delete[] data;
  }
  Restore();
}

void Beep() { plat::Beep(); }

int TakeSlot(const char* location) {
  if (soundReloading) return reloadSlot;
  for (int i = 0; i < kSoundObjects; ++i)
    if (!soundObjects[i].used) return i;
  koSystem::ErrorBoxCp932(location, KO_CP932("オブジェクト数が多過ぎます"), 0);
  return -1;
}

int BeginLoad(const char* location, int mix) {
  if (!soundReady) return -1;
  // In 64 bits: the lowest int has no negation of its own and is simply too many.
  int64_t count = mix < 0 ? -int64_t(mix) : mix;
  if (count >= 11) {
    koSystem::ErrorBoxCp932(location, KO_CP932("ミックス数が多過ぎます"), 0);
    return -1;
  }
  return TakeSlot(location);
}

int MakeChannels(int slot, const char* location, const void* format, uint32_t formatSize,
                 const void* data, uint32_t dataSize, uint32_t bufferSize, uint32_t flags) {
  SoundObject& o = soundObjects[slot];
  FreeBuffers(o);
  for (int c = 0; c < o.mixCount; ++c) {
    plat::SoundBuffer b = 0;
    int32_t r = plat::AudioCreateBuffer(format, formatSize, bufferSize, flags, &b);
    if (r != plat::DS_OK) {
      FreeBuffers(o);
      koSystem::ErrorBoxCp932(location, KO_CP932("サウンドバッファが生成できません"), r);
      return 0;
    }
    o.buffers[c] = b;
    void *p1, *p2;
    uint32_t n1, n2;
    uint32_t n = dataSize < bufferSize ? dataSize : bufferSize;
    if (n && plat::AudioLock(b, 0, n, &p1, &n1, &p2, &n2) == plat::DS_OK) {
      std::memcpy(p1, data, n1);
      if (p2) std::memcpy(p2, static_cast<const uint8_t*>(data) + n1, n2);
      plat::AudioUnlock(b, p1, n1, p2, n2);
    }
    if (soundReloading) {
      plat::AudioSetVolume(b, o.volume[c]);
      plat::AudioSetFrequency(b, o.frequency[c]);
      plat::AudioSetPan(b, o.pan[c]);
    } else {
      uint32_t hz = 0;
      plat::AudioGetFrequency(b, &hz);
      o.frequency[c] = hz;
      o.baseFrequency = static_cast<int>(hz);
      o.volume[c] = 0;
      o.pan[c] = 0;
    }
  }
  return 1;
}

int NameSlot(int slot, const char* name, const char* location, const char* tooLong) {
  if (soundReloading) return slot;
  if (std::strlen(name) <= 30) {
    std::memcpy(soundObjects[slot].name, name, std::strlen(name) + 1);
    return slot;
  }
  ReleaseObject(slot);
  koSystem::ErrorBoxCp932(location, tooLong, 0);
  return -1;
}

}  // namespace koSound
