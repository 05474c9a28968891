// Row kernels of the surface blits and fills. Plain loops over whole rows that the
// compiler can vectorise; the rectangles were checked by platform/surface.
#include "platform/raster_rows.h"

#include <cstring>

namespace plat {

static inline uint16_t* RowAt(uint16_t* p, int32_t pitch, int32_t y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(p) + int64_t(y) * pitch);
}
static inline const uint16_t* RowAt(const uint16_t* p, int32_t pitch, int32_t y) {
  return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(p) +
                                           int64_t(y) * pitch);
}

void CopyRows(uint16_t* dst, int32_t dstPitch, const uint16_t* src, int32_t srcPitch, int32_t w,
              int32_t h) {
  for (int32_t y = 0; y < h; y++)
    std::memcpy(RowAt(dst, dstPitch, y), RowAt(src, srcPitch, y), size_t(w) * 2);
}

static void KeyRow(uint16_t* d, const uint16_t* s, int32_t w, uint16_t key) {
  for (int32_t x = 0; x < w; x++) {
    uint16_t p = s[x];
    d[x] = p == key ? d[x] : p;
  }
}

void KeyRows(uint16_t* dst, int32_t dstPitch, const uint16_t* src, int32_t srcPitch, int32_t w,
             int32_t h, uint16_t key) {
  for (int32_t y = 0; y < h; y++) KeyRow(RowAt(dst, dstPitch, y), RowAt(src, srcPitch, y), w, key);
}

void FillRows(uint16_t* dst, int32_t pitch, int32_t w, int32_t h, uint16_t value) {
  for (int32_t y = 0; y < h; y++) {
    uint16_t* d = RowAt(dst, pitch, y);
    if ((value >> 8) == (value & 0xFF)) {
      std::memset(d, value & 0xFF, size_t(w) * 2);
    } else {
      for (int32_t x = 0; x < w; x++) d[x] = value;
    }
  }
}

void KeyedBlitFromSurface(uint16_t* dst, int32_t dstPitch, Surface* src, int32_t sx, int32_t sy,
                          int32_t w, int32_t h) {
  KeyRows(dst, dstPitch, RowAt(src->pixels, src->pitch, sy) + sx, src->pitch, w, h, src->key);
}

void FreeKeyRuns(Surface* s) { s->runs = nullptr; }

}  // namespace plat
