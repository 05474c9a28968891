// SPDX-License-Identifier: Zlib
// Streamed sound objects: a four-second ring refilled two seconds at a time from a sound-pack
// entry while it plays, looping from an offset or playing out into silence.
#pragma once
#include <cstdint>

#include "ko/sound.h"  // the public declarations; this header adds the internal ones

namespace koSound {

// Opens entry `name` of the pack in soundPackPath as a stream; object number or -1.
int LoadStream(const char* name, uint32_t loopOffset);
// The same with a CP932 name whatever the program's text encoding (the reload).
int LoadStreamCp932(const char* name, uint32_t loopOffset);
// Tops up every playing stream whose play cursor entered the last written part; 1, or 0
// without a device or after an error box.
int Streaming();
// Refills the ring from the start of the data; 1, or 0.
int ResetStream(int number);

}  // namespace koSound
