// SPDX-License-Identifier: Zlib
// kodemo: a tour of the library for people choosing it. The arrow keys step through the
// labelled screens; every picture is drawn in code at set-up.
#include <cstdio>

#include "demo_pictures.h"
#include "demo_screens.h"
#include "ko/draw.h"
#include "ko/input.h"
#include "ko/system.h"

const char GameTitle[] = KO_CP932_ARRAY("ko ライブラリ デモ");

namespace {

koSystem::KeyState keyLeft = 0, keyRight = 0;
constexpr int32_t kVkLeft = 0x25, kVkRight = 0x27;

}  // namespace

void GameSetup() {
  koDraw::Screen(800, 600, 1);
  demo::MakePictures();
  koSystem::SetFrameRate(60);
  koSystem::currentScene = 1;
  demo::currentScreen = 0;
  demo::EnterScreen(demo::startScreen);
}

void GameFrame() {
  koSystem::frameTime = 1.0f / 60;
  koSystem::UpdateKeyState(kVkLeft, &keyLeft);
  koSystem::UpdateKeyState(kVkRight, &keyRight);
  if (keyRight == 1) demo::EnterScreen(demo::currentScreen + 1);
  if (keyLeft == 1) demo::EnterScreen(demo::currentScreen - 1);
  const demo::ScreenEntry& screen = demo::screens[demo::currentScreen];
  if (!screen.keepsPicture) {
    koDraw::Clear();
    koDraw::DrawSolid(0, 0, demo::pictures.backdrop, 0, 0, 800, 600);
  }
  screen.draw();
  char title[160];
  std::snprintf(title, sizeof title, "%d/%d  %s   (<- -> to step)", demo::currentScreen + 1,
                demo::screenCount, screen.title);
  koDraw::Print(8, 8, title);
  ++demo::screenFrame;
  koDraw::Present();
}
