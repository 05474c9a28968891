// The game's window, screen and pictures, set up once per test process the way the library's
// entry does before the main loop (headless: SDL's dummy drivers).
#pragma once

#include "game/game.h"
#include "platform/notices.h"
#include "platform/window.h"
#include "system/shell.h"
#include "system/winproc.h"

inline void StartGameScreen() {
  static bool started = false;
  if (started) return;
  started = true;
  plat::SetNoticesToStderr(true);
  plat::SetWindowProc(koSystem::WindowProc);
  koSystem::InitState();
  koSystem::windowWidth = 800;
  koSystem::windowHeight = 600;
  koSystem::mainWindow = plat::CreateMainWindow(GameTitle, 800, 600, 0);
  plat::ShowMainWindow(1);
  GameSetup();
}
