// SPDX-License-Identifier: Zlib
// kopack's map verbs: the generated world out to TMX and back unchanged, the export's notes
// and refusals, the TMX reader on every layer format and on maps it must refuse, and an
// import that fails leaving the old map_data.txt in place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/bmp.h"
#include "png_file.h"
#include "support/own_process.h"
#include "tmx.h"
#include "tools/map_support.h"
#include "tools/run_tool.h"

namespace fs = std::filesystem;
using namespace maptest;

namespace {

// The tests come in two layers. The KopackMap tests run the kopack program on files in a folder of
// their own and check exit status, printed text and what is left on disk; the TmxReader tests call
// kopack::ReadTmx directly on TMX text assembled in memory, with tileset files served from a
// std::map. Both rest on the same arithmetic: a world is 288 rows of 384 cells, 110592 in all, and
// a cell holding chip n is stored in TMX as tile id firstgid + n, with id 0 for an empty cell.
const std::string kBuild = KO_BUILD_DIR;

// A 24-bit BMP of w x h pixels, each chip-sized square its own colour.
void WriteSheetBmp(const fs::path& path, int w, int h) {
  // BMP rows are padded to a multiple of 4 bytes: 10 pixels take 30 bytes and are stored in 32,
  // while the widths used here, 640 and 16, give 1920 and 48 and need no padding. The 54 bytes in
  // front are the 14-byte file header and the 40-byte info header.
  const uint32_t row = (w * 3 + 3) & ~3u, size = 54 + row * h;
  std::string f(size, '\0');
  // Writes the value byte by byte, lowest first, so the header is little-endian whatever the
  // host's own byte order.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) f[at + i] = char(v >> (8 * i));
  };
  f[0] = 'B', f[1] = 'M';
  // In order: file size, offset of the pixels, info header size, width and height. The height is
  // positive, which in a BMP means the bottom row is stored first.
  put32(2, size), put32(10, 54), put32(14, 40), put32(18, w), put32(22, h);
  // One colour plane and 24 bits per pixel. Both fields are 16 bits wide, and their high bytes are
  // already zero from the fill, as is the compression field, which marks the pixels as
  // uncompressed.
  f[26] = 1, f[28] = 24;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // Picture row y goes to stored row h - 1 - y because the file runs bottom to top. Without
      // the flip, chips 0 and 80 of a 16-pixel-high sheet would trade places.
      char* p = &f[54 + (h - 1 - y) * row + x * 3];
      // Blue, green, red. Blue counts chip columns and green chip rows in steps of 50, kept modulo
      // 256, which repeat only after 128 steps, so the 80 columns of a full sheet stay distinct.
      // The constant red of 200 keeps every square away from black, the exported sheet's
      // transparent colour.
      p[0] = char(40 + x / 8 * 50), p[1] = char(40 + y / 8 * 50), p[2] = char(200);
    }
  Spit(path, f);
}

// Writes 384 numbers to a line, separated by single spaces, with a newline after the last number
// of each row. The text is compared byte for byte with what an import writes, so spacing matters
// here as much as the numbers.
std::string MapText(const std::vector<int>& cells) {
  std::string t;
  for (size_t i = 0; i < cells.size(); ++i)
    t += std::to_string(cells[i]) + ((i + 1) % 384 ? " " : "\n");
  return t;
}

