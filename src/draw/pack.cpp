// SPDX-License-Identifier: Zlib
// Image pack operations of the library: selecting the pack, reading an entry into an image
// object through a temporary surface, and appending BMP files as entries.
#include "draw/pack.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "draw/objects.h"
#include "draw/pack_format.h"
#include "draw/pixelformat.h"
#include "ko/cp932.h"
#include "platform/bmp.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "system/errors.h"
#include "system/textenc.h"
#include "system/utils.h"

namespace koDraw {

PackState packState;
// The names the public headers give its members.
decltype(packState.packPath)& packPath = packState.packPath;

// ---- helpers ------------------------------------------------------------------------

static std::string InProgramFolder(const char* name) {
  return std::string(koSystem::GetExeFolderCp932(0)) + name;
}

// The part after the last "\", stepping over two-byte characters whose trail byte is 0x5C.
static const char* LeafName(const char* path) {
  const char* leaf = path;
  for (const char* p = path; *p; p++) {
    if (plat::IsDBCSLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
      p++;
      continue;
    }
    if (*p == '\\' || *p == '/') leaf = p + 1;
  }
  return leaf;
}

// Opens the selected pack and finds the entry; reports at location and returns null on failure.
static FILE* OpenEntry(const char* location, const char* name, PackEntry* e) {
  FILE* f = packPath[0] ? plat::OpenFile(packPath, "rb") : nullptr;
  if (!f) {
    koSystem::ErrorBoxCp932(location, KO_CP932("パックファイル名が指定されていません"), 0);
    return nullptr;
  }
  UseSmallPackBuffer(f);
  // A name that cannot fit an object's name field can match nothing the table can record.
  char key[kPackNameMax + 1] = {};
  bool fits = strlen(name) <= 31;
  if (fits) {
    strcpy(key, name);
    plat::UpperAscii(key);
  }
  if (!fits || !FindPackEntry(f, key, e)) {
    fclose(f);
    koSystem::ErrorBoxCp932(location, KO_CP932("BMPファイルを読み込めません"), 0);
    return nullptr;
  }
  return f;
}

// Reads the entry's pixels into tmp in the back buffer's layout and copies tmp into obj;
// the file is closed here. 1 on success, 0 (after any box) on failure.
static int32_t FillFromEntry(const char* location, FILE* f, const PackEntry& e, int32_t obj,
                             int32_t tmp) {
  uint16_t* mem = nullptr;
  int32_t pitch = 0;
  if (!LockObject(tmp, &mem, &pitch)) {
    fclose(f);
    return 0;
  }
  static unsigned char row[2 * 65535];
  const PixelFormat& pf = pixelFormat;
  for (int32_t y = 0; y < e.height; y++) {
    size_t n = fread(row, 1, 2u * e.width, f);
    // The header check saw the whole entry; a file shrinking under us reads as black.
    if (n < 2u * e.width) memset(row + n, 0, 2u * e.width - n);
    uint16_t* out = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(mem) + y * pitch);
    for (int32_t x = 0; x < e.width; x++) {
      uint32_t v = row[2 * x] | row[2 * x + 1] << 8;
      out[x] = static_cast<uint16_t>(((v >> 10) & 31) << pf.red5Shift |
                                     ((v >> 5) & 31) << pf.green5Shift |
                                     (v & 31) << pf.blue5Shift);
    }
  }
  UnlockObject(tmp);
  fclose(f);

  plat::Rect r{0, 0, e.width, e.height};
  for (int attempt = 0; attempt < 10; attempt++) {
    plat::Surface* dst = ObjectSurface(obj);
    plat::Surface* src = ObjectSurface(tmp);
    int32_t hr = (dst && src) ? plat::BltStretch(dst, r, src, r, false) : plat::DDERR_INVALIDPARAMS;
    if (hr == plat::DD_OK) return 1;
    if (hr == plat::DDERR_SURFACELOST) RestoreSurfaces();
  }
  koSystem::ErrorBoxCp932(location, KO_CP932("サーフェース間で展開できません"), 0);
  return 0;
}

// The slot takes the entry's name and size and the key every new object gets.
static void RecordPackObject(int32_t obj, const PackEntry& e) {
  ApplyNewObjectKey(obj);
  ImageObject& o = imageObjects[obj];
  snprintf(o.name, sizeof o.name, "%s", e.name);
  o.fromPack = 1;
  o.placement = 2;
  o.width = e.width;
  o.height = e.height;
}

// ---- operations ---------------------------------------------------------------------

void SelectPack(const char* name) {
  name = koSystem::NameIn(name);
  snprintf(packPath, sizeof packPath, "%s%s", koSystem::GetExeFolderCp932(0), name);
}

