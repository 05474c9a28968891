// SPDX-License-Identifier: Zlib
// Software surfaces: creation, locks, colour keys, the checked blits and fills, the lost
// state and the one colour conversion between GDI colours and 16-bit pixels.
// The row loops live in raster_rows.cpp; this file checks rectangles and surfaces.
#include "platform/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/fresh.h"
#include "platform/raster_rows.h"

namespace plat {

// ---- state (ResetSurfaces makes it afresh)

namespace {
struct SurfacesState {
  PixelLayout displayLayout = PixelLayout::RGB565;
  std::vector<Surface*> liveSurfaces = {};  // for LoseVideoSurfaces
  std::vector<uint16_t> scratch = {};       // source copy when a blit reads its own target
  std::vector<int32_t> stretchColumns = {}; // source column of each destination column
  bool operator==(const SurfacesState&) const = default;
};
}  // namespace
static SurfacesState surfacesState;
static constexpr auto& displayLayout = surfacesState.displayLayout;
static constexpr auto& liveSurfaces = surfacesState.liveSurfaces;
static constexpr auto& scratch = surfacesState.scratch;
static constexpr auto& stretchColumns = surfacesState.stretchColumns;

// Larger requests are refused rather than tried: no picture of this library comes close.
static constexpr int32_t kMaxSide = 32768;
static constexpr int64_t kMaxBytes = int64_t(1) << 29;

// ---- layout and colours

void SetDisplayLayout(PixelLayout layout) { displayLayout = layout; }
PixelLayout DisplayLayout() { return displayLayout; }

void LayoutMasks(PixelLayout layout, uint32_t* r, uint32_t* g, uint32_t* b) {
  bool is565 = layout == PixelLayout::RGB565;
  if (r) *r = is565 ? 0xF800 : 0x7C00;
  if (g) *g = is565 ? 0x07E0 : 0x03E0;
  if (b) *b = 0x001F;
}

uint16_t ColorToPixel(uint32_t colorref, PixelLayout layout) {
  uint32_t r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
  if (layout == PixelLayout::RGB565) return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
  return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

uint32_t PixelToColor(uint16_t p, PixelLayout layout) {
  uint32_t r, g, b;
  if (layout == PixelLayout::RGB565) {
    r = ((p >> 11) & 31) << 3;
    g = ((p >> 5) & 63) << 2;
  } else {
    r = ((p >> 10) & 31) << 3;
    g = ((p >> 5) & 31) << 3;
  }
  b = (p & 31) << 3;
  return r | g << 8 | b << 16;
}

// ---- creation and locks

static int32_t PitchFor(int32_t w) { return (w * 2 + 3) & ~3; }  // DIB rows: 4-byte steps

bool SurfaceSizeOk(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  return int64_t(PitchFor(w)) * h <= kMaxBytes;
}

Surface* CreateSurface(int32_t w, int32_t h, uint32_t caps) {
  if (!SurfaceSizeOk(w, h)) return nullptr;
  int32_t pitch = PitchFor(w);
  int64_t bytes = int64_t(pitch) * h;
  // Rows of cache-line-aligned memory copy faster; zeroed: callers must not rely on it,
  // but tests and sanitizers stay repeatable.
  size_t size = (size_t(bytes) + 63) & ~size_t(63);
  void* mem = std::aligned_alloc(64, size);
  if (!mem) return nullptr;
  std::memset(mem, 0, size);
  Surface* s = new (std::nothrow) Surface;
  if (!s) {
    std::free(mem);
    return nullptr;
  }
  s->width = w;
  s->height = h;
  s->pitch = pitch;
  s->pixels = static_cast<uint16_t*>(mem);
  s->layout = displayLayout;
  s->caps = caps;
  try {
    liveSurfaces.push_back(s);
  } catch (const std::bad_alloc&) {
    std::free(mem);
    delete s;
    return nullptr;
  }
  return s;
}

void ReleaseSurface(Surface* s) {
  if (!s) return;
  auto it = std::find(liveSurfaces.begin(), liveSurfaces.end(), s);
  if (it != liveSurfaces.end()) liveSurfaces.erase(it);
  FreeKeyRuns(s);
  std::free(s->pixels);
  delete s;
}

const uint16_t* Pixels(const Surface* s) { return s ? s->pixels : nullptr; }

uint16_t* WritePixels(Surface* s) {
  if (!s) return nullptr;
  s->writes++;
  return s->pixels;
}

uint32_t WriteCount(const Surface* s) { return s ? s->writes : 0; }

bool IsBusy(const Surface* s) { return s && s->busy > 0; }

int32_t Lock(Surface* s, uint16_t** memory, int32_t* pitch) {
  if (!s || !memory || !pitch) return DDERR_INVALIDPARAMS;
  if (s->lost) return DDERR_SURFACELOST;
  *memory = s->pixels;
  *pitch = s->pitch;
  s->busy++;
  return DD_OK;
}

void Unlock(Surface* s) {
  if (!s) return;
  if (s->busy > 0) s->busy--;
  s->writes++;
}

int32_t SetColorKey(Surface* s, uint16_t key) {
  if (!s) return DDERR_INVALIDPARAMS;
  s->hasKey = true;
  s->key = key;
  return DD_OK;
}

int32_t GetColorKey(const Surface* s, uint16_t* key) {
  if (!s || !key) return DDERR_INVALIDPARAMS;
  if (!s->hasKey) return DDERR_NOCOLORKEY;
  *key = s->key;
  return DD_OK;
}

// ---- rectangle checks

enum RectCheck { kRectDraw, kRectEmpty, kRectBad };

// Inverted is refused; empty draws nothing even where it lies (no pixel is touched);
// otherwise the rectangle must lie inside the surface.
static RectCheck CheckRect(int64_t l, int64_t t, int64_t r, int64_t b, const Surface* s) {
  if (l > r || t > b) return kRectBad;
  if (l == r || t == b) return kRectEmpty;
  if (l < 0 || t < 0 || r > s->width || b > s->height) return kRectBad;
  return kRectDraw;
}

// The pixel for reading, and the pixel for writing (which counts the write).
static const uint16_t* PixelAt(const Surface* s, int32_t x, int32_t y) {
  return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(Pixels(s)) +
                                           int64_t(y) * s->pitch) + x;
}
static uint16_t* WritableAt(Surface* s, int32_t x, int32_t y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(WritePixels(s)) +
                                     int64_t(y) * s->pitch) + x;
}

