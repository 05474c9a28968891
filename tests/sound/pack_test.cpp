// SPDX-License-Identifier: Zlib
// Sound packs: the builder's entries, finding entries by name, and damaged packs.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "ko/cp932.h"
#include "sound/pack.h"
#include "sound/wave.h"
#include "sound_env.h"

namespace {

using namespace soundtest;
using koSound::soundObjects;

// Points the loader at one pack, t.pak in the scratch folder, and reads the same file back to
// check the builder. A test puts WAVE files in the folder, builds the pack, calls UsePack and only
// then loads, because LoadPack takes just an entry name and relies on the path set before it.
class Pack : public SoundTest {
 protected:
  std::string PackPath() { return ExeDir() + folder + "/t.pak"; }
  void UsePack() { koSound::SetPackFile((folder + "\\t.pak").c_str()); }
  // Entry names in file order, walking the sizes as the reader does.
  std::vector<std::string> Names() {
    std::vector<uint8_t> p = ReadBytes(PackPath());
    std::vector<std::string> names;
    size_t at = 0;
    while (at + 4 <= p.size()) {
      uint32_t d;
      std::memcpy(&d, &p[at], 4);
      std::string name(reinterpret_cast<const char*>(&p[at + 4]));
      // The 5 is the 4-byte data size plus the zero byte that ends the name: for A.WAV at offset 0
      // the format size is read at 10.
      size_t f_at = at + 5 + name.size();
      uint32_t f;
      std::memcpy(&f, &p[f_at], 4);
      names.push_back(name);
      at = f_at + 4 + f + d;
    }
    // The sizes must lead exactly to the end of the file, so a wrong size or leftover bytes in a
    // record fail here.
    EXPECT_EQ(at, p.size());
    return names;
  }
};

TEST_F(Pack, BuildsUpperCasedEntriesAndFindsThemByName) {
  Put("A.wav", Fixture("pcm16_mono.wav"));
  Put("b.WAV", Fixture("pcm8_stereo.wav"));
  Put("c.txt", {1, 2, 3});
  Put("d.wav", {'n', 'o', 't'});  // not a WAVE: skipped
  EXPECT_EQ(koSound::BuildPack((folder + "\\t.pak").c_str(), folder.c_str(), 1), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.WAV", "B.WAV"}));
  UsePack();
  // A lower-case request matches the upper-cased entry, while the table keeps the name as the
  // caller spelled it.
  int n = koSound::LoadPack("b.wav", 1);
  ASSERT_EQ(n, 0);
  EXPECT_EQ(soundObjects[n].fromPack, 1);
  EXPECT_EQ(std::string(soundObjects[n].name), "b.wav");
  uint32_t hz;
  plat::AudioGetFrequency(soundObjects[n].buffers[0], &hz);
  EXPECT_EQ(hz, 22050u);
  // Appending without `fresh` keeps what is there; the first of two equal names wins.
  koSound::BuildPack((folder + "\\t.pak").c_str(), folder.c_str(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.WAV", "B.WAV", "A.WAV", "B.WAV"}));
  FILE* f = std::fopen(PackPath().c_str(), "rb");
  uint32_t d, fs;
  ASSERT_EQ(koSound::FindPackEntry(f, "a.wav", &d, &fs), 1);
  // The search leaves the file just past the first entry's header: 4 bytes of data size, 6 for
  // A.WAV with its zero byte, 4 of format size. The second A.WAV lies far beyond 14.
  EXPECT_EQ(std::ftell(f), 4 + 6 + 4);
  std::fclose(f);
  EXPECT_TRUE(plat::Notices().empty());
}

TEST_F(Pack, LongFormatRecordsAreSkipped) {
  Put("ADPCM.WAV", Fixture("adpcm.wav"));
  Put("FLOAT.WAV", Fixture("float32.wav"));
  Put("Z.WAV", Fixture("pcm16_stereo.wav"));
  koSound::BuildPack((folder + "\\t.pak").c_str(), folder.c_str(), 1);
  UsePack();
  EXPECT_EQ(koSound::LoadPack("z.wav", 2), 0);
  EXPECT_EQ(soundObjects[0].echoStep, 0);
  EXPECT_EQ(koSound::LoadPack("float.wav", 1), 1);
  // The entry is found, but no buffer can be made for its format, so the box differs from the one
  // for an unreadable entry.
  EXPECT_EQ(koSound::LoadPack("adpcm.wav", 1), -1);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadPack : サウンドバッファが生成できません"));
}

TEST_F(Pack, FailuresGiveTheirBoxes) {
  Put("A.WAV", Fixture("pcm16_mono.wav"));
  koSound::BuildPack((folder + "\\t.pak").c_str(), folder.c_str(), 1);
  std::vector<uint8_t> good = ReadBytes(PackPath());
  // The 40-byte cut leaves only 26 bytes after the 14-byte entry header; the 7-byte cut ends
  // inside the name, after three of its letters. In the run of x neither a sensible size nor the
  // end of a name can be found.
  struct Case { const char* name; std::vector<uint8_t> bytes; const char* text; } cases[] = {
      {"nothere.wav", good, KO_CP932("koSound::LoadPack : WAVEファイルを読み込めません")},
      {"a.wav", std::vector<uint8_t>(good.begin(), good.begin() + 40),
       KO_CP932("koSound::LoadPack : WAVEファイルを読み込めません")},
      {"a.wav", std::vector<uint8_t>(good.begin(), good.begin() + 7),
       KO_CP932("koSound::LoadPack : WAVEファイルを読み込めません")},
      {"a.wav", std::vector<uint8_t>(300, 'x'), KO_CP932("koSound::LoadPack : WAVEファイルを読み込めません")},
      {"a.wav", {}, KO_CP932("koSound::LoadPack : WAVEファイルを読み込めません")},
  };
  UsePack();
  for (const Case& c : cases) {
    WriteBytes(PackPath(), c.bytes);
    plat::ClearNotices();
    EXPECT_EQ(koSound::LoadPack(c.name, 1), -1);
    ASSERT_EQ(plat::Notices().size(), 1u);
    EXPECT_EQ(LastNotice(), c.text);
  }
  koSound::SetPackFile((folder + "\\missing.pak").c_str());
  EXPECT_EQ(koSound::LoadPack("a.wav", 1), -1);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadPack : パックファイル名が指定されていません"));
  // A FIFO nobody writes to is a pack that does not open, never one waited on.
  ASSERT_EQ(mkfifo((ExeDir() + folder + "/pipe.pak").c_str(), 0600), 0);
  koSound::SetPackFile((folder + "\\pipe.pak").c_str());
  EXPECT_EQ(koSound::LoadPack("a.wav", 1), -1);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadPack : パックファイル名が指定されていません"));
  unlink((ExeDir() + folder + "/pipe.pak").c_str());
  koSound::soundPackPath[0] = 0;
  EXPECT_EQ(koSound::LoadPack("a.wav", 1), -1);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadPack : パックファイル名が指定されていません"));
  // The pack path is still empty here, yet the box is about the channel count, so the count is
  // checked before the pack is opened.
  EXPECT_EQ(koSound::LoadPack("a.wav", -12), -1);
  EXPECT_EQ(LastNotice(), KO_CP932("koSound::LoadPack : ミックス数が多過ぎます"));
}

}  // namespace
