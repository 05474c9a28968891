// SPDX-License-Identifier: Zlib
// The game's window, screen and pictures, set up for the test the way the library's entry
// does before the main loop (headless: SDL's dummy drivers). Every test starts without them.
#pragma once

#include "game/game.h"
#include "platform/notices.h"
#include "platform/window.h"
#include "system/shell.h"
#include "system/winproc.h"

inline void StartGameScreen() {
  plat::SetNoticesToStderr(true);
  plat::SetWindowProc(koSystem::WindowProc);
  koSystem::InitState();
  koSystem::windowWidth = 800;
  koSystem::windowHeight = 600;
  koSystem::mainWindow = plat::CreateMainWindow(GameTitle, 800, 600, 0);
  plat::ShowMainWindow(1);
  GameSetup();
}
