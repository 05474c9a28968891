// SPDX-License-Identifier: Zlib
// The table of 512 numbered image objects: loading pictures into them, blank objects,
// colour keys, release, and rebuilding them after their surfaces were lost.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

#include "platform/surface.h"

namespace koDraw {

struct ImageObject {
  plat::Surface* surface;
  char name[32];      // source name (CP932); "*" for a blank object; empty = free slot
  int32_t fromPack;   // 1 when read from an image pack
  int32_t placement;  // placement used when rebuilt after loss; always recorded as 2
  int32_t colorKey;   // 0x00BBGGRR, or -1 when keyed from the top-left pixel
  uint16_t width, height;
  bool operator==(const ImageObject&) const = default;
};

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct ObjectsState {
  ImageObject imageObjects[kImageObjectCount] = {};
  // Key chosen for every new object: keyColor, or its own top-left pixel while keyFromCorner.
  int32_t keyColor = 0;
  int32_t keyFromCorner = 0;
  bool operator==(const ObjectsState&) const = default;
};
extern ObjectsState objectsState;
inline constexpr auto& imageObjects = objectsState.imageObjects;

// The same with CP932 names whatever the program's text encoding (the library's own calls).
int32_t LoadObjectCp932(const char* name, int32_t placement);
int32_t SwapObjectCp932(const char* name, int32_t object, int32_t placement);

// The object's surface, or nullptr for a number out of range or a slot without one.
plat::Surface* ObjectSurface(int32_t object);

// Helpers shared with the screen set-up and the pack reader.
// Capabilities a placement asks for: 2 = plain off-screen, anything else system memory.
uint32_t PlacementCaps(int32_t placement);
// Reads a BMP at path into a new surface of its exact size; nullptr when unreadable.
plat::Surface* loadBitmapSurface(const char* path, uint16_t* width, uint16_t* height,
                                 int32_t placement);
// The surface's own pixel value for a colour 0x00BBGGRR, or its top-left pixel for -1;
// 0xFFFFFFFF when the surface cannot be locked.
uint32_t surfaceColorValue(plat::Surface* surface, int32_t color);
int32_t applyColorKey(plat::Surface* surface, int32_t color);
// The key every new object gets (keyFromCorner, else keyColor), recorded in the slot.
void ApplyNewObjectKey(int32_t object);
// Frees the object's surface (closing the text context first when it draws there).
void ReleaseObjectSurface(int32_t object);
// Slot to its free state (no surface, empty name, fromPack 0, placement 2, key 0, size 0).
void ResetSlot(int32_t object);

}  // namespace koDraw
