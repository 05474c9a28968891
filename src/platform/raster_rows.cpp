// SPDX-License-Identifier: Zlib
// Row kernels of the surface blits and fills. Keyed rows compare and select eight or
// sixteen pixels at a time (SSE2 always, AVX2 where the processor has it); pictures that
// stay unchanged between keyed blits are served from a table of opaque spans instead.
#include "platform/raster_rows.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KO_X86 1
#endif

namespace plat {

static inline uint16_t* RowAt(uint16_t* p, int32_t pitch, int32_t y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(p) + int64_t(y) * pitch);
}
static inline const uint16_t* RowAt(const uint16_t* p, int32_t pitch, int32_t y) {
  return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(p) +
                                           int64_t(y) * pitch);
}

// ---- plain copies and fills

void CopyRows(uint16_t* dst, int32_t dstPitch, const uint16_t* src, int32_t srcPitch, int32_t w,
              int32_t h) {
  for (int32_t y = 0; y < h; y++)
    std::memcpy(RowAt(dst, dstPitch, y), RowAt(src, srcPitch, y), size_t(w) * 2);
}

#ifdef KO_X86
__attribute__((target("avx2"))) static void FillRowAvx2(uint16_t* d, int32_t w, uint16_t v) {
  __m256i pv = _mm256_set1_epi16(int16_t(v));
  int32_t x = 0;
  for (; x + 16 <= w; x += 16) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), pv);
  for (; x < w; x++) d[x] = v;
}
static bool haveAvx2 = __builtin_cpu_supports("avx2");
#endif

static void FillRow(uint16_t* d, int32_t w, uint16_t v) {
#ifdef KO_X86
  if (haveAvx2) return FillRowAvx2(d, w, v);
  __m128i pv = _mm_set1_epi16(int16_t(v));
  int32_t x = 0;
  for (; x + 8 <= w; x += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), pv);
  for (; x < w; x++) d[x] = v;
#else
  for (int32_t x = 0; x < w; x++) d[x] = v;
#endif
}

void FillRows(uint16_t* dst, int32_t pitch, int32_t w, int32_t h, uint16_t value) {
  bool bytes = (value >> 8) == (value & 0xFF);
  for (int32_t y = 0; y < h; y++) {
    uint16_t* d = RowAt(dst, pitch, y);
    if (bytes)
      std::memset(d, value & 0xFF, size_t(w) * 2);
    else
      FillRow(d, w, value);
  }
}

// ---- keyed rows by compare and select

#ifdef KO_X86
__attribute__((target("avx2"))) static void KeyRowAvx2(uint16_t* d, const uint16_t* s,
                                                       int32_t w, uint16_t key) {
  __m256i k = _mm256_set1_epi16(int16_t(key));
  int32_t x = 0;
  for (; x + 16 <= w; x += 16) {
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
    __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    __m256i m = _mm256_cmpeq_epi16(p, k);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_blendv_epi8(p, q, m));
  }
  for (; x < w; x++)
    if (s[x] != key) d[x] = s[x];
}
#endif

static void KeyRow(uint16_t* d, const uint16_t* s, int32_t w, uint16_t key) {
#ifdef KO_X86
  if (haveAvx2) return KeyRowAvx2(d, s, w, key);
  __m128i k = _mm_set1_epi16(int16_t(key));
  int32_t x = 0;
  for (; x + 8 <= w; x += 8) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    __m128i m = _mm_cmpeq_epi16(p, k);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                     _mm_or_si128(_mm_and_si128(m, q), _mm_andnot_si128(m, p)));
  }
  for (; x < w; x++)
    if (s[x] != key) d[x] = s[x];
#else
  for (int32_t x = 0; x < w; x++)
    if (s[x] != key) d[x] = s[x];
#endif
}

