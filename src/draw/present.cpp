// SPDX-License-Identifier: Zlib
// Present: the running transition step and the scroll view are laid over the back buffer,
// which is then copied to the primary surface and shown in the window.
#include "draw/present.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "draw/blit.h"
#include "draw/objects.h"
#include "draw/screen.h"
#include "platform/present.h"
#include "system/pacing.h"
#include "system/shell.h"
#include "system/textenc.h"

namespace koDraw {

// ---- state

PresentState presentState;
// The names the public headers give its members.
decltype(presentState.scrollPanelHeight)& scrollPanelHeight = presentState.scrollPanelHeight;
decltype(presentState.scrollPanelImage)& scrollPanelImage = presentState.scrollPanelImage;
decltype(presentState.scrollPosition)& scrollPosition = presentState.scrollPosition;
decltype(presentState.scrollTileImage)& scrollTileImage = presentState.scrollTileImage;
decltype(presentState.scrollTileOffsetX)& scrollTileOffsetX = presentState.scrollTileOffsetX;
decltype(presentState.scrollTileOffsetY)& scrollTileOffsetY = presentState.scrollTileOffsetY;
decltype(presentState.scrollViewActive)& scrollViewActive = presentState.scrollViewActive;
decltype(presentState.scrollViewKey)& scrollViewKey = presentState.scrollViewKey;
decltype(presentState.transitionDirection)& transitionDirection = presentState.transitionDirection;
decltype(presentState.transitionStep)& transitionStep = presentState.transitionStep;
decltype(presentState.transitionSteps)& transitionSteps = presentState.transitionSteps;
decltype(presentState.transitionType)& transitionType = presentState.transitionType;
decltype(presentState.wipeImage)& wipeImage = presentState.wipeImage;

// ---- transitions

// Effects 2 to 12 divide by transitionSteps; with no positive divisor they draw nothing.
static void drawTransition(int32_t s) {
  const int32_t W = screenWidth, H = screenHeight, N = transitionSteps;
  const int32_t type = transitionType;
  // Ten by ten tiles of 64 x 48 cover 640 x 480, and all show the same cell of the strip: step 3
  // takes columns 128 to 191. Ten steps use up its 640 columns.
  if (type == 0) {
    for (int32_t c = 0; c < 10; c++) {
      for (int32_t r = 0; r < 10; r++) Draw(64 * c, 48 * r, wipeImage, 64 * (s - 1), 0, 64 * s, 48);
    }
    return;
  }
  // Step 1 copies nothing, since y % 1 is 0 on every row; step 3 leaves rows 0, 3, 6 and so on,
  // and step 10 leaves one row in ten. The step must not be 0 here, which Present checks before
  // calling.
  if (type == 1) {
    for (int32_t y = 0; y < H; y++) {
      if (y % s != 0) DrawSolid(0, y, kScreenObject, 0, y, W, y + 1);
    }
    return;
  }
  if (type < 2 || type > 12 || N <= 0) return;
  // Random sideways shift of effects 3 and 4: -(N - s + 1) .. (N - s).
  const int32_t spread = 2 * (N - s) + 2;
  // With N 10 and s 4 the spread is 14 and the shift runs from -7 to 6. Once s exceeds N the
  // spread is 0 or less, and effects 3 and 4 stop before this modulus is reached.
  auto shake = [&]() { return std::rand() % spread - (N - s + 1); };
  // Counts the units a sliding picture still has to travel: N at step 1, 1 at step N, 0 at step N
  // + 1. Since steps run to 10, N 9 brings the picture exactly home on the last one.
  const int32_t k = N - s + 1;
  switch (type) {
    case 2:
      // Bands start every N rows and are s + 1 rows deep: with N 10, step 4 covers rows 0 to 4, 10
      // to 14 and so on, and step 9 already covers everything.
      for (int32_t y = 0; y < H; y += N) DrawSolid(0, y, kScreenObject, 0, y, W, y + s + 1);
      break;
    case 3:
      if (spread <= 0) break;
      for (int32_t y = 0; y < H; y++) {
        // Each copied row draws its own shift, so the picture tears line by line; effect 4 draws
        // one shift for a whole band.
        if (y % s != 0) DrawSolid(shake(), y, kScreenObject, 0, y, W, y + 1);
      }
      break;
    case 4:
      if (spread <= 0) break;
      for (int32_t y = 0; y < H; y += N) DrawSolid(shake(), y, kScreenObject, 0, y, W, y + s + 1);
      break;
    // The division comes before the product, so every step moves by the same whole number of
    // pixels: H 480 and N 10 give 48 rows a step, starting a full screen away.
    case 5: DrawSolid(0, (-H / N) * k, kScreenObject, 0, 0, W, H); break;
    case 6: DrawSolid(0, (H / N) * k, kScreenObject, 0, 0, W, H); break;
    case 7: DrawSolid((-W / N) * k, 0, kScreenObject, 0, 0, W, H); break;
    case 8: DrawSolid((W / N) * k, 0, kScreenObject, 0, 0, W, H); break;
    case 9:
      DrawSolid(0, ((-H / 2) / N) * k, kScreenObject, 0, 0, W, H / 2);
      DrawSolid(0, H / 2 + ((H / 2) / N) * k, kScreenObject, 0, H / 2, W, H);
      break;
    case 10:
      DrawSolid(((-W / 2) / N) * k, 0, kScreenObject, 0, 0, W / 2, H);
      DrawSolid(W / 2 + ((W / 2) / N) * k, 0, kScreenObject, W / 2, 0, W, H);
      break;
    case 11: DrawSolid(0, 0, kScreenObject, 0, 0, (W / N) * s, H); break;
    // The picture stays in place and is uncovered from the right edge: with W 640 and N 10, step 1
    // starts at column 640 and copies nothing, step 4 starts at 448.
    case 12: {
      const int32_t x0 = (W / N) * k;
      DrawSolid(x0, 0, kScreenObject, x0, 0, W, H);
      break;
    }
  }
}

// Nothing is drawn here: the next ten calls of Present draw steps 1 to 10, reading the type,
// divisor and wipe image as they stand at that time.
void CloseTransition() {
  transitionStep = 1;
  transitionDirection = 1;
}

// Runs the same steps backwards, from 10 down to 1, so the cover recedes the way it came.
void OpenTransition() {
  transitionStep = 10;
  transitionDirection = -1;
}

int32_t LoadWipeImage(const char* name) {
  // Set before the load because new objects take the current key; it stays 0 for later loads too.
  SetKeyColor(0);
  wipeImage = LoadObjectCp932(koSystem::NameIn(name), 2);
  return wipeImage;
}

// ---- scroll view

void LoadScrollView(const char* panelName, const char* tileName, int32_t panelHeight) {
  panelName = koSystem::NameIn(panelName);
  tileName = koSystem::NameIn(tileName);
  SetKeyColor(0);
  // A repeated call reads the new pictures into the objects already held, so their numbers stay
  // the same and no further slots are taken.
  if (scrollPanelImage != 0) {
    SwapObjectCp932(panelName, scrollPanelImage, 2);
    SwapObjectCp932(tileName, scrollTileImage, 2);
  } else {
    scrollPanelImage = LoadObjectCp932(panelName, 2);
    scrollTileImage = LoadObjectCp932(tileName, 2);
  }
  scrollPosition = 0;
  scrollPanelHeight = panelHeight;
}

// Closing always works, but opening needs a panel height other than 0. The position is left alone,
// so a reopened view resumes where it was.
void ToggleScrollView() {
  if (scrollViewActive == 1) {
    scrollViewActive = 0;
  } else if (scrollPanelHeight != 0) {
    scrollViewActive = 1;
  }
}

static void drawScrollView() {
  const float dt = koSystem::frameTime;
  // Eleven tiles each way, one more than 640 x 480 needs, keep the right and bottom edges covered
  // while the offsets drift towards -64 and -48.
  for (int32_t i = 0; i <= 10; i++) {
    for (int32_t j = 0; j <= 10; j++) {
      Draw(64 * i + static_cast<int32_t>(scrollTileOffsetX),
           48 * j + static_cast<int32_t>(scrollTileOffsetY), scrollTileImage, 0, 0, 64, 48);
    }
  }
  scrollTileOffsetX -= dt * 10;
  scrollTileOffsetY -= dt * 10;
  // The pattern repeats every 64 columns and 48 rows, so adding one tile back is not visible:
  // -64.5 becomes -0.5.
  if (scrollTileOffsetX <= -64) scrollTileOffsetX += 64;
  if (scrollTileOffsetY <= -48) scrollTileOffsetY += 48;

  // 64 bits: a clip or panel height at the ends of the int range only moves the panel off
  // its picture, and the position stays a number the blit can take.
  auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  const int64_t clipW = int64_t(clipRect.right) - clipRect.left, clipH = int64_t(clipRect.bottom) - clipRect.top;
  // Converting a float outside the int range is undefined, so such positions take the nearest end
  // by hand; a NaN fails both comparisons and ends at INT32_MIN.
  const int32_t p = scrollPosition > -2147483648.0f && scrollPosition < 2147483648.0f
                        ? static_cast<int32_t>(scrollPosition)
                        : (scrollPosition > 0 ? INT32_MAX : INT32_MIN);
  Draw(clipRect.left, clipRect.top, scrollPanelImage, 0, p, held(clipW), held(p + clipH));

  // Key codes 38 and 40 (up and down) scroll slowly, 37 and 39 (left and right) three times as
  // fast. Scaling by the frame time keeps the speed independent of the frame rate.
  switch (scrollViewKey) {
    case 38: scrollPosition -= dt * 100; break;
    case 37: scrollPosition -= dt * 300; break;
    case 40: scrollPosition += dt * 100; break;
    case 39: scrollPosition += dt * 300; break;
  }
  if (scrollPosition < 0) scrollPosition = 0;
  // A panel of 1200 rows in a clip of 480 stops at 720, where its last row meets the clip's
  // bottom. The panel was drawn above, so the new position shows at the next present.
  const int64_t lowest = int64_t(scrollPanelHeight) - clipH;
  if (scrollPosition > lowest) scrollPosition = static_cast<float>(lowest);
}

// ---- present

void Present() {
  if (transitionStep != 0) {
    const int32_t s = transitionStep;
    drawTransition(s);
    transitionStep = s + transitionDirection;
    // The direction stays set until the last step has been drawn, then both return to 0 together.
    // A nonzero step with direction 0 meets neither test and is drawn again at every present.
    if ((transitionDirection == -1 && transitionStep < 1) ||
        (transitionDirection == 1 && transitionStep > 10)) {
      transitionStep = 0;
      transitionDirection = 0;
    }
  }
  if (scrollViewActive == 1) drawScrollView();
  // Checked only now, so the transition and the scroll view advance even when there is nothing to
  // show them on.
  if (!primarySurface || !backBuffer) return;
  // The window shows the whole primary surface, so the copy lands at its origin; the
  // window's place on the desktop (presentRect) is the window system's business here.
  if (plat::BltFast(primarySurface, 0, 0, backBuffer, presentSourceRect, false) ==
      plat::DDERR_SURFACELOST) {
    // This frame is given up after the rebuild, though its transition step has been counted. Any
    // other result of the copy still goes on to PresentFrame.
    RestoreSurfaces();
    return;
  }
  plat::PresentFrame(primarySurface, vblankWaitEnabled == 1);
}

}  // namespace koDraw