// The source rectangle copied out, for a blit whose source is its own destination.
// nullptr when there is no memory for the copy.
static const uint16_t* CopyOut(Surface* s, int32_t l, int32_t t, int32_t w, int32_t h) {
  try {
    scratch.resize(size_t(w) * h);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  CopyRows(scratch.data(), w * 2, PixelAt(s, l, t), s->pitch, w, h);
  return scratch.data();
}

// ---- blits and fills

int32_t BltFast(Surface* dst, int32_t x, int32_t y, Surface* src, const Rect& sr, bool keyed) {
  if (!dst || !src) return DDERR_INVALIDPARAMS;
  if (dst->lost || src->lost) return DDERR_SURFACELOST;
  RectCheck cs = CheckRect(sr.left, sr.top, sr.right, sr.bottom, src);
  if (cs == kRectBad) return DDERR_INVALIDRECT;
  int64_t w = int64_t(sr.right) - sr.left, h = int64_t(sr.bottom) - sr.top;
  RectCheck cd = CheckRect(x, y, x + w, y + h, dst);
  if (cd == kRectBad) return DDERR_INVALIDRECT;
  if (cs == kRectEmpty || cd == kRectEmpty) return DD_OK;

  // A keyed blit from a surface that has no key copies every pixel.
  bool useKey = keyed && src->hasKey;
  uint16_t* d = WritableAt(dst, x, y);
  if (dst == src) {
    const uint16_t* copy = CopyOut(src, sr.left, sr.top, int32_t(w), int32_t(h));
    if (!copy) return DDERR_OUTOFMEMORY;
    if (useKey)
      KeyRows(d, dst->pitch, copy, int32_t(w) * 2, int32_t(w), int32_t(h), src->key);
    else
      CopyRows(d, dst->pitch, copy, int32_t(w) * 2, int32_t(w), int32_t(h));
  } else if (useKey) {
    KeyedBlitFromSurface(d, dst->pitch, src, sr.left, sr.top, int32_t(w), int32_t(h));
  } else {
    CopyRows(d, dst->pitch, PixelAt(src, sr.left, sr.top), src->pitch, int32_t(w), int32_t(h));
  }
  return DD_OK;
}

int32_t BltFill(Surface* dst, const Rect* rect, uint16_t value) {
  if (!dst) return DDERR_INVALIDPARAMS;
  if (dst->lost) return DDERR_SURFACELOST;
  Rect r = rect ? *rect : Rect{0, 0, dst->width, dst->height};
  RectCheck c = CheckRect(r.left, r.top, r.right, r.bottom, dst);
  if (c == kRectBad) return DDERR_INVALIDRECT;
  if (c == kRectEmpty) return DD_OK;
  FillRows(WritableAt(dst, r.left, r.top), dst->pitch, r.right - r.left, r.bottom - r.top, value);
  return DD_OK;
}

int32_t BltStretch(Surface* dst, const Rect& dr, Surface* src, const Rect& sr, bool keyed) {
  if (!dst || !src) return DDERR_INVALIDPARAMS;
  if (dst->lost || src->lost) return DDERR_SURFACELOST;
  RectCheck cs = CheckRect(sr.left, sr.top, sr.right, sr.bottom, src);
  RectCheck cd = CheckRect(dr.left, dr.top, dr.right, dr.bottom, dst);
  if (cs == kRectBad || cd == kRectBad) return DDERR_INVALIDRECT;
  if (cs == kRectEmpty || cd == kRectEmpty) return DD_OK;

  int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  const uint16_t* base;
  int32_t basePitch;
  if (dst == src) {
    base = CopyOut(src, sr.left, sr.top, sw, sh);
    if (!base) return DDERR_OUTOFMEMORY;
    basePitch = sw * 2;
  } else {
    base = PixelAt(src, sr.left, sr.top);
    basePitch = src->pitch;
  }
  bool useKey = keyed && src->hasKey;
  uint16_t key = src->key;
  // The column table is a speed-up only: without memory for it each column is computed.
  bool table = true;
  try {
    stretchColumns.resize(size_t(dw));
  } catch (const std::bad_alloc&) {
    table = false;
  }
  if (table)
    for (int32_t dx = 0; dx < dw; dx++) stretchColumns[dx] = int32_t(int64_t(dx) * sw / dw);
  const int32_t* cols = stretchColumns.data();
  for (int32_t dy = 0; dy < dh; dy++) {
    int32_t syOff = int32_t(int64_t(dy) * sh / dh);
    const uint16_t* srow = reinterpret_cast<const uint16_t*>(
        reinterpret_cast<const uint8_t*>(base) + int64_t(syOff) * basePitch);
    uint16_t* drow = WritableAt(dst, dr.left, dr.top + dy);
    for (int32_t dx = 0; dx < dw; dx++) {
      uint16_t p = srow[table ? cols[dx] : int32_t(int64_t(dx) * sw / dw)];
      if (!useKey || p != key) drow[dx] = p;
    }
  }
  return DD_OK;
}

// ---- lost state

bool IsLost(const Surface* s) { return s && s->lost; }

static void ClearSurface(Surface* s) {
  std::memset(WritePixels(s), 0, size_t(s->pitch) * s->height);
}

int32_t Restore(Surface* s) {
  if (!s) return DDERR_INVALIDPARAMS;
  if (s->lost) {
    s->lost = false;
    ClearSurface(s);
  }
  return DD_OK;
}

void ResetSurfaces() {
  // Released from a copy: ReleaseSurface takes each off the list.
  std::vector<Surface*> alive;
  alive.swap(liveSurfaces);
  for (Surface* s : alive) ReleaseSurface(s);
  Renew(surfacesState);
}

bool SurfacesStateIsFresh() { return IsFresh(surfacesState); }

void LoseVideoSurfaces() {
  for (Surface* s : liveSurfaces) {
    if (s->caps & DDSCAPS_SYSTEMMEMORY) continue;
    s->lost = true;
    ClearSurface(s);
  }
}

}  // namespace plat
