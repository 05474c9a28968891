// SPDX-License-Identifier: Zlib
// Streamed sound objects: a ring of four seconds refilled two seconds at a time from the
// stream's sound-pack entry whenever the play cursor has entered the block written last.
#include "sound/stream.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "ko/cp932.h"
#include "sound/device.h"
#include "sound/pack.h"
#include "sound/playback.h"
#include "sound/soundfile.h"
#include "system/errors.h"
#include "system/textenc.h"

namespace koSound {

namespace {

constexpr uint32_t kNoWrap = 0xFFFFFFFFu;

// The block being moved from the file into the ring; sized when a stream opens, never in a
// frame.
std::vector<uint8_t> block;

// Bytes between the current position and the end of the file.
uint64_t Remaining(FILE* f) {
  long at = std::ftell(f);
  if (at < 0 || std::fseek(f, 0, SEEK_END) != 0) return 0;
  long end = std::ftell(f);
  std::fseek(f, at, SEEK_SET);
  return end > at ? static_cast<uint64_t>(end - at) : 0;
}

// Opens the stream's pack and positions it at `at`; 0 after the error box for `location`.
FILE* OpenAt(const StreamInfo& s, uint32_t at, const char* location) {
  FILE* f = OpenFile(s.streamPackPath, "rb");
  if (!f) {
    koSystem::ErrorBoxCp932(location, KO_CP932("パックファイル名が指定されていません"), 0);
    return nullptr;
  }
  long end = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) end = std::ftell(f);
  if (end < 0 || at > static_cast<uint64_t>(end) || std::fseek(f, at, SEEK_SET) != 0) {
    std::fclose(f);
    koSystem::ErrorBoxCp932(location, KO_CP932("ストリーミング再生できません"), 0);
    return nullptr;
  }
  return f;
}

// Reads `n` bytes into the block; what the file no longer holds reads as silence. False
// when there is no memory for the block (nothing is read).
bool ReadBlock(FILE* f, uint32_t n) {
  try {
    if (block.size() < n) block.resize(n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_t got = std::fread(block.data(), 1, n, f);
  std::memset(block.data() + got, 0, n - got);
  return true;
}

// Writes `n` bytes (the block, or zeros) into the ring at `at`.
void WriteRing(plat::SoundBuffer b, uint32_t at, uint32_t n, bool silence) {
  void *p1, *p2;
  uint32_t n1, n2;
  if (plat::AudioLock(b, at, n, &p1, &n1, &p2, &n2) != plat::DS_OK) return;
  if (silence) {
    std::memset(p1, 0, n1);
    if (p2) std::memset(p2, 0, n2);
  } else {
    std::memcpy(p1, block.data(), n1);
    if (p2) std::memcpy(p2, block.data() + n1, n2);
  }
  plat::AudioUnlock(b, p1, n1, p2, n2);
}

}  // namespace

int LoadStream(const char* name, uint32_t loopOffset) {
  return LoadStreamCp932(koSystem::NameIn(name), loopOffset);
}

int LoadStreamCp932(const char* name, uint32_t loopOffset) {
  static const char kWhere[] = "koSound::LoadStream";
  if (!soundReady) return -1;
  int slot = TakeSlot(kWhere);
  if (slot < 0) return -1;
  StreamInfo s;
  std::snprintf(s.streamPackPath, sizeof s.streamPackPath, "%s", soundPackPath);
  FILE* f = OpenFile(s.streamPackPath, "rb");
  if (!f) {
    koSystem::ErrorBoxCp932(kWhere, KO_CP932("パックファイル名が指定されていません"), 0);
    return -1;
  }
  uint32_t formatSize;
  // An entry whose sizes run past the end of the file is as unreadable as a missing one.
  if (!FindPackEntry(f, name, &s.dataSize, &formatSize) ||
      static_cast<uint64_t>(formatSize) + s.dataSize > Remaining(f)) {
    std::fclose(f);
    koSystem::ErrorBoxCp932(kWhere, KO_CP932("WAVEファイルを読み込めません"), 0);
    return -1;
  }
  std::vector<uint8_t> format;
  try {
    format.assign(formatSize < 18 ? 18 : formatSize, 0);
  } catch (const std::bad_alloc&) {
    std::fclose(f);
    koSystem::ErrorBoxCp932(kWhere, KO_CP932("サウンドバッファが生成できません"), plat::DSERR_OUTOFMEMORY);
    return -1;
  }
  size_t gotFormat = std::fread(format.data(), 1, formatSize, f);
  uint32_t avg = format[8] | format[9] << 8 | format[10] << 16 | uint32_t{format[11]} << 24;
  // Under five seconds (or no usable rate): the whole sound in one ordinary channel.
  if (gotFormat != formatSize || avg == 0 || avg > 0x04000000u || s.dataSize / avg < 5) {
    std::fclose(f);
    return LoadPackCp932(name, 1);
  }
  s.ringSize = 4 * avg;
  s.halfSize = s.ringSize / 2;
  s.lastBlockStart = 0;
  s.writePos = s.halfSize;
  s.dataStart = static_cast<uint32_t>(std::ftell(f));
  s.loopPos = s.dataStart + loopOffset;
  if (!ReadBlock(f, s.halfSize)) {
    std::fclose(f);
    koSystem::ErrorBoxCp932(kWhere, KO_CP932("サウンドバッファが生成できません"), plat::DSERR_OUTOFMEMORY);
    return -1;
  }
  s.readPos = static_cast<uint32_t>(std::ftell(f));
  std::fclose(f);
  s.bytesRead = s.halfSize;
  s.wrapMark = kNoWrap;
  s.lastPlay = 0;
  s.endCountdown = 0;
  SoundObject& o = soundObjects[slot];
  o.mixCount = 1;
  o.echoStep = -1;
  if (!soundReloading) o.nextChannel = 0;
  if (!MakeChannels(slot, kWhere, format.data(), formatSize, block.data(), s.halfSize, s.ringSize,
                    plat::DSBCAPS_GETCURRENTPOSITION2 | plat::DSBCAPS_GLOBALFOCUS |
                        plat::DSBCAPS_STATIC | plat::DSBCAPS_CTRLFREQUENCY |
                        plat::DSBCAPS_CTRLPAN | plat::DSBCAPS_CTRLVOLUME))
    return -1;
  o.stream = s;
  o.used = 1;
  o.fromPack = 1;
  return NameSlot(slot, name, kWhere, KO_CP932("ファイル名が長すぎます"));
}

int Streaming() {
  static const char kWhere[] = "koSound::Streaming";
  if (!soundReady) return 0;
  for (int i = 0; i < kSoundObjects; ++i) {
    SoundObject& o = soundObjects[i];
    StreamInfo& s = o.stream;
    if (!s.dataSize) continue;
    uint32_t status = 0;
    plat::AudioGetStatus(o.buffers[0], &status);
    if (!(status & plat::DSBSTATUS_PLAYING)) continue;
    uint32_t p = 0;
    plat::AudioGetPosition(o.buffers[0], &p);
    uint32_t L = s.lastBlockStart, W = s.wrapMark, P = s.lastPlay;
    bool refill;
    if (W == kNoWrap)
      refill = !(P <= p && p < L);
    else if (L < W)
      refill = L <= p && p < W;
    else
      refill = p >= L;
    if (!refill) continue;
    s.lastPlay = p;
    if (s.endCountdown > 0 && --s.endCountdown == 0) {
      Stop(i, -1);
      continue;
    }
    FILE* f = OpenAt(s, s.readPos, kWhere);
    if (!f) return 0;
    uint32_t B = s.halfSize;
    if (static_cast<uint64_t>(s.bytesRead) + B > s.dataSize)
      B = s.dataSize > s.bytesRead ? s.dataSize - s.bytesRead : 0;  // 0: loop offset past the end
    else if (s.dataSize - (s.bytesRead + B) < s.halfSize)
      B = (s.dataSize - s.bytesRead) / 2;  // the rest spread over two blocks
    // Without memory for the block the refill is silence; the stream keeps its place.
    const bool read = ReadBlock(f, B);
    if (!read) std::fseek(f, B, SEEK_CUR);
    s.readPos = static_cast<uint32_t>(std::ftell(f));
    std::fclose(f);
    s.bytesRead += B;
    if (s.bytesRead >= s.dataSize) {
      s.readPos = s.loopPos;
      s.bytesRead = s.loopPos - s.dataStart;
      if (!o.looping) s.endCountdown = 2;
    }
    if (B) WriteRing(o.buffers[0], s.writePos, B, s.endCountdown == 1 || !read);
    s.wrapMark = s.writePos < L ? p : kNoWrap;
    s.lastBlockStart = s.writePos >= s.ringSize ? s.writePos - s.ringSize : s.writePos;
    s.writePos += B;
    if (s.writePos >= s.ringSize) s.writePos -= s.ringSize;
  }
  return 1;
}

int ResetStream(int number) {
  static const char kWhere[] = "koSound::ResetStream";
  if (!soundReady || number < 0 || number >= kSoundObjects) return 0;
  SoundObject& o = soundObjects[number];
  StreamInfo& s = o.stream;
  if (!s.dataSize) return 0;
  FILE* f = OpenAt(s, s.dataStart, kWhere);
  if (!f) return 0;
  s.lastBlockStart = 0;
  s.writePos = s.halfSize;
  const bool read = ReadBlock(f, s.halfSize);
  if (!read) std::fseek(f, s.halfSize, SEEK_CUR);
  s.readPos = static_cast<uint32_t>(std::ftell(f));
  std::fclose(f);
  s.bytesRead = s.halfSize;
  s.wrapMark = kNoWrap;
  s.lastPlay = 0;
  s.endCountdown = 0;
  WriteRing(o.buffers[0], 0, s.halfSize, !read);
  return 1;
}

}  // namespace koSound