void KeyRows(uint16_t* dst, int32_t dstPitch, const uint16_t* src, int32_t srcPitch, int32_t w,
             int32_t h, uint16_t key) {
  for (int32_t y = 0; y < h; y++) KeyRow(RowAt(dst, dstPitch, y), RowAt(src, srcPitch, y), w, key);
}

// ---- keyed rows from the table of opaque spans

struct Span {
  uint16_t start, length;  // widths are at most 32768 (platform/surface)
  uint32_t packedAt;       // where its pixels start in KeyRuns::packed
};

// The opaque spans of every row, and their pixels packed back to back, for one state of
// the surface (its write count and key). A state is trusted only once a second keyed blit
// has seen it unchanged, so a picture redrawn before every blit never pays for a table,
// and never while the surface is locked or has a drawing context open.
struct KeyRuns {
  uint32_t writes = 0;
  uint16_t key = 0;
  bool valid = false;
  bool buildFailed = false;  // out of memory for this state: plain keyed copies until it changes
  uint32_t seenWrites = 0;
  uint16_t seenKey = 0;
  bool seen = false;
  std::vector<uint32_t> rowStart;  // height + 1 offsets into spans
  std::vector<Span> spans;
  std::vector<uint16_t> packed;  // the opaque pixels of every row, back to back
};

// False when memory ran out; the table is then emptied and not used.
static bool BuildRuns(const Surface* src, KeyRuns* runs) try {
  runs->rowStart.resize(size_t(src->height) + 1);
  runs->spans.clear();
  runs->packed.clear();
  const uint16_t key = src->key;
  for (int32_t y = 0; y < src->height; y++) {
    runs->rowStart[y] = uint32_t(runs->spans.size());
    const uint16_t* s = RowAt(Pixels(src), src->pitch, y);
    int32_t x = 0, w = src->width;
    while (x < w) {
      while (x < w && s[x] == key) x++;
      int32_t start = x;
      while (x < w && s[x] != key) x++;
      if (x > start) {
        runs->spans.push_back(Span{uint16_t(start), uint16_t(x - start),
                                   uint32_t(runs->packed.size())});
        runs->packed.insert(runs->packed.end(), s + start, s + x);
      }
    }
  }
  runs->rowStart[src->height] = uint32_t(runs->spans.size());
  return true;
} catch (const std::bad_alloc&) {
  std::vector<uint32_t>().swap(runs->rowStart);
  std::vector<Span>().swap(runs->spans);
  std::vector<uint16_t>().swap(runs->packed);
  return false;
}

// A copy without a call for the usual span lengths: moves of a fixed size, the last one
// overlapping the one before. Source and destination never share memory, so the
// overlap rewrites equal values (the source is the table's packed copy of the pixels).
// Compiled once for AVX2 and once for the baseline.
static inline __attribute__((always_inline)) void CopySpan(uint16_t* d, const uint16_t* s,
                                                           size_t n) {
  size_t bytes = n * 2;
  auto* db = reinterpret_cast<uint8_t*>(d);
  auto* sb = reinterpret_cast<const uint8_t*>(s);
  if (bytes >= 32) {
    if (bytes > 2048) {  // long spans: the library's copy is as good
      std::memcpy(db, sb, bytes);
      return;
    }
    size_t i = 0;
    for (; i + 32 < bytes; i += 32) std::memcpy(db + i, sb + i, 32);
    std::memcpy(db + bytes - 32, sb + bytes - 32, 32);
  } else if (bytes >= 16) {
    uint8_t a[16], b[16];
    std::memcpy(a, sb, 16);
    std::memcpy(b, sb + bytes - 16, 16);
    std::memcpy(db, a, 16);
    std::memcpy(db + bytes - 16, b, 16);
  } else if (bytes >= 8) {
    uint64_t a, b;
    std::memcpy(&a, sb, 8);
    std::memcpy(&b, sb + bytes - 8, 8);
    std::memcpy(db, &a, 8);
    std::memcpy(db + bytes - 8, &b, 8);
  } else if (bytes >= 4) {
    uint32_t a, b;
    std::memcpy(&a, sb, 4);
    std::memcpy(&b, sb + bytes - 4, 4);
    std::memcpy(db, &a, 4);
    std::memcpy(db + bytes - 4, &b, 4);
  } else {
    *d = *s;
  }
}

