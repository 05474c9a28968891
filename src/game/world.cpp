// SPDX-License-Identifier: Zlib
// The world map: reading map_data.txt, pre-rendering the 16 room blocks through the back
// buffer, and drawing them at the camera offset every frame.
#include "game/world.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "game/game.h"
#include "ko/draw.h"
#include "ko/system.h"

WorldState worldState;

// One "%d" conversion as the C library does it: white space, an optional sign, digits.
// Unlike the C library's, an out-of-range number saturates instead of being undefined.
enum class DecimalRead { kNumber, kLoneSign, kStuck };

// A sign without a digit after it is used up and fails this read only, as the library's
// one character of push-back allows; anything else that is no number stays where it is,
// so every later read fails there too.
static DecimalRead ReadDecimal(FILE* file, int32_t* value) {
  int c = std::fgetc(file);
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
    c = std::fgetc(file);
  bool negative = false;
  bool hasSign = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    hasSign = true;
    c = std::fgetc(file);
  }
  if (c < '0' || c > '9') {
    if (c == EOF) return DecimalRead::kStuck;
    std::ungetc(c, file);
    return hasSign ? DecimalRead::kLoneSign : DecimalRead::kStuck;
  }
  long long magnitude = 0;
  while (c >= '0' && c <= '9') {
    if (magnitude <= static_cast<long long>(INT_MAX) + 1) magnitude = magnitude * 10 + (c - '0');
    c = std::fgetc(file);
  }
  if (c != EOF) std::ungetc(c, file);
  long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue > INT_MAX) signedValue = INT_MAX;
  if (signedValue < INT_MIN) signedValue = INT_MIN;
  *value = static_cast<int32_t>(signedValue);
  return DecimalRead::kNumber;
}

int32_t ReadMapCells(FILE* file) {
  int32_t last = 0;
  int32_t count = 0;
  bool stuck = false;
  for (int32_t row = 0; row < kMapRows; ++row) {
    for (int32_t column = 0; column < kMapColumns; ++column) {
      // A cell that cannot be read keeps the last number read. Once the reading is stuck
      // every later read fails at the same place, so the rest of the map repeats it.
      if (!stuck) {
        DecimalRead r = ReadDecimal(file, &last);
        if (r == DecimalRead::kNumber) ++count;
        if (r == DecimalRead::kStuck) stuck = true;
      }
      mapCells[row][column] = last;
    }
  }
  return count;
}

void ChipSource(int32_t n, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  *left = 8 * (n % kChipsPerSheetRow);
  *top = 8 * (n / kChipsPerSheetRow);
  *right = *left + 8;
  *bottom = *top + 8;
}

// The map file, when it is a regular file: a FIFO, device or folder of that name is a map
// that does not open (never waited on).
static FILE* OpenMapFile() {
  int fd = open("map_data.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, O_RDONLY) != 0) {
    close(fd);
    return nullptr;
  }
  FILE* file = fdopen(fd, "r");
  if (!file) close(fd);
  return file;
}

void LoadWorldMap() {
  if (worldLoaded == 1) return;
  worldLoaded = 1;
  FILE* file = OpenMapFile();
  if (file) {
    ReadMapCells(file);
    std::fclose(file);
  }
  PrerenderWorld();
}

void PrerenderWorld() {
  for (int32_t c = 0; c < 4; ++c) {
    for (int32_t r = 0; r < 4; ++r) {
      koDraw::Clear();
      for (int32_t k = 0; k < 96; ++k) {
        for (int32_t l = 0; l < 72; ++l) {
          int32_t left, top, right, bottom;
          ChipSource(mapCells[72 * r + l][96 * c + k], &left, &top, &right, &bottom);
          // A chip number outside the sheet gives a rectangle the blit refuses.
          koDraw::Draw(8 * k, 8 * l, mapChipImage, left, top, right, bottom);
        }
      }
      koDraw::GrabScreen(mapBlockImage[c * 4 + r], 0, 0, 768, 576);
    }
  }
}

void DrawWorld() {
  float frameTime = koSystem::frameTime;
  cameraX += frameTime * cameraVelocityX;
  cameraY += frameTime * cameraVelocityY;
  for (int32_t c = 0; c < 4; ++c) {
    for (int32_t r = 0; r < 4; ++r) {
      int32_t x = static_cast<int32_t>(0 - cameraX) + 768 * c + 16;
      int32_t y = static_cast<int32_t>(0 - cameraY) + 576 * r + 12;
      koDraw::Draw(x, y, mapBlockImage[c * 4 + r], 0, 0, 768, 576);
    }
  }
}
