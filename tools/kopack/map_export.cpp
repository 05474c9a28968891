// SPDX-License-Identifier: Zlib
// kopack map export: the world as a Tiled map. The map is read by the game's own reader, so
// the editor shows what the game would show; chip n becomes tile id n + 1, as Tiled keeps 0
// for an empty cell.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/world.h"
#include "map_tool.h"
#include "platform/bmp.h"
#include "png_file.h"
#include "tmx.h"

namespace kopack {

namespace {

// The tileset and image are written beside the map, so the references inside them need only the
// bare file name.
std::string Leaf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// OUT without a final ".tmx" in any letter case.
std::string Stem(const std::string& out) {
  // "maps/World.TMX" gives "maps/World", while a bare ".tmx" is too short for the test and is kept
  // whole.
  if (out.size() > 4) {
    std::string tail = out.substr(out.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char& c : tail) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (tail == ".tmx") return out.substr(0, out.size() - 4);
  }
  return out;
}

// Makes text fit for a double-quoted XML attribute. Each input character is looked at once, so the
// '&' of an entity just added is not escaped again.
std::string Escape(const std::string& s) {
  std::string e;
  for (char c : s) {
    switch (c) {
      case '&': e += "&amp;"; break;
      case '<': e += "&lt;"; break;
      case '>': e += "&gt;"; break;
      case '"': e += "&quot;"; break;
      default: e += c;
    }
  }
  return e;
}

// The format is chosen by the leading bytes, not by the file name: a PNG signature goes to the PNG
// decoder, anything else is tried as BMP.
bool ReadSheet(const std::string& path, plat::Bitmap* sheet, std::string* why) {
  std::string bytes;
  if (!ReadFileBytes(path, size_t(256) << 20, &bytes, why)) return false;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() >= 8 && memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
    return DecodePng(data, bytes.size(), sheet, why);
  if (plat::DecodeBmp(data, bytes.size(), sheet)) return true;
  *why = "not a readable BMP or PNG file";
  return false;
}

}  // namespace

// Returns 0 on success and 2 on any failure. Both inputs are read and every cell is checked before
// the first file is written.
int MapExport(const std::string& map, const std::string& chips, const std::string& out,
              bool emptyForMissing) {
  FILE* f = fopen(map.c_str(), "r");
  if (!f) {
    fprintf(stderr, "kopack: cannot read %s: %s\n", map.c_str(), strerror(errno));
    return 2;
  }
  const int32_t numbers = ReadMapCells(f);
  fclose(f);

  plat::Bitmap sheet;
  std::string why;
  if (!ReadSheet(chips, &sheet, &why)) {
    fprintf(stderr, "kopack: cannot read the chip sheet %s: %s\n", chips.c_str(), why.c_str());
    return 2;
  }
  // Chip n is drawn from column n mod 80 and row n div 80 of the sheet, when it lies inside.
  const int rows = sheet.height / kChipSide;
  // Integer division drops partial chips at the right and bottom edges; columns beyond the 80th
  // can't be named by any chip number.
  const int columns = std::min(sheet.width / kChipSide, kChipsPerRow);
  if (rows == 0 || columns == 0 || int64_t(rows) * kChipSide > kPngMaxSide) {
    fprintf(stderr, "kopack: the chip sheet %s is %d x %d pixels; it must hold at least one "
                    "8 x 8 chip and be at most %lld pixels high\n",
            chips.c_str(), sheet.width, sheet.height, static_cast<long long>(kPngMaxSide));
    return 2;
  }
  std::string csv;
  csv.reserve(size_t(kWorldCells) * 4);
  int missing = 0;
  for (int row = 0; row < kWorldRows; ++row) {
    for (int column = 0; column < kWorldColumns; ++column) {
      const int32_t n = mapCells[row][column];
      // The sign test must stay: -1 / 80 is 0 and -1 % 80 is -1, so -1 would pass both other
      // tests. On a sheet 40 chips wide, chip 85 (row 1, column 5) is accepted but chip 45 (row 0,
      // column 45) is not.
      const bool chip = n >= 0 && n / kChipsPerRow < rows && n % kChipsPerRow < columns;
      if (!chip && !emptyForMissing) {
        fprintf(stderr, "kopack: %s: the cell at row %d, column %d holds %d, which names no "
                        "chip of %s (%d x %d pixels, chips 0 to %d%s); nothing written (give "
                        "--empty-for-missing to write such cells empty)\n",
                map.c_str(), row, column, n, chips.c_str(), sheet.width, sheet.height,
                rows * kChipsPerRow - 1,
                columns < kChipsPerRow ? ", only the first columns of each row" : "");
        return 2;
      }
      missing += !chip;
      csv += std::to_string(chip ? int64_t(n) + 1 : 0);
      // A comma follows each value except the very last, so row ends get a comma and a line break.
      if (row != kWorldRows - 1 || column != kWorldColumns - 1)
        csv += column == kWorldColumns - 1 ? ",\n" : ",";
    }
  }

  // The sheet is written 80 chips wide whatever its own width; what lies beyond it is black,
  // the transparent colour.
  const int sheetW = kChipsPerRow * kChipSide, sheetH = rows * kChipSide;
  // Rows need no clipping, as sheetH never exceeds the sheet's height; only the width can differ
  // either way.
  std::vector<uint32_t> pixels(size_t(sheetW) * sheetH, 0);
  for (int y = 0; y < sheetH; ++y)
    for (int x = 0; x < std::min(sheetW, sheet.width); ++x)
      pixels[size_t(y) * sheetW + x] = sheet.Color(x, y);

  const std::string stem = Stem(out), tsxPath = stem + "-chips.tsx",
                    pngPath = stem + "-chips.png";
  char head[512];
  // "%%s" comes out as a literal "%s", a marker for the file name, which is put in afterwards so
  // that its length can't overrun the buffer.
  snprintf(head, sizeof head,
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<tileset version=\"1.8\" name=\"chips\" tilewidth=\"8\" tileheight=\"8\" "
           "tilecount=\"%d\" columns=\"80\">\n"
           " <image source=\"%%s\" trans=\"000000\" width=\"%d\" height=\"%d\"/>\n"
           "</tileset>\n",
           rows * kChipsPerRow, sheetW, sheetH);
  std::string tsx = head;
  tsx.replace(tsx.find("%s"), 2, Escape(Leaf(pngPath)));
  // The sizes are literals here and must change together with the world and chip constants. With
  // firstgid 1, cell value 1 means tile 0.
  std::string tmx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" "
      "width=\"384\" height=\"288\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\" "
      "nextlayerid=\"2\" nextobjectid=\"1\">\n"
      " <tileset firstgid=\"1\" source=\"" + Escape(Leaf(tsxPath)) + "\"/>\n"
      " <layer id=\"1\" name=\"world\" width=\"384\" height=\"288\">\n"
      "  <data encoding=\"csv\">\n" + csv + "\n</data>\n"
      " </layer>\n"
      "</map>\n";

  // Reads why by reference, so it reports the reason left by the write that has just failed.
  auto failed = [&](const std::string& path) {
    fprintf(stderr, "kopack: cannot write %s: %s\n", path.c_str(), why.c_str());
    return 2;
  };
  // Written in order of reference: image, tileset, map. A failure stops before any file that would
  // refer to the one not written.
  if (!WriteReplacing(pngPath, [&](const std::string& temp) {
        return WritePngFile(temp.c_str(), sheetW, sheetH, pixels.data());
      }, &why))
    return failed(pngPath);
  if (!WriteTextReplacing(tsxPath, tsx, &why)) return failed(tsxPath);
  if (!WriteTextReplacing(out, tmx, &why)) return failed(out);
  // A short map file is only reported, and the result is still 0.
  if (numbers < kWorldCells)
    fprintf(stderr, "kopack: %s holds %d numbers for %d cells; %d cells were filled by "
                    "repeating the number read before them (0 before any), as the game fills "
                    "them\n",
            map.c_str(), numbers, kWorldCells, kWorldCells - numbers);
  // Reached with a count above zero only when emptyForMissing is set, as the loop otherwise
  // returns at the first such cell.
  if (missing > 0)
    fprintf(stderr, "kopack: %d cell%s named no chip of %s and %s written empty\n", missing,
            missing == 1 ? "" : "s", chips.c_str(), missing == 1 ? "was" : "were");
  printf("%s written (384 x 288 tiles) with %s and %s (%d chips)\n", out.c_str(),
         tsxPath.c_str(), pngPath.c_str(), rows * kChipsPerRow);
  return 0;
}

}  // namespace kopack
