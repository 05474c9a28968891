// SPDX-License-Identifier: Zlib
// kopack map import: a map saved by Tiled back to map_data.txt, one map row of 384 numbers
// per line, the layout the asset generator writes.
#include <cstdio>

#include "map_tool.h"
#include "tmx.h"

namespace kopack {

namespace {

// The folder part of a path, with its slash; "" for a bare name.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string MapText(const std::vector<int32_t>& cells) {
  std::string text;
  text.reserve(cells.size() * 4);
  char number[16];
  for (size_t i = 0; i < cells.size(); ++i) {
    snprintf(number, sizeof number, "%d%c", cells[i],
             (i + 1) % kWorldColumns == 0 ? '\n' : ' ');
    text += number;
  }
  return text;
}

}  // namespace

int MapImport(const std::string& in, const std::string& out, const std::string& layer,
              int emptyChip) {
  std::string bytes, why;
  if (!ReadFileBytes(in, kTmxMaxBytes, &bytes, &why)) {
    fprintf(stderr, "kopack: cannot read %s: %s\n", in.c_str(), why.c_str());
    return 2;
  }
  // A tileset's source is relative to the map's own folder.
  const std::string folder = FolderOf(in);
  TsxLoader load = [&](const std::string& source, std::string* tsx, std::string* problem) {
    std::string path = !source.empty() && source[0] == '/' ? source : folder + source;
    return ReadFileBytes(path, kTmxMaxBytes, tsx, problem);
  };
  TmxOptions options;
  options.layer = layer;
  options.emptyChip = emptyChip;
  std::vector<int32_t> cells;
  size_t empty = 0;
  if (!ReadTmx(bytes.data(), bytes.size(), options, load, &cells, &empty, &why)) {
    fprintf(stderr, "kopack: %s: %s; nothing written\n", in.c_str(), why.c_str());
    return 2;
  }
  if (!WriteTextReplacing(out, MapText(cells), &why)) {
    fprintf(stderr, "kopack: cannot write %s: %s\n", out.c_str(), why.c_str());
    return 2;
  }
  printf("%s written: 288 rows of 384 chips\n", out.c_str());
  if (empty > 0)
    printf("%zu empty cell%s became chip %d\n", empty, empty == 1 ? "" : "s", emptyChip);
  return 0;
}

}  // namespace kopack
