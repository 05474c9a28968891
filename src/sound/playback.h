// SPDX-License-Identifier: Zlib
// Playing, stopping, pausing and shaping sound objects on chosen or rotating mix channels,
// and the echo that replays an object on its successive channels.
#pragma once
#include "ko/sound.h"  // the declarations are all public
