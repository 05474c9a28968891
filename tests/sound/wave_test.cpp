// SPDX-License-Identifier: Zlib
// WAVE reading (files written by sox, and malformed ones) and sound objects loaded from them.
#include <climits>
#include <cstring>

#include "ko/cp932.h"
#include "sound/pack.h"
#include "sound/playback.h"
#include "sound/wave.h"
#include "sound_env.h"

namespace {

using namespace soundtest;

// Full path of a fixture, for ReadWaveFile, which is called on the file where it lies. The object
// loaders instead take names relative to the executable folder, so their tests copy the bytes
// there with Put.
std::string FixturePath(const char* name) { return std::string(KO_TEST_DATA) + "/wav/" + name; }

// Checks the format record, the sizes and the samples the reader hands back. On success it returns
// 0 and two arrays that the caller must free with delete[].
TEST(WaveRead, FilesWrittenBySox) {
  struct Case { const char* file; int tag, channels; uint32_t rate; int bits; uint32_t formatSize, dataSize; } cases[] = {
      {"pcm8_mono.wav", 1, 1, 22050, 8, 18, 1103},
      {"pcm8_stereo.wav", 1, 2, 22050, 8, 18, 2206},
      {"pcm16_mono.wav", 1, 1, 22050, 16, 18, 2206},
      {"pcm16_stereo.wav", 1, 2, 44100, 16, 18, 8820},
      {"float32.wav", 3, 1, 22050, 32, 18, 4412},
      {"adpcm.wav", 2, 1, 22050, 4, 50, 1024},
      {"extra_chunks.wav", 1, 1, 22050, 16, 18, 2206},
  };
  std::vector<uint8_t> plain = Fixture("pcm16_mono.wav");
  for (const Case& c : cases) {
    uint8_t *fmt, *data;
    uint32_t fs, ds;
    ASSERT_EQ(koSound::ReadWaveFile(FixturePath(c.file).c_str(), &fmt, &fs, &data, &ds), 0) << c.file;
    EXPECT_EQ(fs, c.formatSize) << c.file;
    EXPECT_EQ(ds, c.dataSize) << c.file;
    // Fields are little-endian at fixed offsets: tag at 0, channels at 2, rate at 4, bits at 14,
    // size of the extra data at 16.
    EXPECT_EQ(fmt[0] | fmt[1] << 8, c.tag) << c.file;
    EXPECT_EQ(fmt[2], c.channels) << c.file;
    uint32_t rate;
    std::memcpy(&rate, fmt + 4, 4);
    EXPECT_EQ(rate, c.rate) << c.file;
    EXPECT_EQ(fmt[14], c.bits) << c.file;
    // The record is 18 bytes plus the extra data it announces: 50 - 18 = 32 for adpcm, 0 for the
    // others.
    EXPECT_EQ(fmt[16] | fmt[17] << 8, static_cast<int>(c.formatSize - 18)) << c.file;
    // The extra chunks around the format and data do not disturb the samples.
    if (std::strcmp(c.file, "extra_chunks.wav") == 0) {
      // The samples of the plain file start at byte 44, that is 12 + 8 + 16 + 8, so its format
      // chunk holds 16 bytes. The reader still reports 18, with the extra size reading as 0.
      EXPECT_EQ(std::memcmp(data, plain.data() + 44, ds), 0);
    }
    delete[] fmt;
    delete[] data;
  }
}

TEST(WaveRead, MalformedFilesFailWithNothingLeft) {
  const char* files[] = {"bad_no_data.wav",      "bad_data_past_end.wav", "bad_short_fmt.wav",
                         "bad_not_riff.wav",     "bad_truncated.wav",     "bad_fmt_past_end.wav",
                         "bad_extra_past_chunk.wav", "missing.wav"};
  for (const char* f : files) {
    // All four outputs start as nonzero junk, so the checks below pass only if the reader itself
    // clears them when it fails.
    uint8_t *fmt = reinterpret_cast<uint8_t*>(1), *data = fmt;
    uint32_t fs = 1, ds = 1;
    EXPECT_EQ(koSound::ReadWaveFile(FixturePath(f).c_str(), &fmt, &fs, &data, &ds), 1) << f;
    EXPECT_EQ(fmt, nullptr);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(fs + ds, 0u);
  }
  // Every prefix of a good file fails cleanly or reads; none reads past its end.
  std::vector<uint8_t> good = Fixture("extra_chunks.wav");
  // Cut lengths go 0, 7, 14 and so on, ending in headers, sizes and samples alike.
  for (size_t n = 0; n < good.size(); n += 7) {
    // Each cut is a separate block of exactly n bytes, so a memory checker can notice a read past
    // its end. For n = 0 the data pointer may be null.
    std::vector<uint8_t> cut(good.begin(), good.begin() + n);
    uint8_t *fmt, *data;
    uint32_t fs, ds;
    // Arrays are handed over only on success, so only then is there something to free.
    if (koSound::ReadWaveMemory(cut.data(), cut.size(), &fmt, &fs, &data, &ds) == 0) {
      delete[] fmt;
      delete[] data;
    }
  }
}

// Gives the loader tests the mixer, the notice sink and an empty table; the WaveRead tests need
// none of these.
class Load : public SoundTest {};

// The size of the mix count sets the number of channels and its sign the echo: 3 allows it
// (echoStep 0), -3 makes the same three channels without it (-1), and 1 never has it. Eleven
// either way is refused.
TEST_F(Load, MixCountsEchoAndSamples) {
  std::string name = Put("a.wav", Fixture("pcm16_mono.wav"));
  int n = koSound::LoadObject(name.c_str(), 3);
  ASSERT_EQ(n, 0);
  const koSound::SoundObject& o = koSound::soundObjects[n];
  EXPECT_EQ(o.mixCount, 3);
  EXPECT_EQ(o.echoStep, 0);
  EXPECT_EQ(o.baseFrequency, 22050);
  EXPECT_EQ(std::string(o.name), name);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NE(o.buffers[c], 0);
    EXPECT_EQ(o.frequency[c], 22050u);
  }
  EXPECT_EQ(o.buffers[3], 0);
  int m = koSound::LoadObject(name.c_str(), -3);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(koSound::soundObjects[m].mixCount, 3);
  EXPECT_EQ(koSound::soundObjects[m].echoStep, -1);
  EXPECT_EQ(koSound::soundObjects[koSound::LoadObject(name.c_str(), 1)].echoStep, -1);
  EXPECT_TRUE(plat::Notices().empty());
  for (int mix : {11, -11}) {
    EXPECT_EQ(koSound::LoadObject(name.c_str(), mix), -1);
    EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadObject : ミックス数が多過ぎます"));
  }
  EXPECT_EQ(plat::Notices().back().caption, KO_CP932("エラー発生"));
}