// Gives each test an empty working folder. The process id in its name keeps test processes that
// run at the same time out of each other's files.
class KopackMap : public OwnProcessTest {
 protected:
  fs::path dir = fs::temp_directory_path() / ("kopack_map" + std::to_string(getpid()));
  void SetUp() override {
    OwnProcessTest::SetUp();
    // The base class may skip the test in its SetUp. The skip does not leave this function by
    // itself, so it has to be checked before a folder is made.
    if (IsSkipped()) return;
    fs::create_directories(dir);
  }
  // googletest calls this after a skipped SetUp too; remove_all on a folder that was never made
  // simply removes nothing.
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const std::string& name) const { return (dir / name).string(); }
  // Files of the folder, so a test sees that nothing was left behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // Directory iteration has no defined order, so the names are sorted to make comparison with a
    // literal list possible.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(KopackMap, GeneratedWorldRoundTripsByteForByte) {
  ToolRun ex = RunKopack("map export " + kBuild + "/map_data.txt " + kBuild + "/BMP/m_cp.bmp " +
                         P("world.tmx"));
  ASSERT_EQ(ex.status, 0) << ex.out;
  // The note about repeated numbers belongs to maps that are too short; the generated one fills
  // every cell, so it must not appear.
  EXPECT_EQ(ex.out.find("repeating"), std::string::npos) << ex.out;
  EXPECT_EQ(Files(), (std::vector<std::string>{"world-chips.png", "world-chips.tsx", "world.tmx"}));
  const std::string tmx = Slurp(P("world.tmx")), tsx = Slurp(P("world-chips.tsx"));
  EXPECT_NE(tmx.find("<tileset firstgid=\"1\" source=\"world-chips.tsx\"/>"), std::string::npos);
  EXPECT_NE(tmx.find("name=\"world\""), std::string::npos);
  EXPECT_NE(tsx.find("<image source=\"world-chips.png\" trans=\"000000\""), std::string::npos);
  EXPECT_NE(tsx.find("columns=\"80\""), std::string::npos);

  // The sheet as PNG holds the BMP's exact colours.
  plat::Bitmap bmp, png;
  std::string why;
  ASSERT_TRUE(plat::ReadBmpFile((kBuild + "/BMP/m_cp.bmp").c_str(), &bmp));
  ASSERT_TRUE(kopack::ReadPngFile(P("world-chips.png").c_str(), &png, &why)) << why;
  // The exported sheet is always 80 chips of 8 pixels wide, whatever the BMP's width, so that a
  // chip's number and its place in the tileset agree. The height is cut down to whole chips: 20
  // pixels would become 16.
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, bmp.height / 8 * 8);
  // Pixels to the right of a narrower BMP must be 0, the colour the tileset declares transparent.
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(png.Color(x, y), x < bmp.width ? bmp.Color(x, y) : 0u) << x << "," << y;

  ToolRun im = RunKopack("map import " + P("world.tmx") + " " + P("back.txt"));
  ASSERT_EQ(im.status, 0) << im.out;
  EXPECT_EQ(Slurp(P("back.txt")), Slurp(kBuild + "/map_data.txt"));
}

// Three numbers are given, so 110592 - 3 = 110589 cells are filled with the last one. With
// firstgid 1 each chip is stored one higher: 1, 2, 3 become 2, 3, 4, and the 4 runs on to the
// final cell.
TEST_F(KopackMap, ShortMapIsFilledAsTheGameReadsIt) {
  WriteSheetBmp(dir / "sheet.bmp", 640, 16);
  Spit(dir / "short.txt", "1 2\n3");
  ToolRun ex = RunKopack("map export " + P("short.txt") + " " + P("sheet.bmp") + " " + P("s.tmx"));
  ASSERT_EQ(ex.status, 0) << ex.out;
  EXPECT_NE(ex.out.find("holds 3 numbers for 110592 cells; 110589 cells were filled by repeating"),
            std::string::npos) << ex.out;
  std::vector<uint32_t> gids = CsvGids(Slurp(P("s.tmx")));
  ASSERT_EQ(gids.size(), 110592u);
  EXPECT_EQ(gids[0], 2u);
  EXPECT_EQ(gids[1], 3u);
  EXPECT_EQ(gids[2], 4u);
  EXPECT_EQ(gids[110591], 4u);
}

