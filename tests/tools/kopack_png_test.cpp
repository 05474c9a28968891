// SPDX-License-Identifier: Zlib
// PNG pictures in the pack tool: one fixture of every colour type and bit depth, written here
// with libpng from known samples, decoded by the tool's reader and taken through
// "kopack image build" and "extract" (BMP and --png); damaged files are skipped by name.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "draw/pack_format.h"
#include "platform/bmp.h"
#include "png_file.h"
#include "tools/run_tool.h"

namespace fs = std::filesystem;

namespace {

// Pixel values come from a formula over case, pixel index and channel, so the same source both
// fills a PNG and predicts what reading it must give. Sample feeds PackedRow and WritePng on the
// writing side and Expected on the checking side; a change to it moves both together. The fixture
// writes a fresh set of pictures before each test, and the tests then compare the reader, the
// built pack and the extracted files with Expected. The odd width matters: nine 1-bit samples need
// two bytes, so rows end in padding bits.
constexpr int kW = 9, kH = 5;

// The meaning of trns depends on the type: a list of alphas for palette cases, one transparent
// colour for grey and RGB. It is not set for types with their own alpha channel.
struct Case {
  const char* name;
  int type, depth;
  bool trns = false, interlaced = false, gamma = false;
};

// The name becomes the PNG's file name and, in upper case, the name looked for after extraction,
// so names must stay unique even when case is ignored.
const Case kCases[] = {
    {"pal1", PNG_COLOR_TYPE_PALETTE, 1},
    {"pal2", PNG_COLOR_TYPE_PALETTE, 2, true},
    {"pal4", PNG_COLOR_TYPE_PALETTE, 4},
    {"pal8", PNG_COLOR_TYPE_PALETTE, 8},
    {"pal8t", PNG_COLOR_TYPE_PALETTE, 8, true},
    {"grey1", PNG_COLOR_TYPE_GRAY, 1},
    {"grey2", PNG_COLOR_TYPE_GRAY, 2, false, true},
    {"grey4", PNG_COLOR_TYPE_GRAY, 4},
    {"grey4t", PNG_COLOR_TYPE_GRAY, 4, true},
    {"grey8", PNG_COLOR_TYPE_GRAY, 8},
    {"grey16", PNG_COLOR_TYPE_GRAY, 16},
    {"grey16t", PNG_COLOR_TYPE_GRAY, 16, true},
    {"ga8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
    {"ga16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
    {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false, true},
    {"rgb8t", PNG_COLOR_TYPE_RGB, 8, true},
    {"rgb16", PNG_COLOR_TYPE_RGB, 16},
    {"rgb16t", PNG_COLOR_TYPE_RGB, 16, true, true},
    {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true},
    {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
};

// Counts samples per pixel as stored in the file, so a palette index counts as one, like a grey
// value, although it stands for three colours.
int Channels(int type) {
  switch (type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// Raw sample c of pixel i at the case's depth. 8 and 16-bit colours end in 7 (and 16-bit
// low bytes are 0x80 or more), so a reader that rounds instead of keeping the high byte lands
// in the next 5-bit step; alphas sit on both sides of 128.
uint32_t Sample(const Case& k, int i, int c) {
  // Alpha is the last channel of a pixel. Palette types lack the alpha bit, so their transparency
  // never passes through here.
  const bool alpha = (k.type & PNG_COLOR_MASK_ALPHA) && c == Channels(k.type) - 1;
  if (alpha) {
    static const uint32_t a8[] = {255, 0, 127, 128, 200, 255, 50};
    static const uint32_t a16[] = {0xFFFF, 0x0000, 0x7FFF, 0x8000, 0xC8FF, 0xFFFF, 0x3280};
    return k.depth == 16 ? a16[i % 7] : a8[i % 7];
  }
  // The modulus must match PaletteSize, or a pixel could name an entry the PLTE chunk lacks. At
  // depth 2 the indices run 1, 0, 3, 2 and repeat.
  if (k.type == PNG_COLOR_TYPE_PALETTE) return uint32_t(i * 3 + 1) % (k.depth == 8 ? 200 : 1u << k.depth);
  if (k.depth < 8) return uint32_t(i * 3 + c) % (1u << k.depth);
  // Multiplying by 8 and adding 7 sets the low three bits. Pixel 1, channel 0 gives 29 * 8 + 7 =
  // 239 (0xEF), and 0xEF8D at 16 bits.
  uint32_t hi = uint32_t((i * 29 + c * 71) * 8 + 7) & 0xFF;
  return k.depth == 16 ? hi << 8 | (0x80 + (i * 13 & 0x7F)) : hi;
}

png_color PaletteEntry(int i) {
  return {png_byte(i * 37 + 3), png_byte(i * 91 + 5), png_byte(255 - i * 13)};
}
// Wraps at 256, so alphas fall on both sides of the threshold: entries 0 to 3 give 20, 73, 126 and
// 179, while entry 5 wraps from 285 to 29.
uint8_t PaletteAlpha(int i) { return uint8_t(i * 53 + 20); }
int PaletteSize(const Case& k) { return k.depth == 8 ? 200 : 1 << k.depth; }
// The palette's tRNS leaves its last entry out, so that one stays opaque.
int TrnsCount(const Case& k) { return PaletteSize(k) - 1; }

// tRNS colour of grey and RGB cases: pixel 0's own samples.
png_color_16 TrnsColor(const Case& k) {
  // The colour is kept at the file's full depth, because it is matched against raw samples, not
  // 8-bit ones.
  png_color_16 t{};
  t.gray = png_uint_16(Sample(k, 0, 0));
  if (k.type == PNG_COLOR_TYPE_RGB) {
    t.red = png_uint_16(Sample(k, 0, 0));
    t.green = png_uint_16(Sample(k, 0, 1));
    t.blue = png_uint_16(Sample(k, 0, 2));
  }
  return t;
}

// Below 8 bits the value is stretched so that the largest sample becomes 255: a 4-bit 9 gives 9 *
// 255 / 15 = 153. The division is exact for depths 1, 2 and 4.
uint8_t To8(const Case& k, uint32_t v) {
  if (k.depth == 16) return uint8_t(v >> 8);
  if (k.depth == 8) return uint8_t(v);
  return uint8_t(v * 255 / ((1u << k.depth) - 1));
}

// The 24-bit colour the reader should give pixel i: black where alpha is below 128.
uint32_t Expected(const Case& k, int i) {
  uint8_t r, g, b, a = 255;
  // Palette has to be tested first, since its type value also contains the colour bit and would
  // otherwise be taken for RGB.
  if (k.type == PNG_COLOR_TYPE_PALETTE) {
    int idx = int(Sample(k, i, 0));
    png_color e = PaletteEntry(idx);
    r = e.red, g = e.green, b = e.blue;
    if (k.trns && idx < TrnsCount(k)) a = PaletteAlpha(idx);
  } else if (k.type & PNG_COLOR_MASK_COLOR) {
    r = To8(k, Sample(k, i, 0)), g = To8(k, Sample(k, i, 1)), b = To8(k, Sample(k, i, 2));
  } else {
    r = g = b = To8(k, Sample(k, i, 0));
  }
  if (k.type & PNG_COLOR_MASK_ALPHA) a = To8(k, Sample(k, i, Channels(k.type) - 1));
  if (k.trns && k.type != PNG_COLOR_TYPE_PALETTE) {
    bool match = true;
    // Compares whole samples before any reduction to 8 bits. In grey16t pixel 0 is 0x0780 and
    // pixel 32 is 0x07A0: the high bytes agree, yet only pixel 0 is transparent.
    for (int c = 0; c < Channels(k.type); c++) match &= Sample(k, i, c) == Sample(k, 0, c);
    if (match) a = 0;
  }
  // Red sits in the lowest byte, as in the bitmap's colors. A 16-bit alpha of 0x7FFF reduces to
  // 127 and gives black; 0x8000 reduces to 128 and keeps the colour.
  return a < 128 ? 0u : r | g << 8 | uint32_t(b) << 16;
}

// One row of samples in the file's own layout: packed from the top bit, 16 bits big-endian.
std::vector<png_byte> PackedRow(const Case& k, int y) {
  const int n = kW * Channels(k.type);
  std::vector<png_byte> row((size_t(n) * k.depth + 7) / 8, 0);
  for (int s = 0; s < n; s++) {
    uint32_t v = Sample(k, y * kW + s / Channels(k.type), s % Channels(k.type));
    if (k.depth == 16) {
      row[2 * s] = png_byte(v >> 8), row[2 * s + 1] = png_byte(v);
    } else if (k.depth == 8) {
      row[s] = png_byte(v);
    } else {
      int bit = s * k.depth;
      // At depth 2, sample 5 starts at bit 10, so it goes into byte 1 shifted left by 8 - 2 - 2 =
      // 4. The OR relies on the row having started as zeros.
      row[bit / 8] |= png_byte(v << (8 - k.depth - bit % 8));
    }
  }
  return row;
}

// libpng longjmps on a failed write; this frame holds only plain data.
bool WriteRows(png_structp png, png_infop info, FILE* f, const Case& k, png_color* palette,
               png_byte* alphas, png_color_16* trns, png_bytepp rows) {
  // A libpng error in any call below comes back here with a nonzero value, so this must be set
  // before the first of them.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, kW, kH, k.depth, k.type,
               k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (k.type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, PaletteSize(k));
  if (k.trns) png_set_tRNS(png, info, alphas, k.type == PNG_COLOR_TYPE_PALETTE ? TrnsCount(k) : 0, trns);
  // A gamma that a colour-managing reader would apply; the pack takes the samples as they are.
  if (k.gamma) png_set_gAMA(png, info, 1.0);
  png_write_info(png, info);
  // Takes complete rows even for interlaced cases; libpng picks out the Adam7 passes itself.
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

void WritePng(const fs::path& path, const Case& k) {
  std::vector<png_color> palette(256);
  std::vector<png_byte> alphas(256);
  for (int i = 0; i < 256; i++) palette[i] = PaletteEntry(i), alphas[i] = PaletteAlpha(i);
  png_color_16 trns = TrnsColor(k);
  std::vector<std::vector<png_byte>> rows;
  std::vector<png_bytep> rowPtrs;
  for (int y = 0; y < kH; y++) rows.push_back(PackedRow(k, y));
  for (auto& r : rows) rowPtrs.push_back(r.data());
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = WriteRows(png, info, f, k, palette.data(), alphas.data(), &trns, rowPtrs.data());
  // Cleanup comes before the check on ok, because a failed ASSERT returns at once and would leak
  // the structures and the open file.
  png_destroy_write_struct(&png, &info);
  fclose(f);
  ASSERT_TRUE(ok) << path;
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}
void Put(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}
// PNG stores its numbers high byte first: 70000 becomes 00 01 11 70.
void Put32BE(std::vector<uint8_t>* b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b->push_back(uint8_t(v >> s));
}

// A signature, an IHDR of the given size (8-bit RGBA) and an empty IDAT: enough for a reader
// to decide on the size before it needs any pixels.
std::vector<uint8_t> HeaderOnly(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length counts the data alone, while the checksum covers type and data but not the length,
  // which is why those two are joined in body first.
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    Put32BE(&b, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    b.insert(b.end(), body.begin(), body.end());
    Put32BE(&b, uint32_t(crc32(0, body.data(), uInt(body.size()))));
  };
  std::vector<uint8_t> ihdr;
  Put32BE(&ihdr, w);
  Put32BE(&ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", {});
  return b;
}

class KopackPng : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("kopackpng" + std::to_string(getpid()));
  void SetUp() override {
    // Clears anything an earlier process with the same id left behind. Damaged files that one test
    // adds to pics are likewise gone before the next.
    fs::remove_all(dir);
    fs::create_directories(dir / "pics");
    for (const Case& k : kCases) WritePng(dir / "pics" / (std::string(k.name) + ".png"), k);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const std::string& name) const { return (dir / name).string(); }
  // The RGB file, cut in half, and again with its IHDR checksum spoilt.
  void WriteDamaged(const fs::path& folder) {
    std::vector<uint8_t> good = Bytes(dir / "pics" / "rgb8.png");
    Put(folder / "cut.png", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
    std::vector<uint8_t> crc = good;
    // Skips the signature, the length, the type and the 13 data bytes to reach byte 32, the last
    // of the IHDR checksum. XOR with a nonzero value is sure to change it.
    crc[8 + 4 + 4 + 13 + 3] ^= 0x5A;
    Put(folder / "badcrc.png", crc);
  }
};

TEST_F(KopackPng, ReaderGivesTheSamplesOfEveryKind) {
  for (const Case& k : kCases) {
    plat::Bitmap bmp;
    std::string why;
    ASSERT_TRUE(kopack::ReadPngFile(P("pics/" + std::string(k.name) + ".png").c_str(), &bmp, &why))
        << k.name << ": " << why;
    ASSERT_EQ(bmp.width, kW) << k.name;
    ASSERT_EQ(bmp.height, kH) << k.name;
    int transparent = 0;
    for (int i = 0; i < kW * kH; i++) {
      EXPECT_EQ(bmp.colors[i], Expected(k, i)) << k.name << " pixel " << i;
      // Counted from the expected values, not the reader's, so this guards the fixture: a
      // transparency case without a single transparent pixel would prove nothing.
      transparent += Expected(k, i) == 0;
    }
    if (k.trns || (k.type & PNG_COLOR_MASK_ALPHA)) {
      EXPECT_GT(transparent, 0) << k.name;
    }
  }
}

TEST_F(KopackPng, DamagedOrOversizedFilesAreRefusedWithAReason) {
  WriteDamaged(dir);
  Put(dir / "text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  Put(dir / "empty.png", {});
  // The two sizes differ in kind: 70000 by 1 has one very long side but few pixels, while 5000 by
  // 5000 has shorter sides and 25 million pixels.
  Put(dir / "wide.png", HeaderOnly(70000, 1));
  Put(dir / "huge.png", HeaderOnly(5000, 5000));
  Put(dir / "zero.png", HeaderOnly(0, 4));
  for (const char* name : {"cut.png", "badcrc.png", "text.png", "empty.png", "wide.png",
                           "huge.png", "zero.png", "missing.png"}) {
    plat::Bitmap bmp;
    std::string why;
    EXPECT_FALSE(kopack::ReadPngFile(P(name).c_str(), &bmp, &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
    // A refused file must leave no partial picture, which matters for cut.png, whose header is
    // intact and whose data ends midway.
    EXPECT_TRUE(bmp.colors.empty()) << name;
  }
  plat::Bitmap bmp;
  std::string why;
  kopack::ReadPngFile(P("huge.png").c_str(), &bmp, &why);
  EXPECT_NE(why.find("larger than"), std::string::npos) << why;
}

TEST_F(KopackPng, BuildAndExtractKeepThePackColours) {
  WriteDamaged(dir / "pics");
  ToolRun b = RunKopack("image build " + P("p.pak") + " " + P("pics") + " --fresh");
  // Status 3 goes with a pack that was still written: both damaged files are named, and the entry
  // count equals the number of good pictures.
  EXPECT_EQ(b.status, 3) << b.out;
  EXPECT_NE(b.out.find("cut.png"), std::string::npos) << b.out;
  EXPECT_NE(b.out.find("badcrc.png"), std::string::npos) << b.out;
  EXPECT_NE(b.out.find(std::to_string(std::size(kCases)) + " entries written"), std::string::npos)
      << b.out;

  for (const char* format : {"", "--png "}) {
    // Emptied for each format, so the second pass cannot succeed on files left by the first.
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    ToolRun x = RunKopack(std::string("image extract ") + format + P("p.pak") + " " + P("out"));
    EXPECT_EQ(x.status, 0) << x.out;
    for (const Case& k : kCases) {
      std::string upper = k.name;
      for (char& c : upper) c = char(toupper(c));
      plat::Bitmap got;
      std::string why;
      if (format[0]) {
        fs::path file = dir / "out" / (upper + ".png");
        std::vector<uint8_t> bytes = Bytes(file);
        ASSERT_GT(bytes.size(), 26u) << file;
        // The 8-byte signature, the chunk's length and type, and two 4-byte sizes put the bit
        // depth at byte 24 and the colour type at byte 25.
        EXPECT_EQ(bytes[24], 8) << "8 bits a sample: " << file;
        EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGB) << "opaque RGB: " << file;
        ASSERT_TRUE(kopack::ReadPngFile(file.c_str(), &got, &why)) << file << ": " << why;
      } else {
        // Without --png the entry keeps its .PNG name, but the contents are read as a BMP.
        ASSERT_TRUE(plat::ReadBmpFile(P("out/" + upper + ".PNG").c_str(), &got)) << upper;
      }
      ASSERT_EQ(got.width, kW);
      ASSERT_EQ(got.height, kH);
      for (int i = 0; i < kW * kH; i++) {
        uint32_t c = Expected(k, i);
        uint16_t v = koDraw::PackPixel(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
        // Spreads the three 5-bit fields back to the tops of their bytes, leaving the low three
        // bits zero. A red of 239 is step 29 and returns as 232.
        uint32_t want = (v >> 10 & 31) << 3 | (v >> 5 & 31) << 11 | (v & 31) << 19;
        EXPECT_EQ(got.colors[i], want) << k.name << " pixel " << i << " " << format;
      }
    }
  }
}

TEST_F(KopackPng, PngExtractNamesAndCollisions) {
  FILE* f = fopen(P("n.pak").c_str(), "wb");
  uint32_t px = 0x123456;
  for (const char* name : {"HERO.BMP", "HERO.PNG", "SKY", "SEA.png"})
    koDraw::WritePackEntry(f, 1, 1, name, &px);
  // Closing flushes the entries to disk, which has to happen before the tool, a separate process,
  // opens the pack.
  fclose(f);
  fs::create_directories(dir / "out");
  ToolRun x = RunKopack("image extract --png " + P("n.pak") + " " + P("out"));
  EXPECT_EQ(x.status, 2) << "HERO.PNG would overwrite HERO.png: " << x.out;
  EXPECT_NE(x.out.find("HERO.PNG"), std::string::npos) << x.out;
  for (const char* name : {"HERO.png", "SKY.png", "SEA.png"})
    EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
  // Exactly three files from four entries: the colliding one is neither written under another name
  // nor allowed to stop SKY and SEA.png after it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 3);
  EXPECT_EQ(RunKopack("sound extract --png " + P("n.pak") + " " + P("out")).status, 1);
}

// Chunks that declare 2 GiB before the image take no memory: the reader passes over ancillary
// chunks it has no use for and caps what libpng may allocate for one. Decoded in a child, whose
// peak resident size then tells.
TEST_F(KopackPng, HugeChunkLengthsTakeNoMemory) {
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP"}) {
    std::vector<uint8_t> b = HeaderOnly(1, 1);
    b.resize(b.size() - 12);  // the empty IDAT
    Put32BE(&b, 0x7FFFFFFF);
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), {'a', 'b', 'c', 0, 0, 0, 0});
    pid_t pid = fork();
    if (pid == 0) {
      plat::Bitmap bmp;
      std::string why;
      _exit(kopack::DecodePng(b.data(), b.size(), &bmp, &why) ? 1 : 0);
    }
    int st = 0;
    rusage use{};
    ASSERT_EQ(wait4(pid, &st, 0, &use), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << type << " is not a whole file";
    EXPECT_LT(use.ru_maxrss, 512 * 1024) << type << ": peak of " << use.ru_maxrss << " KiB";
  }
}

}  // namespace
