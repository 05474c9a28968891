// SPDX-License-Identifier: Zlib
// The drawing module's reset: what it holds is freed first, then each variable goes to the
// value it is defined with.
#include "draw/reset.h"

#include <cstring>

#include "draw/blit.h"
#include "draw/fps.h"
#include "draw/fx_curtain.h"
#include "draw/fx_filter.h"
#include "draw/fx_geometry.h"
#include "draw/fx_tunnel.h"
#include "draw/layout.h"
#include "draw/objects.h"
#include "draw/pack.h"
#include "draw/pixelformat.h"
#include "draw/present.h"
#include "draw/rowblits.h"
#include "draw/screen.h"
#include "draw/text.h"
#include "platform/present.h"
#include "platform/surface.h"

namespace koDraw {

static void freeScreen() {
  FreeFont();
  CloseBackDC();
  plat::PresentClose();
  // Every slot, whether or not a screen was set up: tests fill slots by hand too.
  for (ImageObject& o : imageObjects) {
    plat::ReleaseSurface(o.surface);
    o = ImageObject{};
  }
  if (primarySurface != backBuffer) plat::ReleaseSurface(primarySurface);
  plat::ReleaseSurface(backBuffer);
  primarySurface = backBuffer = nullptr;
}

static void resetScreenVariables() {
  directDraw = 0;
  clipper = 0;
  screenWidth = screenHeight = 0;
  requestedDepth = 16;
  fallbackDepth1 = fallbackDepth2 = 0;
  hardwareDevice = 0;
  presentSourceRect = {0, 0, 0, 0};
  backBufferDC = 0;
  keyColor = 0;
  keyFromCorner = 0;
  std::memset(packPath, 0, sizeof packPath);
  clipRect = {0, 0, 0, 0};
  pixelFormat = PixelFormat{};
  stretchSupported = 0;
  std::memset(sineTable, 0, sizeof sineTable);
  std::memset(pixelComponents, 0, sizeof pixelComponents);
  std::memset(crossFadeTable, 0, sizeof crossFadeTable);
  std::memset(fadeAddTable, 0, sizeof fadeAddTable);
  std::memset(subtractTable, 0, sizeof subtractTable);
  std::memset(greyTable, 0, sizeof greyTable);
  std::memset(noiseTable, 0, sizeof noiseTable);
}

static void resetPresentVariables() {
  transitionStep = transitionDirection = transitionType = transitionSteps = 0;
  wipeImage = 0;
  scrollViewActive = scrollViewKey = 0;
  scrollPanelImage = scrollTileImage = 0;
  scrollPanelHeight = 0;
  scrollPosition = 0;
  scrollTileOffsetX = scrollTileOffsetY = 0;
  fpsFrames = 0;
  fpsNextTime = 0;
  fps = fpsMax = 0;
  fpsMin = 999.9f;
  std::memset(fpsText, 0, sizeof fpsText);
}

static void resetTextVariables() {
  std::memset(fontList, 0, sizeof fontList);
  fontCount = 0;
  fontHeight = 0;
  textContextOn = kTextClosed;
  textDC = nullptr;
  textFont = previousFont = nullptr;
  textColor = textBackColor = 0;
  textBoxRect = {0, 0, 0, 0};
  measureRect = {0, 0, 0, 0};
  std::memset(textRects, 0, sizeof textRects);
  textRectCount = 0;
  revealCount = 0;
  revealTimer = 0;
  textAutoCopy = 1;
}

static void resetEffectVariables() {
  clipEffectState = 0;
  savedClipRect = {0, 0, 0, 0};
  curtainDirection = 0;
  curtainPattern = 1;
  curtainSpeed = 0.0f;
  curtainSize = 0;
  glowNoiseCursor = 0;
  riseNoiseCursor = riseFadeNoiseCursor = 0;
  noiseNoiseCursor = noiseRGBNoiseCursor = 0;
  riseRunCounter = riseFadeRunCounter = 0;
  rollPhase = 0.0f;
  std::memset(tunnelTable, 0, sizeof tunnelTable);
  tunnelWidth = tunnelHeight = 0;
  tunnelTexWidth = tunnelTexHeight = 0;
  wavePhase = 0;
  waveSign = 1;
  tileOffsetX = tileOffsetY = 0;
  scrollPhase = scrollRow = 0;
  bandPhase = bandRow = 0;
}

void ResetDrawModule() {
  freeScreen();
  resetScreenVariables();
  resetPresentVariables();
  resetTextVariables();
  resetEffectVariables();
}

}  // namespace koDraw
