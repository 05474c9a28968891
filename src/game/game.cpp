// SPDX-License-Identifier: Zlib
// The game scene: set-up (screen, pictures, frame rate, scene) and the fixed order of one
// game frame, which is also the drawing order.
#include "game/game.h"

#include <cstring>
#include <memory>

#include "game/camera.h"
#include "game/enemies.h"
#include "game/followers.h"
#include "game/princess.h"
#include "game/shots.h"
#include "game/world.h"
#include "ko/draw.h"
#include "ko/system.h"

const char GameTitle[] = KO_CP932_ARRAY("ベルモコ！");

GameSetupState gameSetupState;
GameFrameState gameFrameState;

void LoadGameImages() {
  innerCircleImage = koDraw::LoadObject("BMP\\en.BMP", 2);
  outerCircleImage = koDraw::LoadObject("BMP\\en1.BMP", 2);
  mapChipImage = koDraw::LoadObject("BMP\\m_cp.bmp", 2);
  for (int32_t column = 0; column < 4; ++column) {
    for (int32_t row = 0; row < 4; ++row)
      mapBlockImage[column * 4 + row] = koDraw::CreateObject(768, 576, 2);
  }
  frameOverlayImage = koDraw::LoadObject("BMP\\waku.BMP", 2);
  shotImage = koDraw::LoadObject("bmp\\t_tama.bmp", 2);
  shooterImage = koDraw::LoadObject("bmp\\atya.bmp", 2);
  sentryImage = koDraw::LoadObject("bmp\\tate1.bmp", 2);
  // Everything before this point is keyed on black; from here on each picture is keyed on
  // the colour of its own top-left pixel.
  koDraw::SetKeyFromCorner();
  walkerAImage = koDraw::LoadObject("bmp\\enemy00_00.bmp", 2);
  walkerBImage = koDraw::LoadObject("bmp\\enemy00_01.bmp", 2);
  princessImage = koDraw::LoadObject("BMP\\princess.bmp", 2);
  if (debugView == 1) {
    followerImage[0] = koDraw::LoadObject("BMP\\damenzu1_00.bmp", 2);
    followerImage[1] = koDraw::LoadObject("BMP\\damenzu1_01.bmp", 2);
    followerImage[2] = koDraw::LoadObject("BMP\\damenzu1_02.bmp", 2);
  } else {
    followerImage[0] = koDraw::LoadObject("BMP\\damenzu_00.bmp", 2);
    followerImage[1] = koDraw::LoadObject("BMP\\damenzu_01.bmp", 2);
    followerImage[2] = koDraw::LoadObject("BMP\\damenzu_02.bmp", 2);
  }
  flightEffectImage = koDraw::LoadObject("BMP\\damenzu_ef00.bmp", 2);
}

void GameSetup() {
  koDraw::Screen(800, 600, 1);
  LoadGameImages();
  // The rate asked for is 75 while each frame advances the game by 1/60 s, so at full rate 75
  // frames carry 1.25 s of game time.
  koSystem::SetFrameRate(75);
  koSystem::currentScene = 1;
  koSystem::previousScene = 0;
  koSystem::stateWriter = WriteGameState;
}

// Also the drawing order: shooter, sentry, shots, then the walkers over them. Each respawn follows
// its enemy's update, so a new enemy is first drawn in the next frame.
void UpdateEnemiesAndShots() {
  UpdateShooter();
  RespawnEnemy(2);
  UpdateSentry();
  RespawnEnemy(4);
  UpdateShots();
  UpdateWalker(1);
  RespawnEnemy(1);
  UpdateWalker(3);
  RespawnEnemy(3);
}

void GameFrameSteps() {
  // Fixed step, whatever time really passed.
  koSystem::frameTime = 1.0f / 60;
  koDraw::Clear();
  UpdateRoomCamera();
  UpdateFollowers();
  koDraw::Printf(0, 0, "%s", KO_CP932("1～4の数字を押すと倒れる処理"));
  UpdateEnemiesAndShots();
  RunPrincess();
  koDraw::Draw(0, 0, frameOverlayImage, 0, 0, 800, 600);
}

void GameFrame() {
  GameFrameSteps();
  koDraw::Present();
  ++gameFrameCount;
}

// A state made afresh in place, as the library's test resets do (some are too large for a
// temporary on the stack).
template <class State>
static void Renew(State& state) {
  std::destroy_at(&state);
  std::construct_at(&state);
}

void ResetGameState() {
  Renew(worldState);
  Renew(princessState);
  Renew(cameraState);
  Renew(followersState);
  Renew(enemiesState);
  Renew(shotsState);
  Renew(gameFrameState);
}

void ResetGameModule() {
  ResetGameState();
  Renew(gameSetupState);
}
