// SPDX-License-Identifier: Zlib
// libFuzzer target of text output: any bytes as text (not zero-terminated) drawn on one
// line, measured and word-wrapped in a box, in the three decodings.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ko/cp932.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "platform/surface.h"

// fontconfig keeps its configuration for the life of the process; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::Surface* surface = plat::CreateSurface(160, 80, plat::DDSCAPS_SYSTEMMEMORY);
  static plat::Font* fonts[3] = {};
  static const uint8_t charSets[3] = {128, 0, 2};
  if (!fonts[0]) {
    for (int i = 0; i < 3; ++i) {
      plat::LogFont lf{};
      lf.height = 12;
      lf.charSet = charSets[i];
      lf.escapement = i == 2 ? 300 : 0;
      lf.underline = i == 1;
      strcpy(lf.faceName, i == 0 ? KO_CP932("標準ゴシック") : "DejaVu Sans");
      fonts[i] = plat::CreateFontIndirect(lf);
    }
  }
  if (size < 1) return 0;
  std::vector<char> text(data + 1, data + size);  // exactly sized: a read past it is caught
  const int32_t len = static_cast<int32_t>(text.size());
  plat::Dc dc;
  if (!plat::GetDC(surface, &dc)) return 0;
  plat::SelectFont(&dc, fonts[data[0] % 3]);
  dc.bkMode = (data[0] & 4) ? plat::BK_OPAQUE : plat::BK_TRANSPARENT;
  dc.textColor = 0xFFFFFF;
  plat::TextOut(&dc, (data[0] >> 3) - 16, 20, text.data(), len);
  plat::Size sz;
  plat::GetTextExtentPoint32(&dc, text.data(), len, &sz);
  plat::Rect box{4, 4, 4 + (data[0] & 0x3F), 76};
  plat::DrawText(&dc, text.data(), len, &box, plat::DT_NOPREFIX | plat::DT_WORDBREAK | (data[0] >> 6));
  plat::Rect calc = box;
  plat::DrawText(&dc, text.data(), len, &calc, plat::DT_NOPREFIX | plat::DT_WORDBREAK | plat::DT_CALCRECT);
  if (calc.right < box.right || calc.bottom < calc.top) __builtin_trap();
  plat::ReleaseDC(&dc);
  return 0;
}
