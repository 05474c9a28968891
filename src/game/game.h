// SPDX-License-Identifier: Zlib
// The game scene: the two entry points the library's main loop calls, the window title, the
// image object numbers every game object draws with, and the debug switch.
#pragma once
#include <cstdint>
#include <cstdio>

#include "ko/system.h"

// 1 shows the range circles and takes the follower sheets from the "damenzu1_" files.
extern int32_t debugView;

extern int32_t innerCircleImage, outerCircleImage, mapChipImage;
extern int32_t mapBlockImage[16];  // index column x 4 + row
extern int32_t frameOverlayImage, shotImage, shooterImage, sentryImage;
extern int32_t walkerAImage, walkerBImage, princessImage;
extern int32_t followerImage[3];
extern int32_t flightEffectImage;

// Game frames run so far; written into the state file.
extern int32_t gameFrameCount;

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
