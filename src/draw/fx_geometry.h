// SPDX-License-Identifier: Zlib
// Geometric effect blits: mirrored copies, row effects on the fast blits (every n-th row,
// jitter, a rolling drum), a ripple projection, rotation with zoom and tiling over sineTable,
// a rotated floor, a smear towards a screen edge, and an inverted rectangle.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct GeometryState {
  // Advanced by RollBlit by frameTime x speed rows per call; shared by every caller.
  float rollPhase = 0.0f;
  bool operator==(const GeometryState&) const = default;
};
extern GeometryState geometryState;

// mode 0 none, 1 left-right, 2 top-bottom, 3 both; 1 when done, 0 when a lock failed.
int32_t FlipBlit(int32_t x, int32_t y, int32_t mode, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);
// Every n-th source row (n > 0), or rows at random gaps of 1 to -n (n < 0).
void LineBlit(int32_t x, int32_t y, int32_t n, int32_t object, int32_t left, int32_t top,
              int32_t right, int32_t bottom);
// Each source row shifted sideways at random by -amplitude to amplitude - 1.
void JitterBlit(int32_t x, int32_t y, int32_t amplitude, int32_t object, int32_t left,
                int32_t top, int32_t right, int32_t bottom);
// Source rows stretched along a cosine, turning by speed rows per second.
void RollBlit(int32_t x, int32_t y, int32_t direction, float speed, int32_t object, int32_t left,
              int32_t top, int32_t right, int32_t bottom);
// Point-sampled wave projection of the source.
int32_t RippleBlit(int32_t x, int32_t y, int32_t amplitude, int32_t frequency, int32_t step,
                   float scale, float shear, int32_t object, int32_t left, int32_t top,
                   int32_t right, int32_t bottom);
// The source turned by angle degrees (0 to 359) about the destination rectangle's centre.
int32_t RotateBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom, int32_t angle,
                   int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t RotateTileBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom,
                       int32_t angle, int32_t object, int32_t left, int32_t top, int32_t right,
                       int32_t bottom);
int32_t RotateZoomBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom,
                       int32_t angle, float zoom, int32_t object, int32_t left, int32_t top,
                       int32_t right, int32_t bottom);
int32_t RotateZoomTileBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom,
                           int32_t angle, float zoom, int32_t object, int32_t left, int32_t top,
                           int32_t right, int32_t bottom);
// Rotated and tiled with the zoom growing row by row and the colours scaled.
int32_t FloorBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom, int32_t angle,
                  float zoomX, float zoomStepX, float zoomY, float zoomStepY, float scaleR,
                  float scaleG, float scaleB, int32_t object, int32_t left, int32_t top,
                  int32_t right, int32_t bottom);
// The source up to column or row position, that line smeared towards a screen edge
// (direction 0 right, 1 left, 2 down, 3 up).
int32_t SmearBlit(int32_t x, int32_t y, int32_t direction, int32_t position, int32_t object,
                  int32_t left, int32_t top, int32_t right, int32_t bottom);
// Every bit of the back-buffer rectangle flipped; clipRect does not apply.
void InvertRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

}  // namespace koDraw
