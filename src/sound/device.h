// SPDX-License-Identifier: Zlib
// The sound device, its playback format and the table of 70 sound objects with up to 10 mix
// channels each: start-up, release, restore and the system sound. Loaders and playback
// (wave.h, pack.h, stream.h, playback.h) work on the table declared here.
#pragma once
#include <cstdint>

#include "ko/sound.h"  // the public declarations; this header adds the internal ones

#include "platform/audio.h"

namespace koSound {

// Streaming state of one object; dataSize is non-zero only for a streamed sound.
struct StreamInfo {
  uint32_t dataStart = 0;
  uint32_t loopPos = 0;
  uint32_t readPos = 0;
  uint32_t dataSize = 0;
  uint32_t bytesRead = 0;
  uint32_t lastBlockStart = 0;
  uint32_t writePos = 0;
  uint32_t halfSize = 0;
  uint32_t ringSize = 0;
  uint32_t wrapMark = 0xFFFFFFFFu;
  uint32_t lastPlay = 0;
  uint8_t endCountdown = 0;
  char streamPackPath[259] = {};
  bool operator==(const StreamInfo&) const = default;
};

struct SoundObject {
  int used = 0;
  char name[31] = {};
  int fromPack = 0;
  int mixCount = 1;
  plat::SoundBuffer buffers[kMaxMix] = {};
  int volume[kMaxMix] = {};
  uint32_t frequency[kMaxMix] = {};
  int pan[kMaxMix] = {};
  int baseFrequency = 0;
  int nextChannel = 0;
  int looping = 0;
  uint32_t savedPosition[kMaxMix] = {};
  int echoStep = -1;
  float echoTimer = 0;
  float echoPan = 0;
  int echoPanDir = 1;
  int echoLooping = 0;
  StreamInfo stream;
  bool operator==(const SoundObject&) const = default;
};

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct DeviceState {
  int soundReady = 0;
  int soundReloading = 0;
  int reloadSlot = 0;
  char soundPackPath[256] = {};
  SoundObject soundObjects[kSoundObjects] = {};
  bool operator==(const DeviceState&) const = default;
};
extern DeviceState deviceState;
inline constexpr auto& soundObjects = deviceState.soundObjects;

// The sound start-up the screen set-up runs: Init, then every slot emptied.
int StartUp();

// For the loaders: the slot a load fills (reloadSlot while reloading, else the lowest empty
// one), or -1 after the box "オブジェクト数が多過ぎます" with `location`.
int TakeSlot(const char* location);
// For the loaders with a mix count: the slot of TakeSlot, or -1 without a device, or after
// the box "ミックス数が多過ぎます" with `location` for 11 or more channels (either sign).
int BeginLoad(const char* location, int mix);
// For the loaders: fills channels 0..mixCount-1 of `slot` with buffers of `bufferSize` bytes
// starting with `data` (fresh settings, or the stored ones while reloading); 0 after the box
// "サウンドバッファが生成できません" with `location`, the channels made so far released.
int MakeChannels(int slot, const char* location, const void* format, uint32_t formatSize,
                 const void* data, uint32_t dataSize, uint32_t bufferSize, uint32_t flags);
// For the loaders: the result of a load that filled `slot`: the slot while reloading, else
// the slot with `name` stored; a name over 30 characters empties the slot again and gives
// the box `tooLong` and -1.
int NameSlot(int slot, const char* name, const char* location, const char* tooLong);

}  // namespace koSound
