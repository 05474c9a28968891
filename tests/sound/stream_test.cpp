// SPDX-License-Identifier: Zlib
// Streaming from a sound pack: the block schedule with a driven play position, loops from an
// offset, playing out into silence, and short entries loaded whole.
#include <cstring>

#include "ko/cp932.h"
#include "sound/pack.h"
#include "sound/playback.h"
#include "sound/stream.h"
#include "sound_env.h"

namespace {

using namespace soundtest;
using koSound::soundObjects;

// Stereo 16-bit frames that name their own index: left = low 15 bits, right = the rest.
std::vector<uint8_t> Numbered(uint32_t frames) {
  std::vector<uint8_t> d(frames * 4);
  for (uint32_t k = 0; k < frames; ++k) {
    uint16_t l = k & 0x7FFF, r = static_cast<uint16_t>(k >> 15);
    d[4 * k] = l & 0xFF; d[4 * k + 1] = l >> 8; d[4 * k + 2] = r & 0xFF; d[4 * k + 3] = r >> 8;
  }
  return d;
}

class Stream : public SoundTest {
 protected:
  // A pack holding entry S.WAV of `seconds` at `rate`, stereo 16-bit, numbered frames.
  std::vector<uint8_t> MakePack(uint32_t rate, uint32_t seconds) {
    std::vector<uint8_t> data = Numbered(rate * seconds);
    Put("S.WAV", Wave(2, rate, 16, data));
    koSound::BuildPack((folder + "\\s.pak").c_str(), folder.c_str(), 1);
    koSound::SetPackFile((folder + "\\s.pak").c_str());
    return data;
  }
  // The ring's bytes [at, at + n), wrapping.
  std::vector<uint8_t> Ring(int n, uint32_t at, uint32_t len) {
    void *p1, *p2;
    uint32_t n1, n2;
    plat::SoundBuffer b = soundObjects[n].buffers[0];
    EXPECT_EQ(plat::AudioLock(b, at, len, &p1, &n1, &p2, &n2), plat::DS_OK);
    std::vector<uint8_t> out(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + n1);
    if (p2) out.insert(out.end(), static_cast<uint8_t*>(p2), static_cast<uint8_t*>(p2) + n2);
    plat::AudioUnlock(b, p1, n1, p2, n2);
    return out;
  }
  static void Drive(int n, uint32_t position) {
    plat::AudioSetPosition(soundObjects[n].buffers[0], position);
    ASSERT_EQ(koSound::Streaming(), 1);
  }
  static bool Playing(int n) {
    uint32_t st = 0;
    plat::AudioGetStatus(soundObjects[n].buffers[0], &st);
    return st & plat::DSBSTATUS_PLAYING;
  }
};

TEST_F(Stream, NineSecondsReadInTheirBlocks) {
  std::vector<uint8_t> data = MakePack(44100, 9);
  int n = koSound::LoadStream("s.wav", 176400);
  ASSERT_EQ(n, 0);
  const koSound::StreamInfo& s = soundObjects[n].stream;
  EXPECT_EQ(s.dataSize, 1587600u);
  EXPECT_EQ(s.halfSize, 352800u);
  EXPECT_EQ(s.ringSize, 705600u);
  EXPECT_EQ(soundObjects[n].mixCount, 1);
  EXPECT_EQ(soundObjects[n].echoStep, -1);
  EXPECT_EQ(soundObjects[n].fromPack, 1);
  EXPECT_EQ(Ring(n, 0, 352800), std::vector<uint8_t>(data.begin(), data.begin() + 352800));
  koSound::PlayLoop(n, 0);
  // {play position, ring position written, file offset read, block size}
  struct Refill { uint32_t play, at, from, size; } refills[] = {
      {0, 352800, 352800, 352800},
      {352800, 0, 705600, 352800},
      {1000, 352800, 1058400, 264600},  // fewer than 2 s would remain: the rest in two halves
      {352800, 617400, 1323000, 264600},
      {617400, 176400, 176400, 352800},  // round again from one second in
  };
  for (const Refill& r : refills) {
    uint32_t before = s.bytesRead;
    Drive(n, r.play);
    EXPECT_EQ(s.lastBlockStart, r.at);
    EXPECT_EQ(Ring(n, r.at, r.size),
              std::vector<uint8_t>(data.begin() + r.from, data.begin() + r.from + r.size));
    EXPECT_NE(s.bytesRead, before);
    // A position inside what was just read before asks for nothing.
    uint32_t read = s.bytesRead;
    Drive(n, r.play);
    EXPECT_EQ(s.bytesRead, read);
  }
  EXPECT_TRUE(Playing(n));
}

TEST_F(Stream, LoopsFromTheOffsetAndPlaysOutIntoSilence) {
  // At the mixer's rate the output is the data itself, frame for frame.
  const uint32_t rate = plat::kMixRate, total = 6 * rate, offset = rate;
  MakePack(rate, 6);
  for (int loop : {1, 0}) {
    int n = koSound::LoadStream("S.WAV", offset * 4);
    ASSERT_GE(n, 0);
    if (loop)
      koSound::PlayLoop(n, -1);
    else
      koSound::Play(n, -1);
    uint32_t bad = 0, stoppedAt = 0;
    for (uint32_t i = 0; i < 12 * rate; i += 4800) {
      std::vector<float> out = Render(4800);
      for (uint32_t j = 0; j < 4800; ++j) {
        uint32_t f = i + j;
        uint32_t want = f < total ? f : offset + (f - total) % (total - offset);
        int32_t l = static_cast<int32_t>(out[2 * j] * 32768), r = static_cast<int32_t>(out[2 * j + 1] * 32768);
        uint32_t got = static_cast<uint32_t>(l | r << 15);
        if (!loop && f >= total) {
          if (l != 0 || r != 0) ++bad;  // silence after the end
        } else if (got != want) {
          ++bad;
        }
      }
      koSound::Streaming();
      if (!loop && !stoppedAt && !Playing(n)) stoppedAt = i + 4800;
    }
    EXPECT_EQ(bad, 0u) << "loop " << loop;
    if (loop) {
      EXPECT_TRUE(Playing(n));
    } else {
      EXPECT_GE(stoppedAt, total);  // stopped once the play position enters the silence
      EXPECT_LT(stoppedAt, total + 3 * rate);
    }
    koSound::ReleaseObject(n);
  }
}

TEST_F(Stream, ShortEntriesLoadWholeAndFailuresBox) {
  MakePack(22050, 4);
  int n = koSound::LoadStream("s.wav", 0);
  ASSERT_EQ(n, 0);
  EXPECT_EQ(soundObjects[n].stream.dataSize, 0u);
  EXPECT_EQ(soundObjects[n].fromPack, 1);
  EXPECT_EQ(soundObjects[n].mixCount, 1);
  uint32_t st = 0;
  koSound::Play(n, 0);
  plat::AudioGetStatus(soundObjects[n].buffers[0], &st);
  EXPECT_EQ(st, plat::DSBSTATUS_PLAYING);  // an ordinary one-shot sound
  EXPECT_EQ(koSound::LoadStream("none.wav", 0), -1);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadStream : WAVEファイルを読み込めません"));
  koSound::SetPackFile((folder + "\\gone.pak").c_str());
  EXPECT_EQ(koSound::LoadStream("s.wav", 0), -1);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadStream : パックファイル名が指定されていません"));
}

TEST_F(Stream, LostPackFileBoxesAndKeepsPlaying) {
  MakePack(22050, 6);
  int n = koSound::LoadStream("s.wav", 0);
  koSound::PlayLoop(n, 0);
  std::string pack = ExeDir() + folder + "/s.pak";
  std::vector<uint8_t> bytes = ReadBytes(pack);
  WriteBytes(pack, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
  plat::ClearNotices();
  EXPECT_EQ(koSound::Streaming(), 0);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::Streaming : ストリーミング再生できません"));
  unlink(pack.c_str());
  EXPECT_EQ(koSound::Streaming(), 0);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::Streaming : パックファイル名が指定されていません"));
  EXPECT_EQ(koSound::ResetStream(n), 0);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::ResetStream : パックファイル名が指定されていません"));
  EXPECT_TRUE(Playing(n));
  WriteBytes(pack, bytes);
  EXPECT_EQ(koSound::Streaming(), 1);
}

}  // namespace

namespace {

TEST_F(Stream, RestoreReopensFromItsOwnPack) {
  MakePack(22050, 6);
  int n = koSound::LoadStream("s.wav", 8820);
  koSound::SetVolume(n, -3, 0);
  koSound::SetPackFile("elsewhere.pak");
  std::string current = koSound::soundPackPath;
  koSound::Release();
  koSound::Restore();
  const koSound::StreamInfo& s = soundObjects[n].stream;
  EXPECT_EQ(s.dataSize, 22050u * 4 * 6);
  EXPECT_EQ(s.loopPos - s.dataStart, 8820u);
  EXPECT_EQ(soundObjects[n].volume[0], -300);
  EXPECT_NE(soundObjects[n].buffers[0], 0);
  EXPECT_EQ(koSound::soundPackPath, current);  // the current pack is kept for later loads
  koSound::PlayLoop(n, 0);
  EXPECT_TRUE(Playing(n));
  EXPECT_TRUE(plat::Notices().empty());
}

}  // namespace
