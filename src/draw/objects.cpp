// SPDX-License-Identifier: Zlib
// Image objects: the 512-slot table, loading BMP pictures into slots, blank objects, colour
// keys and the rebuild after surface loss. Leans on platform/surface and the BMP reader.
#include "draw/objects.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "draw/pack.h"
#include "draw/screen.h"
#include "draw/text.h"
#include "ko/cp932.h"
#include "platform/bmp.h"
#include "platform/files.h"
#include "system/errors.h"
#include "system/textenc.h"
#include "system/utils.h"

namespace koDraw {

// ---- state

ObjectsState objectsState;
// The names the public headers give its members.
decltype(objectsState.keyColor)& keyColor = objectsState.keyColor;
decltype(objectsState.keyFromCorner)& keyFromCorner = objectsState.keyFromCorner;

static const char* const kTooLong = KO_CP932("ファイル名またはリソース名が長すぎます");
static const char* const kTooMany = KO_CP932("オブジェクト数が多過ぎます");
static const char* const kUnreadable = KO_CP932("BMPファイルを読み込めません");
static const char* const kNoSprite = KO_CP932("スプライトを作成できません");

// ---- internal helpers

static bool validNumber(int32_t object) { return object >= 0 && object < kImageObjectCount; }

plat::Surface* ObjectSurface(int32_t object) {
  return validNumber(object) ? imageObjects[object].surface : nullptr;
}

uint32_t PlacementCaps(int32_t placement) {
  return placement == 2 ? plat::DDSCAPS_OFFSCREENPLAIN
                        : plat::DDSCAPS_OFFSCREENPLAIN | plat::DDSCAPS_SYSTEMMEMORY;
}

void ResetSlot(int32_t object) {
  ImageObject& o = imageObjects[object];
  o.surface = nullptr;
  o.name[0] = 0;
  o.fromPack = 0;
  o.placement = 2;
  o.colorKey = 0;
  o.width = o.height = 0;
}

static void setName(ImageObject& o, const char* name) {
  std::strncpy(o.name, name, sizeof o.name - 1);
  o.name[sizeof o.name - 1] = 0;
}

static int32_t firstFreeSlot() {
  for (int32_t i = kFirstUserObject; i < kImageObjectCount; i++) {
    if (imageObjects[i].name[0] == 0) return i;
  }
  return -1;
}

// The picture goes through the platform's one colour conversion, the same one
// surfaceColorValue uses for the key, so a key colour always matches its pixels.
plat::Surface* loadBitmapSurface(const char* path, uint16_t* width, uint16_t* height,
                                 int32_t placement) {
  plat::Bitmap bmp;
  try {
    if (!plat::ReadBmpFile(plat::NativePath(path).c_str(), &bmp)) return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;  // the load's own box follows
  }
  *width = static_cast<uint16_t>(bmp.width);
  *height = static_cast<uint16_t>(bmp.height);
  plat::Surface* s = plat::CreateSurface(bmp.width, bmp.height, PlacementCaps(placement));
  if (s) plat::CopyBitmapToSurface(s, bmp);
  return s;
}

uint32_t surfaceColorValue(plat::Surface* surface, int32_t color) {
  uint16_t* mem = nullptr;
  int32_t pitch = 0;
  if (!surface || plat::Lock(surface, &mem, &pitch) != plat::DD_OK) return 0xFFFFFFFFu;
  uint32_t value;
  if (color != -1) {
    // Written at (0, 0) and read back, as the picture's own pixels were converted.
    uint16_t saved = mem[0];
    mem[0] = plat::ColorToPixel(static_cast<uint32_t>(color), surface->layout);
    value = mem[0];
    mem[0] = saved;
  } else {
    value = mem[0];
  }
  plat::Unlock(surface);
  return value;
}

int32_t applyColorKey(plat::Surface* surface, int32_t color) {
  uint32_t v = surfaceColorValue(surface, color);
  return plat::SetColorKey(surface, static_cast<uint16_t>(v));
}

void ApplyNewObjectKey(int32_t object) {
  ImageObject& o = imageObjects[object];
  if (keyFromCorner == 1) {
    applyColorKey(o.surface, -1);
    o.colorKey = -1;
  } else {
    applyColorKey(o.surface, keyColor);
    o.colorKey = keyColor;
  }
}

// Steps shared by LoadObject and SwapObject once the slot holds the name: the program's
// folder plus the name. There are no bitmaps inside the executable here, so the resource
// attempt finds nothing.
static bool loadIntoSlot(int32_t object, const char* name, int32_t placement) {
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", koSystem::GetExeFolderCp932(0), name);
  ImageObject& o = imageObjects[object];
  plat::Surface* s = loadBitmapSurface(path, &o.width, &o.height, placement);
  if (!s) return false;
  o.surface = s;
  ApplyNewObjectKey(object);
  return true;
}

// ---- operations

int32_t LoadObjectCp932(const char* name, int32_t placement) {
  if (std::strlen(name) > 30) return koSystem::ErrorBoxCp932("koDraw::LoadObject", kTooLong, 0);
  int32_t slot = firstFreeSlot();
  if (slot < 0) return koSystem::ErrorBoxCp932("koDraw::LoadObject", kTooMany, 0);
  ImageObject& o = imageObjects[slot];
  setName(o, name);
  o.fromPack = 0;
  o.placement = 2;
  if (!loadIntoSlot(slot, name, placement)) {
    return koSystem::ErrorBoxCp932("koDraw::LoadObject", kUnreadable, 0);
  }
  return slot;
}

int32_t CreateObject(int32_t width, int32_t height, int32_t placement) {
  int32_t slot = firstFreeSlot();
  if (slot < 0) return koSystem::ErrorBoxCp932("koDraw::CreateObject", kTooMany, 0);
  ImageObject& o = imageObjects[slot];
  setName(o, "*");
  o.fromPack = 0;
  o.placement = 2;
  o.width = static_cast<uint16_t>(width);
  o.height = static_cast<uint16_t>(height);
  // Made from the arguments themselves, so a negative size fails instead of wrapping.
  o.surface = plat::CreateSurface(width, height, PlacementCaps(placement));
  if (!o.surface) return koSystem::ErrorBoxCp932("koDraw::CreateObject", kNoSprite, 0);
  ApplyNewObjectKey(slot);
  return slot;
}

void ReleaseObjectSurface(int32_t object) {
  ImageObject& o = imageObjects[object];
  if (!o.surface) return;
  // The text context draws on a surface; it is closed before that surface goes.
  if (textDC && textDC->surface == o.surface) CloseTextContext();
  plat::ReleaseSurface(o.surface);
  o.surface = nullptr;
}

int32_t SwapObjectCp932(const char* name, int32_t object, int32_t placement) {
  if (std::strlen(name) > 30) return koSystem::ErrorBoxCp932("koDraw::SwapObject", kTooLong, 0);
  // Any number is filled, in use or free; numbers outside the table have no slot.
  if (!validNumber(object)) return koSystem::ErrorBoxCp932("koDraw::SwapObject", kUnreadable, 0);
  ImageObject& o = imageObjects[object];
  ReleaseObjectSurface(object);
  setName(o, name);
  o.fromPack = 0;
  o.placement = 2;
  if (!loadIntoSlot(object, name, placement)) {
    return koSystem::ErrorBoxCp932("koDraw::SwapObject", kUnreadable, 0);
  }
  return 1;
}

void ReleaseObject(int32_t object) {
  if (!validNumber(object)) return;
  ImageObject& o = imageObjects[object];
  if (!o.surface) return;
  ReleaseObjectSurface(object);
  o.name[0] = 0;
  o.colorKey = 0;
  o.width = o.height = 0;
}

void RestoreSurfaces() {
  if (primarySurface) plat::Restore(primarySurface);
  if (backBuffer && plat::IsLost(backBuffer)) plat::Restore(backBuffer);
  for (int32_t i = 0; i < kFirstUserObject; i++) {
    plat::Surface* s = imageObjects[i].surface;
    if (s && plat::IsLost(s)) plat::Restore(s);
  }
  for (int32_t i = kFirstUserObject; i < kImageObjectCount; i++) {
    ImageObject& o = imageObjects[i];
    if (o.name[0] == 0 || !o.surface || !plat::IsLost(o.surface)) continue;
    plat::Restore(o.surface);
    if (std::strcmp(o.name, "*") == 0) continue;
    SetKeyColor(o.colorKey);
    char name[32];
    std::memcpy(name, o.name, sizeof name);
    if (o.fromPack == 1)
      SwapPackCp932(name, i, o.placement);
    else
      SwapObjectCp932(name, i, o.placement);
  }
}

void SetKeyColor(int32_t color) {
  keyColor = color;
  keyFromCorner = 0;
}

void SetKeyFromCorner() { keyFromCorner = 1; }

int32_t SetObjectKeyColor(int32_t object, int32_t color) {
  plat::Surface* s = ObjectSurface(object);
  if (!s) return plat::DDERR_INVALIDPARAMS;
  imageObjects[object].colorKey = color;
  return applyColorKey(s, color);
}

int32_t SetObjectKeyFromCorner(int32_t object) {
  plat::Surface* s = ObjectSurface(object);
  if (!s) return plat::DDERR_INVALIDPARAMS;
  imageObjects[object].colorKey = -1;
  return applyColorKey(s, -1);
}

int32_t CopyColorKey(int32_t destination, int32_t source) {
  plat::Surface* d = ObjectSurface(destination);
  plat::Surface* s = ObjectSurface(source);
  if (!d || !s) return plat::DDERR_INVALIDPARAMS;
  uint16_t key = 0;
  int32_t r = plat::GetColorKey(s, &key);
  if (r != plat::DD_OK) return r;
  return plat::SetColorKey(d, key);
}

int32_t LockObject(int32_t object, uint16_t** memory, int32_t* pitch) {
  plat::Surface* s = ObjectSurface(object);
  return s && plat::Lock(s, memory, pitch) == plat::DD_OK ? 1 : 0;
}

void UnlockObject(int32_t object) {
  if (plat::Surface* s = ObjectSurface(object)) plat::Unlock(s);
}

// A program's calls: names in its text encoding.
int32_t LoadObject(const char* name, int32_t placement) {
  return LoadObjectCp932(koSystem::NameIn(name), placement);
}

int32_t SwapObject(const char* name, int32_t object, int32_t placement) {
  return SwapObjectCp932(koSystem::NameIn(name), object, placement);
}

}  // namespace koDraw
