// SPDX-License-Identifier: Zlib
// The face list marks families whose faces are all symbol-only, which means opening every
// installed face with FreeType. The list is dropped at each reset and rebuilt by the next
// screen set-up, so the answers are kept per file instead: the installed fonts do not change
// with the library's state, and a file that changes (another size or modification time) is
// asked again.
#include "platform/font_symbol_check.h"

#include <sys/stat.h>

#include <map>
#include <new>
#include <string>
#include <utility>

#include "platform/font_glyph.h"

namespace plat {

namespace {

struct KeptAnswer {
  off_t size;
  int64_t modifiedNs;
  bool symbolOnly;
};

// Kept on purpose by every reset (ResetFonts and ResetPlatform): an answer holds as long as
// its file is unchanged, whatever the library did meanwhile.
std::map<std::pair<std::string, int32_t>, KeptAnswer> keptSymbolChecks;
uint64_t askedOfFreeType = 0;

}  // namespace

bool CachedFaceIsSymbolOnly(const char* file, int32_t index) {
  std::pair<std::string, int32_t> key;
  bool keyed = true;
  try {
    key = {file, index};
  } catch (const std::bad_alloc&) {
    keyed = false;  // no memory for the key: asked, not kept
  }
  struct stat st;
  if (!keyed || stat(file, &st) != 0) {
    ++askedOfFreeType;
    return FaceIsSymbolOnly(file, index);
  }
  const int64_t modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  auto it = keptSymbolChecks.find(key);
  if (it != keptSymbolChecks.end() && it->second.size == st.st_size &&
      it->second.modifiedNs == modifiedNs)
    return it->second.symbolOnly;
  ++askedOfFreeType;
  const bool symbolOnly = FaceIsSymbolOnly(file, index);
  try {
    keptSymbolChecks[key] = {st.st_size, modifiedNs, symbolOnly};
  } catch (const std::bad_alloc&) {
    // Not kept: asked again next time.
  }
  return symbolOnly;
}

size_t KeptSymbolCheckCount() { return keptSymbolChecks.size(); }

uint64_t SymbolChecksAskedOfFreeType() { return askedOfFreeType; }

}  // namespace plat
