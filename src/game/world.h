// SPDX-License-Identifier: Zlib
// The world map: the 288 x 384 chip numbers read from map_data.txt, their pre-render into 16
// room-sized blocks, and the camera offset that places the blocks in the play field.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int32_t kMapRows = 288;
constexpr int32_t kMapColumns = 384;
constexpr int32_t kChipsPerSheetRow = 80;

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct WorldState {
  int32_t mapCells[kMapRows][kMapColumns] = {};
  int32_t worldLoaded = 0;
  float cameraX = 0, cameraY = 0;                  // world pixel shown at the play field's corner
  float cameraVelocityX = 0, cameraVelocityY = 0;  // px/s, only while a room change scrolls
  bool operator==(const WorldState&) const = default;
};
extern WorldState worldState;
inline constexpr auto& mapCells = worldState.mapCells;
inline constexpr auto& worldLoaded = worldState.worldLoaded;
inline constexpr auto& cameraX = worldState.cameraX;
inline constexpr auto& cameraY = worldState.cameraY;
inline constexpr auto& cameraVelocityX = worldState.cameraVelocityX;
inline constexpr auto& cameraVelocityY = worldState.cameraVelocityY;

// Reads whitespace-separated decimal numbers into mapCells, row by row, one "%d" read per
// cell: a cell whose read fails keeps the last number read (0 before any). A sign with no
// digit after it fails its own cell only; anything else unreadable, and the end of the file,
// fails every later cell. Numbers beyond the 32-bit range saturate. Returns how many numbers
// were read.
int32_t ReadMapCells(FILE* file);
// Source rectangle of chip n on the chip sheet (signed division and remainder).
void ChipSource(int32_t n, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);

// Once per run: reads "map_data.txt" from the working folder and pre-renders the blocks.
void LoadWorldMap();
void PrerenderWorld();
// Advances the camera by its velocity and draws the 16 blocks.
void DrawWorld();
