// SPDX-License-Identifier: Zlib
// Face listing and matching with fontconfig. The list is taken once and kept; matches are
// cached by request, because a one-shot text creates a font for every call.
#include "platform/font_list.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/font.h"
#include "platform/font_symbol_check.h"
#include "platform/fresh.h"

namespace plat {

namespace {

// BuildFaceList lists the scalable faces once, merges them by family and settles one charset for
// each; EnumFonts walks that list, or the test list in its place. MatchFace works apart from the
// list: it asks fontconfig for the best face for a request and keeps each success under that
// request. The results of both live in one state object, and after FreeFaceList the next call asks
// fontconfig again. Listed names are CP932 while MatchFace takes UTF-8; Cp932ToUtf8Text converts
// from the one to the other.
struct ListedFace {
  std::string name;  // CP932
  uint8_t charSet;
  bool operator==(const ListedFace&) const = default;
};

// The installed faces and the matches asked for, found on first use; FreeFaceList makes
// this afresh.
struct FaceListState {
  std::vector<ListedFace> faceList = {};
  bool faceListBuilt = false;
  std::map<std::string, FaceChoice> matchCache = {};
  std::vector<ListedFace> testList = {};
  // Separate from testList, so that an empty test list can stand for a system without fonts.
  bool useTestList = false;
  bool operator==(const FaceListState&) const = default;
};
FaceListState faceListState;
constexpr auto& faceList = faceListState.faceList;
constexpr auto& faceListBuilt = faceListState.faceListBuilt;
constexpr auto& matchCache = faceListState.matchCache;
constexpr auto& testList = faceListState.testList;
constexpr auto& useTestList = faceListState.useTestList;

// One name from one encoding to the other; false when it does not convert or fit.
bool ConvertText(bool toCp932, const char* in, char* out, size_t outSize) {
  std::string s;
  // The comparison leaves room for the terminator: a 64-byte buffer takes at most 63 bytes of
  // text.
  if (!(toCp932 ? Utf8ToCp932(in, &s) : Cp932ToUtf8(in, &s)) || s.size() >= outSize) return false;
  memcpy(out, s.c_str(), s.size() + 1);
  return true;
}

void BuildFaceList() {
  // Set before any work, so a failed listing counts as an empty list and is not repeated until
  // FreeFaceList.
  faceListBuilt = true;
  if (!FcInit()) return;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_LANG, FC_FILE, FC_INDEX, nullptr);
  FcFontSet* fs = FcFontList(nullptr, pat, os);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  if (!fs) return;
  // Families in the list: the key is the first name, as fontconfig groups styles by it.
  struct Family {
    std::string shown;  // UTF-8
    // One Japanese face is enough to mark the family, while a single face that is not symbol-only
    // clears symbol for good.
    bool japanese = false, symbol = true;
  };
  std::map<std::string, Family> families;
  for (int i = 0; i < fs->nfont; ++i) {
    FcPattern* p = fs->fonts[i];
    FcChar8* first = nullptr;
    if (FcPatternGetString(p, FC_FAMILY, 0, &first) != FcResultMatch) continue;
    Family& f = families[reinterpret_cast<const char*>(first)];
    if (f.shown.empty()) {
      f.shown = reinterpret_cast<const char*>(first);
      FcChar8* name = nullptr;
      FcChar8* lang = nullptr;
      for (int n = 0; FcPatternGetString(p, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        // Name n and language n belong together; the first Japanese name wins, and without one the
        // family's first name stays.
        if (FcPatternGetString(p, FC_FAMILYLANG, n, &lang) == FcResultMatch &&
            strcmp(reinterpret_cast<const char*>(lang), "ja") == 0) {
          f.shown = reinterpret_cast<const char*>(name);
          break;
        }
      }
    }
    FcLangSet* langs = nullptr;
    // Only a different language is refused; the same language with another territory still counts.
    if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang)
      f.japanese = true;
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    // Once symbol is false no further face of the family needs checking, which saves opening
    // files.
    if (f.symbol && FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch)
      f.symbol = CachedFaceIsSymbolOnly(reinterpret_cast<const char*>(file), index);
  }
  // The names were copied into std::string, so nothing in families points into the set any more.
  FcFontSetDestroy(fs);
  for (auto& [key, f] : families) {
    char name[64];
    if (f.shown.empty() || f.shown[0] == '@') continue;
    if (!ConvertText(true, f.shown.c_str(), name, sizeof name)) continue;
    // The limit counts CP932 bytes: 15 two-byte characters fit, 16 make 32 bytes and drop the
    // family.
    if (strlen(name) > 31) continue;
    // Japanese coverage outranks symbol when both flags are set.
    uint8_t cs = f.japanese ? SHIFTJIS_CHARSET : f.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    bool dup = false;
    // Families with different keys can show the same name; the first in key order keeps its place
    // and charset.
    for (auto& l : faceList) dup = dup || l.name == name;
    if (!dup) faceList.push_back({name, cs});
  }
  std::sort(faceList.begin(), faceList.end(), [](const ListedFace& a, const ListedFace& b) {
    return strcmp(a.name.c_str(), b.name.c_str()) < 0;  // byte order of the CP932 names
  });
}

void Copy(char* dst, size_t n, const char* src) {
  snprintf(dst, n, "%s", src ? src : "");
}

}  // namespace

