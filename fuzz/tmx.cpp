// SPDX-License-Identifier: Zlib
// libFuzzer target of kopack's TMX reader. An input is a map, optionally followed by a NUL
// byte and the external tileset its <tileset source="..."> finds; each input is read once as
// it stands and once asking for the layer named "world".
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tmx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const void* nul = memchr(text, 0, size);
  const size_t mapSize = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : size;
  kopack::TsxLoader load = [&](const std::string&, std::string* bytes, std::string* why) {
    if (!nul) {
      *why = "no such file";
      return false;
    }
    bytes->assign(text + mapSize + 1, size - mapSize - 1);
    return true;
  };
  for (int pass = 0; pass < 2; ++pass) {
    kopack::TmxOptions options;
    options.layer = pass ? "world" : "";
    options.emptyChip = 7;
    std::vector<int32_t> cells;
    size_t empty = 0;
    std::string why;
    if (!kopack::ReadTmx(text, mapSize, options, load, &cells, &empty, &why)) {
      if (why.empty() || !cells.empty()) __builtin_trap();
      continue;
    }
    if (cells.size() != size_t(kopack::kWorldCells) || empty > cells.size()) __builtin_trap();
    size_t sevens = 0;
    for (int32_t c : cells) {
      if (c < 0) __builtin_trap();
      sevens += c == 7;
    }
    if (sevens < empty) __builtin_trap();
  }
  return 0;
}
