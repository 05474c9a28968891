// SPDX-License-Identifier: Zlib
// Screen set-up: the back buffer and primary surface, the four internal objects, the pixel
// format and tables, then the other library modules in their fixed order; the release at
// shutdown, the colour-depth check and the small depth queries.
#include "draw/screen.h"

#include <cstdio>
#include <cstring>

#include "draw/blit.h"
#include "draw/capture.h"
#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/present.h"
#include "draw/text.h"
#include "input/joystick.h"
#include "ko/cp932.h"
#include "platform/present.h"
#include "sound/device.h"
#include "sound/music.h"
#include "system/errors.h"
#include "system/options.h"
#include "system/shell.h"
#include "system/textenc.h"
#include "system/utils.h"
#include "system/winproc.h"

namespace koDraw {

// ---- state

ScreenState screenState;
// The names the public headers give its members.
decltype(screenState.backBufferDC)& backBufferDC = screenState.backBufferDC;
decltype(screenState.clipper)& clipper = screenState.clipper;
decltype(screenState.directDraw)& directDraw = screenState.directDraw;
decltype(screenState.fallbackDepth1)& fallbackDepth1 = screenState.fallbackDepth1;
decltype(screenState.fallbackDepth2)& fallbackDepth2 = screenState.fallbackDepth2;
decltype(screenState.hardwareDevice)& hardwareDevice = screenState.hardwareDevice;
decltype(screenState.presentSourceRect)& presentSourceRect = screenState.presentSourceRect;
decltype(screenState.requestedDepth)& requestedDepth = screenState.requestedDepth;
decltype(screenState.screenHeight)& screenHeight = screenState.screenHeight;
decltype(screenState.screenWidth)& screenWidth = screenState.screenWidth;

static constexpr auto& backDc = screenState.backDc;

static int32_t fail(const char* message) {
  return koSystem::ErrorBoxCp932("koDraw::Screen", message, 0);
}

// One internal object: screen-sized, keyed on black, recorded under its name.
static bool createInternal(int32_t object, int32_t w, int32_t h, uint32_t caps,
                           const char* name) {
  ImageObject& o = imageObjects[object];
  o.surface = plat::CreateSurface(w, h, caps);
  if (!o.surface) return false;
  applyColorKey(o.surface, 0);
  std::strcpy(o.name, name);
  o.fromPack = 0;
  o.placement = 2;
  o.colorKey = 0;
  o.width = static_cast<uint16_t>(w);
  o.height = static_cast<uint16_t>(h);
  return true;
}

// ---- set-up and release

int32_t Screen(int32_t width, int32_t height, int32_t mode) {
  // A set-up over a running one replaces the surfaces it made itself; user objects are
  // forgotten, as before, and stay their owner's to release.
  if (directDraw) {
    for (int32_t i = 0; i < kFirstUserObject; i++) {
      plat::ReleaseSurface(imageObjects[i].surface);
      imageObjects[i].surface = nullptr;
    }
    if (backBufferDC) CloseBackDC();
    if (textContextOn != kTextClosed) CloseTextContext();
    plat::ReleaseSurface(primarySurface);
    plat::ReleaseSurface(backBuffer);
  }
  directDraw = 0;
  primarySurface = nullptr;
  backBuffer = nullptr;
  clipper = 0;
  koSystem::errorRaised = 0;
  if (width == -1) {
    width = koSystem::windowWidth;
    height = koSystem::windowHeight;
  }
  screenWidth = width;
  screenHeight = height;
  SetClip(0, 0, width, height);

  // Our one device is the software renderer; it reports the 3D bits.
  directDraw = 1;
  hardwareDevice = 1;
  uint32_t memory = (mode == 1 || mode == 3) ? 0 : plat::DDSCAPS_SYSTEMMEMORY;

  if (koSystem::fullScreen) {
    bool ok = plat::SetDisplayMode(width, height, requestedDepth);
    if (!ok && fallbackDepth1 != 0) {
      requestedDepth = fallbackDepth1;
      ok = plat::SetDisplayMode(width, height, requestedDepth);
    }
    if (!ok && fallbackDepth2 != 0) {
      requestedDepth = fallbackDepth2;
      ok = plat::SetDisplayMode(width, height, requestedDepth);
    }
    if (!ok) return fail(KO_CP932("解像度が変更できません"));
  } else {
    requestedDepth = DesktopBits();
  }

  // A window's primary surface has no size of its own (full screen has checked the size with
  // the mode). Ours mirrors the screen, so a size no surface can have is left to the back
  // buffer to refuse.
  if (koSystem::fullScreen || plat::SurfaceSizeOk(width, height)) {
    primarySurface = plat::CreateSurface(width, height, memory | plat::DDSCAPS_PRIMARYSURFACE);
    if (!primarySurface) return fail(KO_CP932("表画面が生成できません"));
  }
  backBuffer = plat::CreateSurface(width, height, memory | plat::DDSCAPS_OFFSCREENPLAIN);
  if (!backBuffer) return fail(KO_CP932("裏画面が生成できません"));
  if (!koSystem::fullScreen) clipper = 1;

  if (mode == 3) memory = plat::DDSCAPS_SYSTEMMEMORY;
  const uint32_t caps = memory | plat::DDSCAPS_OFFSCREENPLAIN;
  const uint32_t sysCaps = plat::DDSCAPS_SYSTEMMEMORY | plat::DDSCAPS_OFFSCREENPLAIN;
  if (!createInternal(kBufferObject, width, height, caps, KO_CP932("内部用１"))) {
    return fail(KO_CP932("Bufferスプライトが生成できません"));
  }
  if (!createInternal(kScreenObject, width, height, caps, KO_CP932("内部用２"))) {
    return fail(KO_CP932("Screenスプライトが生成できません"));
  }
  if (!createInternal(kFontObject, width, height, sysCaps, KO_CP932("内部用３"))) {
    return fail(KO_CP932("Fontスプライトが生成できません"));
  }
  if (!createInternal(kFontBufferObject, width, height, sysCaps, KO_CP932("内部用４"))) {
    return fail(KO_CP932("Fontバッファスプライトが生成できません"));
  }

  stretchSupported = 1;
  uint32_t r, g, b;
  plat::LayoutMasks(backBuffer->layout, &r, &g, &b);
  derivePixelFormat(r, g, b);
  buildEffectTables(DesktopBits());

  for (int32_t i = kFirstUserObject; i < kImageObjectCount; i++) ResetSlot(i);
  scrollPanelImage = 0;
  scrollTileImage = 0;

  presentSourceRect = {0, 0, width, height};
  koSystem::presentRect = {koSystem::clientOriginX, koSystem::clientOriginY,
                           koSystem::clientOriginX + width, koSystem::clientOriginY + height};

  // Without a window (headless runs) frames stay in memory; that is not a failure.
  plat::PresentOpen(width, height);
  koSystem::captureWriter = WriteCapture;

  // The other modules, in their fixed order; none of their results is checked.
  koSound::StartUp();
  koSound::InitMidi();
  koSystem::ResetSystemState();
  InitFont();
  koSystem::InitJoystick();
  if (koSystem::cursorClipEnabled) koSystem::ClipCursorToScreen();
  return 1;
}

void Release() {
  if (directDraw) {
    for (int32_t i = 0; i < kImageObjectCount; i++) {
      if (imageObjects[i].surface) {
        plat::ReleaseSurface(imageObjects[i].surface);
        ResetSlot(i);
      }
    }
    if (!koSystem::fullScreen) clipper = 0;
    if (backBufferDC) CloseBackDC();
    plat::PresentClose();
    if (primarySurface) plat::ReleaseSurface(primarySurface);
    primarySurface = nullptr;
    if (backBuffer) plat::ReleaseSurface(backBuffer);
    backBuffer = nullptr;
    if (koSystem::fullScreen) plat::RestoreDisplayMode();
    directDraw = 0;
  }
  if (koSystem::fullScreen) plat::MinimizeForExit();
}

// ---- depth check and queries

int32_t CheckDepth(const char* settingsName) {
  settingsName = koSystem::NameIn(settingsName);
  static const char* const counts[4] = {"16", "256", "65536", KO_CP932("1670万")};
  int32_t cls = 0;
  if (requestedDepth == 8) cls = 1;
  else if (requestedDepth == 16) cls = 2;
  else if (requestedDepth == 24 || requestedDepth == 32) cls = 3;
  if (cls == 0) return 1;
  if (koSystem::fullScreen) return 1;
  if (DesktopBits() >= requestedDepth) return 1;

  char text[512];
  std::snprintf(text, sizeof text,
                KO_CP932("　ウィンドウ状態で実行しようとしていますが、"
                "画面が%s色以下に設定されています。\n"
                "正しく動作させるには、%s色以上に設定するか、"
                "フルスクリーンで実行させて下さい。"),
                counts[cls - 1], counts[cls]);
  koSystem::MessageBoxCp932("%s", text);
  if (settingsName[0] == 0) {
    koSystem::Shutdown();
    return 0;
  }
  bool star = std::strcmp(settingsName, "*") == 0;
  if (!koSystem::AskYesNoCp932("%s", star ? KO_CP932("フルスクリーンに切り換えますか？")
                                     : KO_CP932("フルスクリーンに設定し直しますか？"))) {
    koSystem::Shutdown();
    return 0;
  }
  if (!star) koSystem::WriteNumberCp932(settingsName, 1);
  koSystem::fullScreen = 1;
  return 1;
}

void SetDepth(int32_t depth, int32_t fallback1, int32_t fallback2) {
  requestedDepth = depth;
  fallbackDepth1 = fallback1;
  fallbackDepth2 = fallback2;
}

int32_t DesktopBits() { return plat::DisplayBits(); }

int32_t IsWindowed() { return koSystem::fullScreen == 0 ? 1 : 0; }

int32_t OpenBackDC() {
  if (!backBuffer || !plat::GetDC(backBuffer, &backDc)) return plat::DDERR_SURFACELOST;
  backBufferDC = 1;
  return 0;
}

// The release's own result, as WritePixel gives it: DD_OK, or the failure for no context.
int32_t CloseBackDC() {
  int32_t result = plat::ReleaseDC(&backDc);
  backBufferDC = 0;
  return result;
}

plat::Dc* BackDc() { return backBufferDC ? &backDc : nullptr; }

int32_t LockBackBuffer(uint16_t** memory, int32_t* pitch) {
  return backBuffer && plat::Lock(backBuffer, memory, pitch) == plat::DD_OK ? 1 : 0;
}

void UnlockBackBuffer() {
  if (backBuffer) plat::Unlock(backBuffer);
}

}  // namespace koDraw