TEST_F(KopackMap, CellsNamingNoChipAreRefusedOrWrittenEmpty) {
  // 16 x 16 pixels: chips 0, 1, 80 and 81 only.
  WriteSheetBmp(dir / "sheet.bmp", 16, 16);
  // Chip n sits at column n % 80 and row n / 80 of the sheet, however wide the picture is. Chip 81
  // is therefore column 1, row 1, the last square of a 16 x 16 sheet.
  std::vector<int> cells(110592, 81);
  cells[0] = 80;
  cells[384 + 5] = 2;      // row 1, column 5: beyond the sheet's two columns
  // The other two ways to miss the sheet: a negative number, and chip 160, whose row 160 / 80 = 2
  // lies below the two rows present.
  cells[2 * 384] = -1;
  cells[200 * 384 + 9] = 160;
  Spit(dir / "map.txt", MapText(cells));
  const std::string args = P("map.txt") + " " + P("sheet.bmp") + " " + P("w.tmx");
  // Without the switch the export stops at the first bad cell in reading order, which is the 2 at
  // row 1, and leaves no TMX behind.
  ToolRun refused = RunKopack("map export " + args);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.out.find("the cell at row 1, column 5 holds 2, which names no chip"),
            std::string::npos) << refused.out;
  EXPECT_FALSE(fs::exists(P("w.tmx")));

  ToolRun empty = RunKopack("map export --empty-for-missing " + args);
  ASSERT_EQ(empty.status, 0) << empty.out;
  EXPECT_NE(empty.out.find("3 cells named no chip of"), std::string::npos) << empty.out;
  std::vector<uint32_t> gids = CsvGids(Slurp(P("w.tmx")));
  ASSERT_EQ(gids.size(), 110592u);
  // Chips 80 and 81 as firstgid 1 stores them; the three cells that name no chip get id 0 instead.
  EXPECT_EQ(gids[0], 81u);
  EXPECT_EQ(gids[1], 82u);
  EXPECT_EQ(gids[384 + 5], 0u);
  EXPECT_EQ(gids[2 * 384], 0u);
  EXPECT_EQ(gids[200 * 384 + 9], 0u);
  // The count covers the padded sheet, 80 columns by 2 rows, and not the four chips the BMP really
  // has.
  EXPECT_NE(Slurp(P("w-chips.tsx")).find("tilecount=\"160\""), std::string::npos);

  // Back in, the empty cells become the chip asked for.
  ToolRun im = RunKopack("map import --empty=1 " + P("w.tmx") + " " + P("back.txt"));
  ASSERT_EQ(im.status, 0) << im.out;
  EXPECT_NE(im.out.find("3 empty cells became chip 1"), std::string::npos) << im.out;
  // The original bad values are lost on the way through TMX: all three come back as the chip given
  // by --empty, while the valid 80 and 81s return unchanged.
  cells[384 + 5] = cells[2 * 384] = cells[200 * 384 + 9] = 1;
  EXPECT_EQ(Slurp(P("back.txt")), MapText(cells));
}