int32_t LoadPack(const char* name, int32_t placement) {
  name = koSystem::NameIn(name);
  static const char kWhere[] = "koDraw::LoadPack";
  PackEntry e;
  FILE* f = OpenEntry(kWhere, name, &e);
  if (!f) return 0;
  int32_t obj = CreateObject(e.width, e.height, placement);
  int32_t tmp = obj ? CreateObject(e.width, e.height, 2) : 0;
  if (!obj || !tmp) {
    fclose(f);
    return 0;
  }
  if (!FillFromEntry(kWhere, f, e, obj, tmp)) return 0;
  ReleaseObject(tmp);
  RecordPackObject(obj, e);
  return obj;
}

int32_t SwapPack(const char* name, int32_t object, int32_t placement) {
  return SwapPackCp932(koSystem::NameIn(name), object, placement);
}

int32_t SwapPackCp932(const char* name, int32_t object, int32_t placement) {
  static const char kWhere[] = "koDraw::SwapPack";
  if (object < 0 || object >= kImageObjectCount) return 0;
  PackEntry e;
  FILE* f = OpenEntry(kWhere, name, &e);
  if (!f) return 0;
  ImageObject& o = imageObjects[object];
  ReleaseObjectSurface(object);
  // Named first, so that a free slot is taken now and the temporary object goes elsewhere.
  snprintf(o.name, sizeof o.name, "%s", e.name);
  o.surface = plat::CreateSurface(e.width, e.height, PlacementCaps(placement));
  if (!o.surface) {
    fclose(f);
    return koSystem::ErrorBoxCp932("koDraw::CreateObject", KO_CP932("スプライトを作成できません"), 0);
  }
  int32_t tmp = CreateObject(e.width, e.height, 2);
  if (!tmp) {
    fclose(f);
    return 0;
  }
  if (!FillFromEntry(kWhere, f, e, object, tmp)) return 0;
  ReleaseObject(tmp);
  RecordPackObject(object, e);
  return object;
}

static int32_t appendLoaded(const char* packName, const char* fileName, int32_t obj);

int32_t appendToPack(const char* packName, const char* fileName) {
  int32_t obj = LoadObjectCp932(fileName, 1);
  if (!obj) return 1;  // its box has been shown; the file is skipped
  try {
    return appendLoaded(packName, fileName, obj);
  } catch (const std::bad_alloc&) {
    ReleaseObject(obj);
    throw;
  }
}

static int32_t appendLoaded(const char* packName, const char* fileName, int32_t obj) {
  // Exact 24-bit colours come from the decoder, not back from the 16-bit surface, so packs
  // keep their colours on a 16-bit display.
  plat::Bitmap bmp;
  std::string path = InProgramFolder(fileName);
  int32_t result = 1;
  // The format holds 16-bit sizes; a larger picture cannot be stored.
  if (plat::ReadBmpFile(plat::NativePath(path.c_str()).c_str(), &bmp) && bmp.width <= 65535 &&
      bmp.height <= 65535) {
    FILE* f = plat::OpenFile(InProgramFolder(packName).c_str(), "ab");
    bool written = f && WritePackEntry(f, static_cast<uint16_t>(bmp.width),
                                       static_cast<uint16_t>(bmp.height), LeafName(fileName),
                                       bmp.colors.data());
    if (f && fclose(f) != 0) written = false;
    if (!written) {
      char message[200];
      std::snprintf(message, sizeof message, KO_CP932("パックファイル %s に書き込めません"), packName);
      result = koSystem::ErrorBoxCp932("koDraw::Convert", message, 0);
    }
  }
  ReleaseObject(obj);
  return result;
}

// The display's depth is not checked: colours come from the files, not from the surfaces.
int32_t Convert(const char* packName, const char* folder, int32_t fresh) {
  return ConvertCp932(koSystem::NameIn(packName), koSystem::NameIn(folder), fresh);
}

int32_t ConvertCp932(const char* packName, const char* folder, int32_t fresh) try {
  if (fresh) plat::RemoveFile(InProgramFolder(packName).c_str());
  std::string dir = InProgramFolder(folder);
  for (const std::string& found : plat::ListFolder(dir.c_str(), "BMP")) {
    std::string fileName = folder[0] ? std::string(folder) + "\\" + found : found;
    plat::UpperAscii(fileName.data());
    // A pack that cannot be written fails the same way for every later file.
    if (!appendToPack(packName, fileName.c_str())) return 0;
  }
  return 1;
} catch (const std::bad_alloc&) {
  // Out of memory for the names or the pictures: the pack could not be completed.
  char message[200];
  std::snprintf(message, sizeof message, KO_CP932("パックファイル %s に書き込めません"), packName);
  return koSystem::ErrorBoxCp932("koDraw::Convert", message, 0);
}

}  // namespace koDraw
