// SPDX-License-Identifier: Zlib
// The game scene: the two entry points the library's main loop calls, the window title, the
// image object numbers every game object draws with, and the debug switch.
#pragma once
#include <cstdint>
#include <cstdio>

#include "ko/system.h"

// The set-up's variables with their start values: the debug switch and the image numbers,
// which ResetGameState keeps (ResetGameModule makes a fresh one). The names below stand for
// its members.
struct GameSetupState {
  // 1 shows the range circles and takes the follower sheets from the "damenzu1_" files.
  int32_t debugView = 1;
  int32_t innerCircleImage = 0, outerCircleImage = 0, mapChipImage = 0;
  int32_t mapBlockImage[16] = {};  // index column x 4 + row
  int32_t frameOverlayImage = 0, shotImage = 0, shooterImage = 0, sentryImage = 0;
  int32_t walkerAImage = 0, walkerBImage = 0, princessImage = 0;
  int32_t followerImage[3] = {};
  int32_t flightEffectImage = 0;
  bool operator==(const GameSetupState&) const = default;
};
extern GameSetupState gameSetupState;
inline constexpr auto& debugView = gameSetupState.debugView;
inline constexpr auto& innerCircleImage = gameSetupState.innerCircleImage;
inline constexpr auto& outerCircleImage = gameSetupState.outerCircleImage;
inline constexpr auto& mapChipImage = gameSetupState.mapChipImage;
inline constexpr auto& mapBlockImage = gameSetupState.mapBlockImage;
inline constexpr auto& frameOverlayImage = gameSetupState.frameOverlayImage;
inline constexpr auto& shotImage = gameSetupState.shotImage;
inline constexpr auto& shooterImage = gameSetupState.shooterImage;
inline constexpr auto& sentryImage = gameSetupState.sentryImage;
inline constexpr auto& walkerAImage = gameSetupState.walkerAImage;
inline constexpr auto& walkerBImage = gameSetupState.walkerBImage;
inline constexpr auto& princessImage = gameSetupState.princessImage;
inline constexpr auto& followerImage = gameSetupState.followerImage;
inline constexpr auto& flightEffectImage = gameSetupState.flightEffectImage;

// The frame count with its start value (ResetGameState makes a fresh one).
struct GameFrameState {
  int32_t gameFrameCount = 0;  // game frames run so far; written into the state file
  bool operator==(const GameFrameState&) const = default;
};
extern GameFrameState gameFrameState;
inline constexpr auto& gameFrameCount = gameFrameState.gameFrameCount;

// Everything of a game frame before its present (the benchmark times the two apart).
void GameFrameSteps();
// The enemies and the shots of one frame, each enemy's update then its respawn timer.
void UpdateEnemiesAndShots();
// Loads every picture in the set-up's order (from GameSetup, after the screen exists).
void LoadGameImages();
// The game's state as one JSON object (the library calls it through its state hook).
void WriteGameState(FILE* file);
// Every game record back to its start value, for tests and benchmarks that run several games
// in one process; the image numbers are kept.
void ResetGameState();
// The game back to its process start: every record, the image numbers and the debug switch
// (tests that run one after another; the pictures themselves are the drawing module's).
void ResetGameModule();