#ifdef KO_X86
__attribute__((target_clones("avx2", "default")))
#endif
static void SpanRows(uint16_t* dst, int32_t dstPitch, const Surface* src, const KeyRuns* runs,
                     int32_t sx, int32_t sy, int32_t w, int32_t h) {
  const Span* spans = runs->spans.data();
  const uint32_t* rowStart = runs->rowStart.data() + sy;
  const int32_t end = sx + w;
  const bool whole = sx == 0 && w == src->width;
  const uint16_t* packed = runs->packed.data();
  for (int32_t y = 0; y < h; y++) {
    uint16_t* d = RowAt(dst, dstPitch, y);  // the row's first pixel is source column sx
    const Span* p = spans + rowStart[y];
    const Span* e = spans + rowStart[y + 1];
    if (whole) {
      for (; p < e; p++) CopySpan(d + p->start, packed + p->packedAt, p->length);
      continue;
    }
    if (e - p > 8)
      p = std::partition_point(p, e, [&](const Span& sp) { return sp.start + sp.length <= sx; });
    else
      while (p < e && p->start + p->length <= sx) p++;
    for (; p < e && p->start < end; p++) {
      int32_t a = std::max<int32_t>(p->start, sx);
      int32_t b = std::min<int32_t>(p->start + p->length, end);
      CopySpan(d + (a - sx), packed + p->packedAt + (a - p->start), size_t(b - a));
    }
  }
}

void KeyedBlitFromSurface(uint16_t* dst, int32_t dstPitch, Surface* src, int32_t sx, int32_t sy,
                          int32_t w, int32_t h) {
  KeyRuns* runs = src->runs;
  if (!runs) runs = src->runs = new (std::nothrow) KeyRuns;
  // Without memory for the table the plain keyed copy gives the same pixels.
  if (!runs || (runs->buildFailed && runs->seenWrites == WriteCount(src) &&
                runs->seenKey == src->key)) {
    KeyRows(dst, dstPitch, RowAt(Pixels(src), src->pitch, sy) + sx, src->pitch, w, h, src->key);
    return;
  }
  if (IsBusy(src)) {
    runs->seen = false;
    KeyRows(dst, dstPitch, RowAt(Pixels(src), src->pitch, sy) + sx, src->pitch, w, h, src->key);
    return;
  }
  if (!(runs->valid && runs->writes == WriteCount(src) && runs->key == src->key)) {
    if (!(runs->seen && runs->seenWrites == WriteCount(src) && runs->seenKey == src->key)) {
      runs->seen = true;
      runs->buildFailed = false;
      runs->seenWrites = WriteCount(src);
      runs->seenKey = src->key;
      KeyRows(dst, dstPitch, RowAt(Pixels(src), src->pitch, sy) + sx, src->pitch, w, h,
              src->key);
      return;
    }
    runs->buildFailed = !BuildRuns(src, runs);
    if (runs->buildFailed) {
      runs->valid = false;
      KeyRows(dst, dstPitch, RowAt(Pixels(src), src->pitch, sy) + sx, src->pitch, w, h,
              src->key);
      return;
    }
    runs->valid = true;
    runs->writes = WriteCount(src);
    runs->key = src->key;
  }
  SpanRows(dst, dstPitch, src, runs, sx, sy, w, h);
}

void UseBaselineKernels(bool on) {
#ifdef KO_X86
  haveAvx2 = !on && __builtin_cpu_supports("avx2");
#endif
}

void FreeKeyRuns(Surface* s) {
  delete s->runs;
  s->runs = nullptr;
}

}  // namespace plat
