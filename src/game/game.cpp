// The game scene: set-up and frame. Until the scene itself lands, a black window at the
// game's rate.
#include "system/game_hooks.h"
#include "system/pacing.h"
#include "system/shell.h"

const char GameTitle[] = "ベルモコ！";

void GameSetup() {
  koSystem::SetFrameRate(75);
  koSystem::currentScene = 1;
  koSystem::previousScene = 0;
}

void GameFrame() {}