// Uses a folder listing as well as the old file's contents, so a temporary file left beside the
// target would fail the test too.
TEST_F(KopackMap, FailedImportLeavesTheOldMapAndNoTemporaryFile) {
  Spit(dir / "map_data.txt", "old\n");
  Spit(dir / "bad.tmx", "<map orientation=\"orthogonal\"><layer>");
  ToolRun r = RunKopack("map import " + P("bad.tmx") + " " + P("map_data.txt"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("bad.tmx: not well-formed XML at line 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("nothing written"), std::string::npos) << r.out;
  EXPECT_EQ(Slurp(P("map_data.txt")), "old\n");
  EXPECT_EQ(Files(), (std::vector<std::string>{"bad.tmx", "map_data.txt"}));

  // A folder that does not exist: the write fails and says so.
  ASSERT_EQ(RunKopack("map export " + kBuild + "/map_data.txt " + kBuild + "/BMP/m_cp.bmp " +
                      P("w.tmx")).status, 0);
  // The TMX is a valid one from the export just above, so the missing folder is the only reason
  // left for this import to fail.
  ToolRun w = RunKopack("map import " + P("w.tmx") + " " + P("none/map_data.txt"));
  EXPECT_EQ(w.status, 2);
  EXPECT_NE(w.out.find("cannot write " + P("none/map_data.txt")), std::string::npos) << w.out;
  ToolRun e = RunKopack("map export " + kBuild + "/map_data.txt " + kBuild + "/BMP/m_cp.bmp " +
                        P("none/w.tmx"));
  EXPECT_EQ(e.status, 2);
  // The message names the picture and not the TMX: the sheet's PNG is the first output whose write
  // is reported as failing.
  EXPECT_NE(e.out.find("cannot write " + P("none/w-chips.png")), std::string::npos) << e.out;
  ToolRun missing = RunKopack("map export " + P("nothing.txt") + " " + kBuild +
                              "/BMP/m_cp.bmp " + P("x.tmx"));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("cannot read " + P("nothing.txt")), std::string::npos);
  // Here the file given as the chip sheet exists but is a TMX and no BMP, which is a different
  // failure from the missing map before it.
  ToolRun sheet = RunKopack("map export " + kBuild + "/map_data.txt " + P("w.tmx") + " " +
                            P("x.tmx"));
  EXPECT_EQ(sheet.status, 2);
  EXPECT_NE(sheet.out.find("cannot read the chip sheet"), std::string::npos) << sheet.out;
}

// A fixture of its own without the working folder, since these runs name no file that needs to
// exist.
class KopackMapUsage : public OwnProcessTest {};

TEST_F(KopackMapUsage, WrongUsageIsExitOneAndHelpListsTheVerbs) {
  // Exit status 1 means the command line was wrong and 2 that the work failed. The names a, b and
  // c are never reached, because each line breaks earlier: a missing verb or argument, an unknown
  // verb, a negative or non-numeric --empty, --layer without a value, or --layer given to export.
  for (const char* args : {"map", "map frob", "map export a b", "map import a",
                           "map import a b --empty=-1", "map import a b --empty=x",
                           "map import a b --layer", "map export a b c --layer=x"}) {
    ToolRun r = RunKopack(args);
    EXPECT_EQ(r.status, 1) << args << ": " << r.out;
    EXPECT_NE(r.out.find("kopack map import IN.tmx OUT"), std::string::npos) << args;
  }
  ToolRun help = RunKopack("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("kopack map export MAP CHIPS OUT.tmx"), std::string::npos);
  EXPECT_NE(help.out.find("kopack map import IN.tmx OUT"), std::string::npos);
}

// ---- the reader ------------------------------------------------------------------------

const char kMapAttrs[] =
    "version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"384\" "
    "height=\"288\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\"";
// Describes a sheet of 640 x 16 pixels: 80 columns by 2 rows make 160 tiles. The refusal test
// edits copies of this text by searching for its attributes, so their spelling has to stay in step
// with those searches.
const char kTilesetBody[] =
    "name=\"chips\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"160\" columns=\"80\"";

// The tileset written inside the map. It carries a tile with a property, as an editor may save, so
// the reader has to pass over child elements it has no use for.
std::string Embedded(int firstGid = 1, const std::string& body = kTilesetBody) {
  return " <tileset firstgid=\"" + std::to_string(firstGid) + "\" " + body +
         ">\n  <image source=\"c.png\" trans=\"000000\" width=\"640\" height=\"16\"/>\n"
         "  <tile id=\"3\"><properties><property name=\"p\" value=\"1\"/></properties></tile>\n"
         " </tileset>\n";
}
std::string External(int firstGid, const std::string& source) {
  return " <tileset firstgid=\"" + std::to_string(firstGid) + "\" source=\"" + source + "\"/>\n";
}
// A tileset file has no firstgid: that number belongs to the map that refers to it and is given in
// External.
std::string Tsx(const std::string& body = kTilesetBody) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" " + body +
         ">\n <image source=\"c.png\" trans=\"000000\" width=\"640\" height=\"16\"/>\n</tileset>\n";
}
// Takes a finished data element. The size is a parameter so that a layer can contradict its map.
std::string Layer(const std::string& data, const std::string& name = "world",
                  const std::string& size = "width=\"384\" height=\"288\"") {
  return " <layer id=\"1\" name=\"" + name + "\" " + size + ">\n" + data + " </layer>\n";
}
std::string Tmx(const std::string& tilesets, const std::string& layers,
                const std::string& attrs = kMapAttrs) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map " + attrs + ">\n" + tilesets +
         layers + "</map>\n";
}

// Tile ids firstGid + chip, with a few empty cells.
std::vector<uint32_t> Gids(int firstGid) {
  std::vector<uint32_t> g(110592);
  // Every 97th cell from index 5 is empty. The others step through the chips by 31, which shares
  // no factor with 160, so every chip turns up; i / 384 shifts the pattern by one on each row.
  // With firstGid 1, cell 1 holds 32, and cell 384 holds 1 + (11904 + 1) % 160 = 66. A reader that
  // mixed up rows or chips would not match.
  for (size_t i = 0; i < g.size(); ++i)
    g[i] = i % 97 == 5 ? 0 : firstGid + (i * 31 + i / 384) % 160;
  return g;
}

struct Read {
  bool ok;
  std::vector<int32_t> cells;
  size_t empty = 0;
  std::string why;
};

// Runs the reader without touching the disk. The loader finds a tileset only under the exact
// source text written in the map, and for other names returns the message that the reader's own
// error is expected to pass on.
Read ReadText(const std::string& tmx, const std::map<std::string, std::string>& files = {},
              const kopack::TmxOptions& options = {}) {
  Read r;
  kopack::TsxLoader load = [&](const std::string& source, std::string* bytes, std::string* why) {
    auto it = files.find(source);
    if (it == files.end()) {
      *why = "No such file or directory";
      return false;
    }
    *bytes = it->second;
    return true;
  };
  r.ok = kopack::ReadTmx(tmx.data(), tmx.size(), options, load, &r.cells, &r.empty, &r.why);
  return r;
}

// Crosses five data formats with two firstgid values and both tileset forms. A firstgid of 5
// catches a reader that always subtracts 1.
TEST(TmxReader, ReadsEveryLayerFormatWithEitherTilesetForm) {
  for (const char* format : {"csv", "base64", "zlib", "gzip", "xml"}) {
    for (int firstGid : {1, 5}) {
      SCOPED_TRACE(testing::Message() << format << " firstgid " << firstGid);
      std::vector<uint32_t> gids = Gids(firstGid);
      const std::string layer = Layer(DataElement(gids, format));
      Read embedded = ReadText(Tmx(Embedded(firstGid), layer));
      // The key is the relative path as the map spells it, so the reader must hand the source to
      // the loader unresolved.
      Read external = ReadText(Tmx(External(firstGid, "../sheets/c.tsx"), layer),
                               {{"../sheets/c.tsx", Tsx()}});
      for (const Read* r : {&embedded, &external}) {
        ASSERT_TRUE(r->ok) << r->why;
        ASSERT_EQ(r->cells.size(), gids.size());
        size_t empty = 0;
        for (size_t i = 0; i < gids.size(); ++i) {
          empty += gids[i] == 0;
          // An empty cell becomes chip 0 by default, which cannot be told from a real chip 0 in
          // the cells alone; the separate count of empty cells keeps the difference.
          ASSERT_EQ(r->cells[i], gids[i] ? int32_t(gids[i]) - firstGid : 0) << i;
        }
        EXPECT_EQ(r->empty, empty);
      }
    }
  }
}

// Ids are one above the chips: ground's 3 reads as chip 2 and top's single 10 as chip 9. With
// emptyChip 42, the other 110591 cells of top become 42.
TEST(TmxReader, ChoosesTheLayerAndTheEmptyChip) {
  std::vector<uint32_t> a(110592, 3), b(110592, 0);
  b[7] = 10;
  // The first tile layer may sit in a group, after layers of other kinds.
  const std::string layers = " <objectgroup id=\"4\" name=\"things\"/>\n"
                             " <group id=\"5\" name=\"g\">\n" +
                             Layer(DataElement(a, "csv"), "ground") + " </group>\n" +
                             Layer(DataElement(b, "zlib"), "top");
  const std::string tmx = Tmx(Embedded(), layers);
  Read first = ReadText(tmx);
  ASSERT_TRUE(first.ok) << first.why;
  EXPECT_EQ(first.cells[0], 2);
  kopack::TmxOptions options;
  options.layer = "top";
  options.emptyChip = 42;
  Read top = ReadText(tmx, {}, options);
  ASSERT_TRUE(top.ok) << top.why;
  EXPECT_EQ(top.cells[0], 42);
  EXPECT_EQ(top.cells[7], 9);
  EXPECT_EQ(top.empty, 110591u);
  options.layer = "sky";
  Read none = ReadText(tmx, {}, options);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.why, "the map has no tile layer named \"sky\"");
}

