// SPDX-License-Identifier: Zlib
// The pack tool end to end: build from a folder of BMP files, list, extract back with the
// stored colours, usage and damage exit codes, and entry names that try to leave OUTDIR.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw/pack_format.h"
#include "platform/bmp.h"
#include "sound/wave.h"
#include "support/own_process.h"
#include "tools/run_tool.h"

namespace fs = std::filesystem;

namespace {

// A 24-bit bottom-up BMP of GDI colours 0x00BBGGRR, top row first.
void WriteBmp(const fs::path& path, int w, int h, const std::vector<uint32_t>& colors) {
  // For w = 2 a row is (6 + 3) & ~3 = 8 bytes, 2 of them padding, and one row makes a 62-byte
  // file.
  const uint32_t row = (w * 3 + 3) & ~3u, size = 54 + row * h;
  // Zero filling covers the row padding, the header fields not set below, and the high bytes of
  // the two 16-bit fields written as single bytes.
  std::vector<uint8_t> f(size, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B', f[1] = 'M';
  put32(2, size), put32(10, 54), put32(14, 40), put32(18, w), put32(22, h);
  f[26] = 1, f[28] = 24;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint32_t c = colors[y * w + x];
      // BMP stores the bottom row first, so y is flipped: with h = 2 and 4-byte rows, y = 0 lands
      // at offset 58 and y = 1 at 54.
      uint8_t* p = &f[54 + (h - 1 - y) * row + x * 3];
      // The colour is 0x00BBGGRR but the file wants blue, green, red: 0x0000F8 becomes 00 00 F8, a
      // pure red.
      p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(f.data()), f.size());
}

size_t Lines(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

// Works on a scratch folder named after the process id: pics holds two good pictures, a text file
// and a BMP cut after its signature, so that an image build of it packs two entries and ends with
// status 3.
class Kopack : public OwnProcessTest {
 protected:
  fs::path dir = fs::temp_directory_path() / ("kopack" + std::to_string(getpid()));
  void SetUp() override {
    OwnProcessTest::SetUp();
    if (IsSkipped()) return;
    fs::create_directories(dir / "pics");
    fs::create_directories(dir / "out");
    WriteBmp(dir / "pics" / "princess.bmp", 2, 1, {0xFFFFFF, 0x040404});
    WriteBmp(dir / "pics" / "Enemy00_00.BMP", 1, 2, {0x0000F8, 0});
    std::ofstream(dir / "pics" / "notes.txt") << "not a picture";
    std::ofstream(dir / "pics" / "broken.bmp") << "BM";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const char* name) const { return (dir / name).string(); }
};

TEST_F(Kopack, BuildListExtractRoundTrip) {
  ToolRun b = RunKopack("image build " + P("a.pak") + " " + P("pics") + " --fresh");
  EXPECT_EQ(b.status, 3) << "the others are packed, the status says one was skipped: " << b.out;
  EXPECT_NE(b.out.find("broken.bmp"), std::string::npos) << "names the file it skips";

  ToolRun l = RunKopack("image list " + P("a.pak"));
  EXPECT_EQ(l.status, 0);
  // ENEMY00_00.BMP (1 x 2) sorts first: 4 + 15 + 4 pixel bytes before PRINCESS.BMP.
  EXPECT_EQ(l.out, "ENEMY00_00.BMP\t1\t2\t0\nPRINCESS.BMP\t2\t1\t23\n");

  ToolRun x = RunKopack("image extract " + P("a.pak") + " " + P("out"));
  EXPECT_EQ(x.status, 0) << x.out;
  plat::Bitmap bmp;
  ASSERT_TRUE(plat::ReadBmpFile(P("out/PRINCESS.BMP").c_str(), &bmp));
  ASSERT_EQ(bmp.width, 2);
  EXPECT_EQ(bmp.Color(0, 0), 0xF8F8F8u);  // each 5-bit value times 8
  EXPECT_EQ(bmp.Color(1, 0), 0x080000u);  // (4,4,4) was stored with blue 1
  ASSERT_TRUE(plat::ReadBmpFile(P("out/ENEMY00_00.BMP").c_str(), &bmp));
  EXPECT_EQ(bmp.Color(0, 0), 0x0000F8u);
  EXPECT_EQ(bmp.Color(0, 1), 0u);

  // Without --fresh the pack grows by every entry again; the first of a name is extracted.
  EXPECT_EQ(RunKopack("image build " + P("a.pak") + " " + P("pics")).status, 3);
  l = RunKopack("image list " + P("a.pak"));
  EXPECT_EQ(Lines(l.out), 4u);
  // The lower-case argument matches the upper-case entry, and one line of output shows that just
  // one of the two copies is written.
  x = RunKopack("image extract " + P("a.pak") + " " + P("out") + " princess.bmp");
  EXPECT_EQ(x.status, 0) << x.out;
  EXPECT_EQ(Lines(x.out), 1u);
}

TEST_F(Kopack, EntryNamesNeverLeaveTheOutputFolder) {
  FILE* f = fopen(P("evil.pak").c_str(), "wb");
  uint32_t px = 0xFFFFFF;
  for (const char* name : {"../escaped.bmp", "a/b.bmp", "a\\b.bmp", "", "..", "fine.bmp"})
    koDraw::WritePackEntry(f, 1, 1, name, &px);
  fclose(f);
  ToolRun x = RunKopack("image extract " + P("evil.pak") + " " + P("out"));
  EXPECT_EQ(x.status, 0) << x.out;
  EXPECT_NE(x.out.find("entry 1 is named \"../escaped.bmp\", not a plain file name; written as "
                       "entry_001.bmp"), std::string::npos) << x.out;
  EXPECT_FALSE(fs::exists(dir / "escaped.bmp"));
  EXPECT_FALSE(fs::exists(dir / "out" / "a"));
  EXPECT_TRUE(fs::exists(dir / "out" / "fine.bmp"));
  // Entry numbers count from 1 over the whole pack, so ".." in fifth place becomes entry_005.bmp.
  // Five substitutes and fine.bmp make the six files counted below.
  EXPECT_TRUE(fs::exists(dir / "out" / "entry_005.bmp"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 6);
}

TEST_F(Kopack, ExitStatusSaysWhatWentWrong) {
  // 1 is for a command line that makes no sense or lacks an argument, 2 for a pack that can't be
  // read; 3, a build that skipped a file, is checked by the round trips.
  struct {
    std::string args;
    int status;
  } cases[] = {
      {"", 1},
      {"image", 1},
      {"image frobnicate x y", 1},
      {"picture list x", 1},
      {"image build " + P("a.pak"), 1},
      {"image list " + P("missing.pak"), 2},
      {"image extract " + P("missing.pak") + " " + P("out"), 2},
  };
  for (auto& c : cases) EXPECT_EQ(RunKopack(c.args).status, c.status) << c.args;
  // A folder with nothing to pack says so and leaves the pack as it was, even with --fresh.
  fs::create_directories(dir / "empty");
  std::ofstream(dir / "empty" / "readme.txt") << "no pictures here";
  // The pack here is three bytes of text; its size staying 3 shows that --fresh did not empty it
  // before the folder was found to hold nothing to pack.
  std::ofstream(dir / "keep.pak") << "old";
  for (const char* kind : {"image", "sound"}) {
    ToolRun e = RunKopack(std::string(kind) + " build " + P("keep.pak") + " " + P("empty") +
                          " --fresh");
    EXPECT_EQ(e.status, 1) << kind;
    EXPECT_NE(e.out.find("holds no"), std::string::npos) << e.out;
    EXPECT_EQ(fs::file_size(dir / "keep.pak"), 3u) << kind;
  }
  // A pack cut inside an entry is damaged.
  RunKopack("image build " + P("a.pak") + " " + P("pics") + " --fresh");
  // The cut takes one byte off the last entry's pixels: 23 bytes for ENEMY00_00.BMP plus 21 for
  // PRINCESS.BMP make 44, so 43 remain and the second entry declares more than is there.
  fs::resize_file(dir / "a.pak", fs::file_size(dir / "a.pak") - 1);
  ToolRun l = RunKopack("image list " + P("a.pak"));
  EXPECT_EQ(l.status, 2);
  EXPECT_NE(l.out.find("damaged"), std::string::npos);
}

TEST_F(Kopack, EmptyPictureEntriesAreRefusedByName) {
  FILE* f = fopen(P("zero.pak").c_str(), "wb");
  uint32_t px[3] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  koDraw::WritePackEntry(f, 0, 3, "NOWIDTH.BMP", px);
  koDraw::WritePackEntry(f, 3, 0, "NOHEIGHT.BMP", px);
  koDraw::WritePackEntry(f, 3, 1, "FINE.BMP", px);
  fclose(f);
  for (const char* format : {"", "--png "}) {
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    ToolRun x = RunKopack(std::string("image extract ") + format + P("zero.pak") + " " + P("out"));
    // Status 2 reports the two refusals although FINE.BMP is still extracted, so one bad entry
    // does not stop the rest.
    EXPECT_EQ(x.status, 2) << format << x.out;
    EXPECT_NE(x.out.find("NOWIDTH.BMP"), std::string::npos) << x.out;
    EXPECT_NE(x.out.find("NOHEIGHT.BMP"), std::string::npos) << x.out;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 1)
        << "only the entry with pixels is written";
  }
}

// Reads a WAVE file with the library's reader: the format record and the samples.
bool ReadWave(const fs::path& p, std::vector<uint8_t>* format, std::vector<uint8_t>* data) {
  std::ifstream in(p, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  uint8_t *f = nullptr, *d = nullptr;
  uint32_t fs = 0, ds = 0;
  // ReadWaveMemory returns non-zero on failure. On success it has allocated both buffers, which
  // belong to the caller: they are copied into the vectors and freed with delete[] below.
  if (file.empty() || koSound::ReadWaveMemory(file.data(), uint32_t(file.size()), &f, &fs, &d, &ds))
    return false;
  format->assign(f, f + fs);
  data->assign(d, d + ds);
  delete[] f;
  delete[] d;
  return true;
}

TEST_F(Kopack, SoundPacksRoundTrip) {
  const fs::path wav = fs::path(KO_TEST_DATA) / "wav";
  fs::create_directories(dir / "sounds");
  fs::copy_file(wav / "pcm16_stereo.wav", dir / "sounds" / "b.WAV");
  fs::copy_file(wav / "adpcm.wav", dir / "sounds" / "A.wav");  // longer format record
  fs::copy_file(wav / "bad_no_data.wav", dir / "sounds" / "c.wav");
  ToolRun b = RunKopack("sound build " + P("s.pak") + " " + P("sounds") + " --fresh");
  EXPECT_EQ(b.status, 3) << b.out;
  EXPECT_NE(b.out.find("c.wav"), std::string::npos) << "names the file it skips";

  std::vector<uint8_t> fmtA, dataA, fmtB, dataB;
  // The expected bytes come from the source files, read the same way as the extracted ones, so the
  // comparison rests on the format record and the samples, not on how the rest of the file is laid
  // out.
  ASSERT_TRUE(ReadWave(wav / "adpcm.wav", &fmtA, &dataA));
  ASSERT_TRUE(ReadWave(wav / "pcm16_stereo.wav", &fmtB, &dataB));
  ToolRun l = RunKopack("sound list " + P("s.pak"));
  EXPECT_EQ(l.status, 0);
  // The second entry starts after the whole first one: 4 bytes, "A.WAV" with its zero byte (6), 4
  // more, then the format record and the samples.
  const size_t second = 4 + 6 + 4 + fmtA.size() + dataA.size();
  // The columns are name, sample bytes, format tag (2 ADPCM, 1 PCM), channels, rate, bits per
  // sample and offset in the pack.
  EXPECT_EQ(l.out, "A.WAV\t" + std::to_string(dataA.size()) + "\t2\t1\t22050\t4\t0\n" +
                       "B.WAV\t" + std::to_string(dataB.size()) + "\t1\t2\t44100\t16\t" +
                       std::to_string(second) + "\n");

  ToolRun x = RunKopack("sound extract " + P("s.pak") + " " + P("out"));
  EXPECT_EQ(x.status, 0) << x.out;
  std::vector<uint8_t> f2, d2;
  ASSERT_TRUE(ReadWave(dir / "out" / "A.WAV", &f2, &d2));
  EXPECT_EQ(f2, fmtA);
  EXPECT_EQ(d2, dataA);
  ASSERT_TRUE(ReadWave(dir / "out" / "B.WAV", &f2, &d2));
  EXPECT_EQ(f2, fmtB);
  EXPECT_EQ(d2, dataB);

  // Losing one byte leaves B.WAV's samples short of their declared length, so even list, which
  // prints no samples, reports damage.
  fs::resize_file(dir / "s.pak", fs::file_size(dir / "s.pak") - 1);
  EXPECT_EQ(RunKopack("sound list " + P("s.pak")).status, 2);
}

}  // namespace
