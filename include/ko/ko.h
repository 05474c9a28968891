// SPDX-License-Identifier: Zlib
// The whole public API of the ko library: koSystem, koDraw, koSound, input and the maths.
#pragma once

#include "ko/cp932.h"
#include "ko/draw.h"
#include "ko/input.h"
#include "ko/math.h"
#include "ko/messages.h"
#include "ko/sound.h"
#include "ko/system.h"
#include "ko/types.h"