TEST(TmxReader, RefusesWhatIsNotTheWorldSayingWhatItFound) {
  std::vector<uint32_t> gids = Gids(1);
  const std::string good = Layer(DataElement(gids, "csv"));
  // Each copy breaks one rule: one cell too few, a tile carrying one of TMX's flip bits, and an id
  // just past the tileset, since firstgid 1 with 160 tiles ends at 160.
  std::vector<uint32_t> flipped = gids, beyond = gids, shortGids(gids.begin(), gids.end() - 1);
  flipped[2 * 384 + 7] |= 0x40000000u;
  beyond[5] = 161;
  // The second argument follows zlib's window setting: 15 makes a zlib stream, and 31, which is 15
  // + 16, a gzip one.
  const std::string zlib = Base64(Deflate(LittleEndian(gids), 15));
  // Packs 32 MiB of zeros into a small stream. A layer holds 110592 cells of 4 bytes, 442368 in
  // all, and the reader must stop there and not unpack the rest.
  const std::string bomb = Base64(Deflate(std::string(32 << 20, '\0'), 15));
  std::string cut = Deflate(LittleEndian(gids), 15);
  cut.resize(cut.size() / 2);
  // The extra bytes are added before the Base64 step, so the text decodes without error and the
  // fault shows up only behind the end of the gzip stream.
  const std::string gzipTail = Base64(Deflate(LittleEndian(gids), 31) + "junk");
  auto data = [](const std::string& attrs, const std::string& text) {
    return "  <data " + attrs + ">" + text + "</data>\n";
  };
  // Swaps the first occurrence of one attribute. The text searched for must be present, or replace
  // throws and the whole test fails.
  auto attrs = [](const std::string& from, const std::string& to) {
    std::string a = kMapAttrs;
    a.replace(a.find(from), from.size(), to);
    return a;
  };
  std::string tileset16 = kTilesetBody;
  tileset16.replace(tileset16.find("tilewidth=\"8\""), 13, "tilewidth=\"16\"");
  std::string columns40 = kTilesetBody;
  columns40.replace(columns40.find("columns=\"80\""), 12, "columns=\"40\"");
  // Each case is a map with one thing wrong and the exact message expected for it. CSV entries and
  // Base64 positions are counted from 1 in the messages, rows and columns from 0.
  struct Case {
    const char* name;
    std::string tmx;
    std::string why;
  } cases[] = {
      {"bad xml", "<map " + std::string(kMapAttrs) + "><layer></map>",
       "not well-formed XML at line 1: mismatched tag"},
      {"no map", "<tileset/>", "the document's root is <tileset>, not <map>"},
      {"entity", "<!DOCTYPE map [<!ENTITY e \"x\">]><map/>",
       "the document declares an entity, which maps never do"},
      {"isometric", Tmx(Embedded(), good, attrs("orthogonal", "isometric")),
       "the map is \"isometric\"; the world is an orthogonal map"},
      {"infinite", Tmx(Embedded(), good, attrs("infinite=\"0\"", "infinite=\"1\"")),
       "the map is infinite; the world is a fixed-size map of 384 x 288 tiles"},
      {"size", Tmx(Embedded(), good, attrs("width=\"384\"", "width=\"100\"")),
       "the map is 100 x 288 tiles; the world is 384 x 288"},
      {"tile size", Tmx(Embedded(), good, attrs("tilewidth=\"8\"", "tilewidth=\"16\"")),
       "the map's tiles are 16 x 8 pixels; the world's chips are 8 x 8"},
      {"two tilesets", Tmx(Embedded() + Embedded(161), good),
       "the map has 2 tilesets; the world is painted from one, the chip sheet"},
      {"tileset tiles", Tmx(Embedded(1, tileset16), good),
       "the tileset has tiles of 16 x 8 pixels; the world's chips are 8 x 8"},
      {"tileset columns", Tmx(External(1, "c.tsx"), good),
       "the tileset c.tsx has 40 columns; the chip sheet has 80 chips to a row"},
      {"tsx missing", Tmx(External(1, "gone.tsx"), good),
       "cannot read the tileset gone.tsx: No such file or directory"},
      {"no layer", Tmx(Embedded(), ""), "the map has no tile layer"},
      {"layer size", Tmx(Embedded(), Layer(DataElement(gids, "csv"), "world",
                                            "width=\"384\" height=\"200\"")),
       "the layer \"world\" is 384 x 200 tiles; the world is 384 x 288"},
      {"short", Tmx(Embedded(), Layer(DataElement(shortGids, "zlib"))),
       "the layer \"world\" holds 110591 cells; a 384 x 288 layer holds 110592"},
      {"csv entry", Tmx(Embedded(), Layer(data("encoding=\"csv\"", "1,2,x,4"))),
       "the layer \"world\" has CSV entry 3 that is not a tile id"},
      {"csv range", Tmx(Embedded(), Layer(data("encoding=\"csv\"", "1,4294967296"))),
       "the layer \"world\" has CSV entry 2 that is not a tile id"},
      {"base64", Tmx(Embedded(), Layer(data("encoding=\"base64\"", "AAAA*AAA"))),
       "the layer \"world\" has a character that is not Base64 at position 5"},
      {"base64 group", Tmx(Embedded(), Layer(data("encoding=\"base64\"", "AAAAA"))),
       "the layer \"world\" has Base64 data that ends in the middle of a group"},
      {"zlib cut", Tmx(Embedded(), Layer(data("encoding=\"base64\" compression=\"zlib\"",
                                             Base64(cut)))),
       "the layer \"world\" has zlib data that ends early"},
      {"zlib as gzip", Tmx(Embedded(), Layer(data("encoding=\"base64\" compression=\"gzip\"",
                                                 zlib))),
       "the layer \"world\" has damaged gzip data (incorrect header check)"},
      {"bomb", Tmx(Embedded(), Layer(data("encoding=\"base64\" compression=\"zlib\"", bomb))),
       "the layer \"world\" has zlib data that unpacks to more than 442368 bytes, more than a "
       "384 x 288 layer holds"},
      {"gzip tail", Tmx(Embedded(), Layer(data("encoding=\"base64\" compression=\"gzip\"",
                                              gzipTail))),
       "the layer \"world\" has data after the end of its gzip stream"},
      {"zstd", Tmx(Embedded(), Layer(data("encoding=\"base64\" compression=\"zstd\"", "KLUv"))),
       "the layer \"world\" is compressed with zstd, which kopack does not read; save the map "
       "with the layer format CSV, Base64 (uncompressed), Base64 (zlib compressed) or Base64 "
       "(gzip compressed)"},
      {"encoding", Tmx(Embedded(), Layer(data("encoding=\"hex\"", "00"))),
       "the layer \"world\" is encoded as \"hex\", an encoding TMX does not have"},
      {"flipped", Tmx(Embedded(), Layer(DataElement(flipped, "gzip"))),
       "the layer \"world\" at row 2, column 7 holds a flipped or rotated tile (tile id " +
           std::to_string(flipped[2 * 384 + 7]) + "); the game cannot flip or rotate a chip"},
      {"beyond", Tmx(Embedded(), Layer(DataElement(beyond, "csv"))),
       "the layer \"world\" at row 0, column 5 holds tile id 161, which is not a tile of the "
       "chip tileset"},
      {"below firstgid", Tmx(Embedded(3), good),
       "the layer \"world\" at row 0, column 0 holds tile id 1, which is not a tile of the chip "
       "tileset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets the same loader with c.tsx at 40 columns; maps with an embedded tileset
    // never ask for it, and gone.tsx is missing from it on purpose.
    Read r = ReadText(c.tmx, {{"c.tsx", Tsx(columns40)}});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.why, c.why);
    // A refusal must hand back no cells, even when the fault lies deep in the layer, so a caller
    // cannot mistake part of a map for a whole one.
    EXPECT_TRUE(r.cells.empty());
  }
}

}  // namespace
