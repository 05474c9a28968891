// SPDX-License-Identifier: Zlib
// Drawing into the back buffer and into image objects: the clip rectangle, the clipped fast
// blits, fills, the half-tone and the stretched blits.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

#include "platform/surface.h"

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct BlitState {
  // The drawing rectangle every fast blit clips against; right and bottom exclusive.
  plat::Rect clipRect = {0, 0, 0, 0};
  bool operator==(const BlitState&) const = default;
};
extern BlitState blitState;

void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom);

// Fast blits of an object's rectangle (left, top, right, bottom) to (x, y), clipped to clipRect.
void Draw(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
          int32_t bottom);
void DrawSolid(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
               int32_t bottom);
void DrawTo(int32_t destination, int32_t x, int32_t y, int32_t object, int32_t left,
            int32_t top, int32_t right, int32_t bottom);
void DrawSolidTo(int32_t destination, int32_t x, int32_t y, int32_t object, int32_t left,
                 int32_t top, int32_t right, int32_t bottom);
// Back-buffer rectangle into the object at (0, 0), unclipped and unkeyed.
void GrabScreen(int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Fills; each returns the platform result (0 on success).
int32_t Clear();
int32_t ClearObject(int32_t object);
int32_t FillBlack(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t FrameBlack(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t ClearWhite();
int32_t FillWhite(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t FillColor(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel);

// 50 % blend of a back-buffer rectangle (clamped to clipRect) with a pixel value; 0 when
// the back buffer cannot be locked.
int32_t HalfTone(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel);

// The source rectangle scaled to width x height at (x, y), keyed or solid.
void DrawStretch(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                 int32_t bottom, int32_t width, int32_t height);
void DrawStretchSolid(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                      int32_t right, int32_t bottom, int32_t width, int32_t height);

}  // namespace koDraw
