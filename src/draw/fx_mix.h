// SPDX-License-Identifier: Zlib
// Colour-mixing software blits: a rectangle of an image object combined pixel by pixel with
// the back buffer beneath it. Source pixel 0 is transparent in every member. Each returns 1
// when finished (also when clipping leaves nothing) and 0 when a surface could not be locked.
#pragma once
#include "ko/draw.h"  // the declarations are all public