bool Cp932ToUtf8Text(const char* in, char* out, size_t outSize) {
  return ConvertText(false, in, out, outSize);
}

// A negative count brings the real list back, and 0 gives an empty one.
void SetFontListForTests(const char* const* names, const uint8_t* charSets, int32_t count) {
  useTestList = count >= 0;
  testList.clear();
  for (int32_t i = 0; i < count; ++i) testList.push_back({names[i], charSets[i]});
}

void FreeFaceList() { Renew(faceListState); }

bool FaceListIsFresh() { return IsFresh(faceListState); }

// The count includes the face at which proc stopped: a stop at the second of five returns 2. The
// callback must not change or free the list being walked.
int32_t EnumFonts(FontEnumProc proc, void* user) {
  if (!useTestList && !faceListBuilt) BuildFaceList();
  int32_t n = 0;
  for (auto& f : useTestList ? testList : faceList) {
    ++n;
    if (!proc(f.name.c_str(), f.charSet, user)) break;
  }
  return n;
}

bool MatchFace(const char* family, const char* generic, bool bold, bool italic, bool japanese,
               FaceChoice* out) {
  // Newlines keep family and generic from running together; the flags follow as digits, so bold
  // Japanese upright text ends in 101.
  std::string key = std::string(family) + '\n' + (generic ? generic : "") + '\n' +
                    char('0' + bold) + char('0' + italic) + char('0' + japanese);
  auto it = matchCache.find(key);
  if (it != matchCache.end()) {
    *out = it->second;
    return true;
  }
  if (!FcInit()) return false;
  FcPattern* pat = FcPatternCreate();
  // Order matters: fontconfig prefers the earlier family name, so generic counts only after the
  // requested one.
  if (*family) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (generic) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (japanese) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have been made on the pattern; they apply the user's
  // configuration and fill in defaults.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!m) return false;
  FaceChoice c{};
  FcChar8* s = nullptr;
  bool ok = FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch;
  if (ok) Copy(c.file, sizeof c.file, reinterpret_cast<const char*>(s));
  int v = 0;
  c.index = FcPatternGetInteger(m, FC_INDEX, 0, &v) == FcResultMatch ? v : 0;
  if (FcPatternGetString(m, FC_FAMILY, 0, &s) == FcResultMatch)
    Copy(c.family, sizeof c.family, reinterpret_cast<const char*>(s));
  // The strings read from m belong to it, so they had to be copied into c first.
  FcPatternDestroy(m);
  // A match without a file is useless to the caller; like the other failures it is not cached and
  // is asked again.
  if (!ok) return false;
  matchCache[key] = c;
  *out = c;
  return true;
}

}  // namespace plat
