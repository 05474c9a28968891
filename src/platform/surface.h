// SPDX-License-Identifier: Zlib
// Software surfaces in system memory, 16 bits per pixel: the layer that stands in for
// off-screen video surfaces, their locks, colour keys, copies and fills.
// Results follow the Windows convention: 0 (DD_OK) or one of the DDERR_ codes below.
#pragma once
#include <cstdint>

#include "ko/types.h"

namespace plat {

constexpr int32_t DD_OK = 0;
constexpr int32_t DDERR_SURFACELOST = static_cast<int32_t>(0x887601C2u);
constexpr int32_t DDERR_INVALIDRECT = static_cast<int32_t>(0x88760096u);
constexpr int32_t DDERR_INVALIDPARAMS = static_cast<int32_t>(0x80070057u);
constexpr int32_t DDERR_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t DDERR_NOCOLORKEY = static_cast<int32_t>(0x887600D7u);
constexpr int32_t DDERR_WASSTILLDRAWING = static_cast<int32_t>(0x8876021Cu);  // never answered here

// Capability bits a surface is created with; only surfaces without SYSTEMMEMORY are lost.
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;

enum class PixelLayout : uint8_t { RGB565, RGB555 };

struct KeyRuns;  // opaque spans of a keyed surface, kept by the blitter


// The public rectangle, so that clipRect and the other rectangles callers see are one type.
using Rect = koDraw::Rect;

struct Dc;

// The keyed-run cache trusts the write count, so the pixels are private: they are read
// through Pixels and reached for writing only through calls that count the write (Lock and
// Unlock, a drawing context, WritePixels, the blits and fills below).
struct Surface {
  int32_t width = 0, height = 0;
  int32_t pitch = 0;            // bytes per row
  PixelLayout layout = PixelLayout::RGB565;
  uint32_t caps = 0;
  bool hasKey = false;
  uint16_t key = 0;             // source colour key, in the surface's own layout
  bool lost = false;
  KeyRuns* runs = nullptr;      // the blitter's cache; rebuilt when writes or key change

 private:
  uint16_t* pixels = nullptr;   // valid while the surface exists
  uint32_t writes = 0;          // bumped by every call that hands out writable pixels
  int32_t busy = 0;             // locks and drawing contexts open now; pixels may be changing
  friend Surface* CreateSurface(int32_t, int32_t, uint32_t);
  friend void ReleaseSurface(Surface*);
  friend const uint16_t* Pixels(const Surface*);
  friend uint16_t* WritePixels(Surface*);
  friend uint32_t WriteCount(const Surface*);
  friend bool IsBusy(const Surface*);
  friend int32_t Lock(Surface*, uint16_t**, int32_t*);
  friend void Unlock(Surface*);
  friend bool GetDC(Surface*, Dc*);
  friend int32_t ReleaseDC(Dc*);
};

// The pixels for reading (nullptr for no surface); rows are `pitch` bytes apart.
const uint16_t* Pixels(const Surface* s);
// The pixels for a write that is finished before the caller returns; counts as a write.
// Writes that span other calls go through Lock and Unlock instead.
uint16_t* WritePixels(Surface* s);
// Changes whenever pixels may have changed (what the keyed-run cache compares).
uint32_t WriteCount(const Surface* s);
// True while a lock or a drawing context is open on s.
bool IsBusy(const Surface* s);

// Layout of surfaces created from now on; tests switch to RGB555 and back.
void SetDisplayLayout(PixelLayout layout);
PixelLayout DisplayLayout();
// Channel masks of a layout (565: F800/07E0/001F, 555: 7C00/03E0/001F).
void LayoutMasks(PixelLayout layout, uint32_t* r, uint32_t* g, uint32_t* b);

// Whether a w x h surface may be asked for: both sides positive and within the size limits.
bool SurfaceSizeOk(int32_t w, int32_t h);
// A surface of exactly w x h pixels in the current layout; nullptr when the size is
// refused by SurfaceSizeOk or the memory cannot be had.
Surface* CreateSurface(int32_t w, int32_t h, uint32_t caps);
void ReleaseSurface(Surface* s);

// Whole-surface lock: the memory and the pitch; DDERR_SURFACELOST while lost. Each lock
// that succeeds is ended by one Unlock.
int32_t Lock(Surface* s, uint16_t** memory, int32_t* pitch);
// Ends a lock; counts as a write, since the caller may have changed pixels.
void Unlock(Surface* s);

int32_t SetColorKey(Surface* s, uint16_t key);
// DDERR_NOCOLORKEY when none was set.
int32_t GetColorKey(const Surface* s, uint16_t* key);

// src rectangle copied to (x, y) of dst, skipping pixels equal to src's key when keyed.
// Both rectangles must lie inside their surfaces (else DDERR_INVALIDRECT, nothing drawn);
// an empty rectangle draws nothing and answers 0; dst == src behaves as if src were copied first.
int32_t BltFast(Surface* dst, int32_t x, int32_t y, Surface* src, const Rect& srcRect, bool keyed);
// Colour fill of a rectangle (nullptr: the whole surface) with a pixel value.
int32_t BltFill(Surface* dst, const Rect* rect, uint16_t value);
// Nearest-neighbour stretch: srcX = l + (dx * srcW) / dstW, the same for y.
int32_t BltStretch(Surface* dst, const Rect& dstRect, Surface* src, const Rect& srcRect, bool keyed);

bool IsLost(const Surface* s);
// Brings a lost surface back (cleared to 0); its contents must be redrawn by the caller.
int32_t Restore(Surface* s);
// Test hook: every live surface without DDSCAPS_SYSTEMMEMORY becomes lost and is cleared.
void LoseVideoSurfaces();
// Back to the process start (tests): every surface still alive released, layout RGB565.
// Whoever still holds one of them must have let go of it first.
void ResetSurfaces();
// For the reset test: whether the surfaces' variables are at their start values.
bool SurfacesStateIsFresh();

// GDI colour 0x00BBGGRR to a pixel by truncation, and back by shifting left (low bits 0).
uint16_t ColorToPixel(uint32_t colorref, PixelLayout layout);
uint32_t PixelToColor(uint16_t pixel, PixelLayout layout);

}  // namespace plat