// The lowest int has no negation: it is too many channels like any other, for both loaders.
TEST_F(Load, LowestMixIsTooMany) {
  std::string name = Put("m.wav", Fixture("pcm16_mono.wav"));
  // Negating INT_MIN overflows, which is undefined in C++, so the range must be checked before the
  // sign is dropped. INT_MIN + 1 does negate, to INT_MAX, and is still too many.
  for (int mix : {INT_MIN, INT_MIN + 1, INT_MAX}) {
    plat::ClearNotices();
    EXPECT_EQ(koSound::LoadObject(name.c_str(), mix), -1) << mix;
    EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadObject : ミックス数が多過ぎます"));
    EXPECT_EQ(koSound::LoadPack("M.WAV", mix), -1) << mix;
    EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadPack : ミックス数が多過ぎます"));
  }
}

TEST_F(Load, FailuresGiveTheirBoxes) {
  // The first three files already fail in the reader. The adpcm file reads well, as the WaveRead
  // table shows, and fails only when its buffer is made, hence the other text.
  struct Case { const char* fixture; const char* text; } cases[] = {
      {"bad_no_data.wav", KO_CP932("koSound::LoadObject : WAVEリソースが見つかりません")},
      {"bad_data_past_end.wav", KO_CP932("koSound::LoadObject : WAVEリソースが見つかりません")},
      {"bad_short_fmt.wav", KO_CP932("koSound::LoadObject : WAVEリソースが見つかりません")},
      {"adpcm.wav", KO_CP932("koSound::LoadObject : サウンドバッファが生成できません")},
  };
  for (const Case& c : cases) {
    plat::ClearNotices();
    std::string name = Put(c.fixture, Fixture(c.fixture));
    EXPECT_EQ(koSound::LoadObject(name.c_str(), 2), -1) << c.fixture;
    ASSERT_EQ(plat::Notices().size(), 1u) << c.fixture;
    EXPECT_EQ(LastNotice(), c.text) << c.fixture;
    // A failed load must give its slot back, or repeated failures would use up the table.
    EXPECT_EQ(koSound::soundObjects[0].used, 0);
  }
  plat::ClearNotices();
  // The samples are readable, so only the length can be the reason. The name alone has 31
  // characters, and the folder in front of it counts too.
  std::string longName = Put("a_name_that_is_far_too_long.wav", Fixture("pcm8_mono.wav"));
  ASSERT_GT(longName.size(), 30u);
  EXPECT_EQ(koSound::LoadObject(longName.c_str(), 1), -1);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadObject : ファイル名またはリソース名が長すぎます"));
  EXPECT_EQ(koSound::soundObjects[0].used, 0);  // the slot is given back
}

TEST_F(Load, TableFillsReleasesAndRefills) {
  std::string name = Put("b.wav", Fixture("pcm8_mono.wav"));
  // Slots are handed out in rising order from 0, so the index returned equals the number of loads
  // before it.
  for (int i = 0; i < koSound::kSoundObjects; ++i) ASSERT_EQ(koSound::LoadObject(name.c_str(), 1), i);
  EXPECT_EQ(koSound::LoadObject(name.c_str(), 1), -1);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadObject : オブジェクト数が多過ぎます"));
  // Another refused load must leave the full table as it was; the two slots released next are then
  // the only free ones.
  koSound::LoadObject(name.c_str(), 1);
  koSound::ReleaseObject(40);
  koSound::ReleaseObject(12);
  EXPECT_EQ(koSound::soundObjects[12].mixCount, 1);
  EXPECT_EQ(koSound::soundObjects[12].buffers[0], 0);
  // The lowest free slot comes first: 12 before 40, although 40 was released earlier. The new
  // object may have a different number of channels than the old one in that slot.
  EXPECT_EQ(koSound::LoadObject(name.c_str(), 4), 12);
  EXPECT_EQ(koSound::LoadObject(name.c_str(), 1), 40);
}

TEST_F(Load, EveryReadableFormatPlays) {
  for (const char* f : {"pcm8_mono.wav", "pcm8_stereo.wav", "pcm16_stereo.wav", "float32.wav",
                        "extra_chunks.wav"}) {
    std::string name = Put(f, Fixture(f));
    int n = koSound::LoadObject(name.c_str(), 1);
    ASSERT_GE(n, 0) << f;
    koSound::Play(n, 0);
    std::vector<float> out = Render(200);
    // The peak is taken over both channels, 400 values for 200 frames, and catches a format that
    // loads but plays as silence or far too quietly.
    float peak = 0;
    for (float x : out) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.2f) << f;  // the tone is at half scale
    // Frees the slot and its buffer, so the next format is heard alone and not mixed with this
    // one.
    koSound::ReleaseObject(n);
  }
}

}  // namespace
