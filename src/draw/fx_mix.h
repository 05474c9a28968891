// SPDX-License-Identifier: Zlib
// Colour-mixing software blits: a rectangle of an image object combined pixel by pixel with
// the back buffer beneath it. Source pixel 0 is transparent in every member. Each returns 1
// when finished (also when clipping leaves nothing) and 0 when a surface could not be locked.
#pragma once
#include <cstdint>

namespace koDraw {

// 50 % mix through the half-tone mask.
int32_t HalfBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                 int32_t bottom);
// a of the source, 1 - a of the back buffer, per native channel, truncated.
int32_t AlphaBlit(int32_t x, int32_t y, float a, int32_t object, int32_t left, int32_t top,
                  int32_t right, int32_t bottom);
int32_t AlphaBlitRGB(int32_t x, int32_t y, float aR, float aG, float aB, int32_t object,
                     int32_t left, int32_t top, int32_t right, int32_t bottom);
// Alphas growing one 1/32 notch every step positions past start, along rows (direction 0)
// or down the columns (any other direction).
int32_t AlphaGradientBlit(int32_t x, int32_t y, float aR, float aG, float aB, int32_t direction,
                          int32_t start, int32_t step, int32_t object, int32_t left, int32_t top,
                          int32_t right, int32_t bottom);
// Cross-fade through dark: level 31 shows the source, 0 the back buffer.
int32_t FadeBlit(int32_t x, int32_t y, int32_t level, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);
int32_t FadeBlitRGB(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t FadeGradientBlit(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                         int32_t direction, int32_t start, int32_t step, int32_t object,
                         int32_t left, int32_t top, int32_t right, int32_t bottom);
// Additive blend of 5-bit components, saturating at 31.
int32_t AddBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                int32_t bottom);
int32_t AddBlitLevel(int32_t x, int32_t y, float strength, int32_t object, int32_t left,
                     int32_t top, int32_t right, int32_t bottom);
// Every channel of the back buffer darkened by the source's red component.
int32_t SubtractBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                     int32_t right, int32_t bottom);
// The source darkened by 31 - level; the back buffer is not read.
int32_t DarkBlit(int32_t x, int32_t y, int32_t level, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);
int32_t DarkBlitRGB(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The source with only the flagged channels kept.
int32_t ChannelBlit(int32_t x, int32_t y, int32_t keepR, int32_t keepG, int32_t keepB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Native channels of the source scaled by f (0 to 1) and truncated.
int32_t ScaleColorBlit(int32_t x, int32_t y, float f, int32_t object, int32_t left, int32_t top,
                       int32_t right, int32_t bottom);
int32_t ScaleColorBlitRGB(int32_t x, int32_t y, float fR, float fG, float fB, int32_t object,
                          int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t GrayBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                 int32_t bottom);
// Source edge pixels averaged with the back buffer under their transparent neighbours.
int32_t SmoothEdgeBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                       int32_t right, int32_t bottom);
// n x n box blur of the source (transparent pixels count as black).
int32_t BlurBlit(int32_t x, int32_t y, int32_t n, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);
// The source is a map whose red component lifts the picture beneath it.
int32_t DisplaceBlit(int32_t x, int32_t y, float strength, int32_t object, int32_t left,
                     int32_t top, int32_t right, int32_t bottom);

}  // namespace koDraw
