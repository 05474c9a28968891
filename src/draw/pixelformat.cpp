// SPDX-License-Identifier: Zlib
// Pixel-format description of the back buffer and the effect lookup tables.
// Filled once by koDraw::Screen; read by the half-tone, the pack reader, the capture and
// the software effect blitters.
#include "draw/pixelformat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ko/math.h"

namespace koDraw {

// Turns the back buffer's three channel masks into shifts, maxima and half-brightness masks, then
// precomputes per-channel tables so that blending pixels becomes a matter of lookups. The order is
// fixed: derivePixelFormat stores the layout, and buildEffectTables reads it, through placed, to
// put each blend result at its channel's bits. Both write into pixelFormatState; the references
// below are other names for its members, not copies. New masks therefore call for new tables.
PixelFormatState pixelFormatState;
// The names the public headers give its members.
decltype(pixelFormatState.crossFadeTable)& crossFadeTable = pixelFormatState.crossFadeTable;
decltype(pixelFormatState.fadeAddTable)& fadeAddTable = pixelFormatState.fadeAddTable;
decltype(pixelFormatState.greyTable)& greyTable = pixelFormatState.greyTable;
decltype(pixelFormatState.noiseTable)& noiseTable = pixelFormatState.noiseTable;
decltype(pixelFormatState.pixelComponents)& pixelComponents = pixelFormatState.pixelComponents;
decltype(pixelFormatState.pixelFormat)& pixelFormat = pixelFormatState.pixelFormat;
decltype(pixelFormatState.sineTable)& sineTable = pixelFormatState.sineTable;
decltype(pixelFormatState.stretchSupported)& stretchSupported = pixelFormatState.stretchSupported;
decltype(pixelFormatState.subtractTable)& subtractTable = pixelFormatState.subtractTable;

// Mask 0x07E0 gives shift 5, max 63 and shift5 6, so a 5-bit value lands in the top five of the
// six bits. A zero mask yields zeros; without the test the search would find no set bit and shift
// past the mask's width.
static void channel(uint32_t mask, uint16_t* shift, uint32_t* max, uint16_t* shift5) {
  uint16_t s = 0;
  if (mask != 0) {
    while (((mask >> s) & 1) == 0) s++;
  }
  *shift = s;
  *max = mask >> s;
  *shift5 = static_cast<uint16_t>(*max == 63 ? s + 1 : s);
}

void derivePixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  PixelFormat& f = pixelFormat;
  f.redMask = redMask;
  f.greenMask = greenMask;
  f.blueMask = blueMask;
  channel(redMask, &f.redShift, &f.redMax, &f.red5Shift);
  channel(greenMask, &f.greenShift, &f.greenMax, &f.green5Shift);
  channel(blueMask, &f.blueShift, &f.blueMax, &f.blue5Shift);
  // Each channel loses its top bit: 5-6-5 gives 0x7BEF. ANDed with a pixel shifted right by one,
  // it drops the bits that slid in from the channel above.
  f.halfMask = (f.redMax >> 1) << f.redShift | (f.greenMax >> 1) << f.greenShift |
               (f.blueMax >> 1) << f.blueShift;
  f.halfMask2 = f.halfMask << 16 | f.halfMask;
  f.whitePixel = f.redMax << f.redShift | f.greenMax << f.greenShift | f.blueMax << f.blueShift;
}

static uint16_t placed(int ch, int v) {
  const uint16_t shift[3] = {pixelFormat.red5Shift, pixelFormat.green5Shift,
                             pixelFormat.blue5Shift};
  return static_cast<uint16_t>(v << shift[ch]);
}

void buildEffectTables(int32_t desktopBits) {
  for (int i = 0; i < 450; i++) {
    sineTable[i] = static_cast<int32_t>(koMath::Sin(i * 2.0 * 3.141592653589793 / 360.0) * 360.0);
  }
  // At other depths rand() is not called and the remaining tables keep their contents.
  if (desktopBits != 16) return;

  const PixelFormat& f = pixelFormat;
  const int R = f.redMax == 63 ? 64 : 32, G = f.greenMax == 63 ? 64 : 32,
            B = f.blueMax == 63 ? 64 : 32;
  for (int i = 0; i < R; i++) {
    for (int j = 0; j < G; j++) {
      for (int k = 0; k < B; k++) {
        // The blue index is not shifted: blue sits at bit 0 in both 16-bit layouts.
        uint32_t index = (static_cast<uint32_t>(i) << f.redShift) +
                         (static_cast<uint32_t>(j) << f.greenShift) + static_cast<uint32_t>(k);
        // The masks arrive separately from desktopBits, so a wider layout is possible: a red shift
        // of 16 would index past the table from i = 1 on.
        if (index >= 65536) continue;
        pixelComponents[index][0] = static_cast<uint8_t>(R == 64 ? i >> 1 : i);
        pixelComponents[index][1] = static_cast<uint8_t>(G == 64 ? j >> 1 : j);
        pixelComponents[index][2] = static_cast<uint8_t>(B == 64 ? k >> 1 : k);
      }
    }
  }
  for (int ch = 0; ch < 3; ch++) {
    for (int a = 0; a < 32; a++) {
      for (int b = 0; b < 32; b++) {
        for (int c = 0; c < 32; c++) {
          // As a runs from 0 to 31, b fades out while c fades in: a 10, b 20, c 25 gives 10 + 4 =
          // 14. The two parts together cannot exceed 31, but the sum below can (10 + 25) and is
          // capped, or it would carry into the next channel.
          int fade = std::max(b - a, 0) + std::max(c + a - 31, 0);
          int add = std::min(std::max(b - a, 0) + c, 31);
          crossFadeTable[ch][a][b][c] = placed(ch, fade);
          fadeAddTable[ch][a][b][c] = placed(ch, add);
        }
      }
    }
    for (int b = 0; b < 32; b++) {
      for (int c = 0; c < 32; c++) subtractTable[ch][b][c] = placed(ch, std::max(b - c, 0));
    }
  }
  // The index is the sum of three 5-bit components, at most 93, which gives 31.
  for (int s = 0; s < 94; s++) greyTable[s] = static_cast<uint16_t>(s / 3);
  for (int i = 0; i < 10000; i++) noiseTable[i] = static_cast<uint8_t>(std::rand() % 3);
}

}  // namespace koDraw
