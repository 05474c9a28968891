// SPDX-License-Identifier: Zlib
// --record: the key events a run's frames saw, written as a key script while the run goes,
// so that --keys with the same seed and frame count plays the run again.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace koSystem {

// Creates the file and writes its first line (the seed and the replay command); 0 with a
// message when it cannot be written.
int32_t StartRecording(const char* path, const char* program, uint32_t seed);
// Called as a key message reaches the window procedure: a push or release of a script key
// waits for the frame that sees it.
void RecordKeyMessage(uint32_t message, int32_t vk);
// Called just before game frame number `frame` runs: writes the waiting events with that
// frame and flushes them to the file.
void RecordFrameStart(int32_t frame);
// Writes the last line (the frames run) and closes the file; later calls do nothing. 0 with
// a message when the file could not be written whole.
int32_t StopRecording();
// The recorder's variables with their start values; ResetRecording makes a fresh one.
struct RecordState {
  int file = -1;
  std::string filePath;
  int64_t kept = 0;          // bytes of whole lines on disk
  bool regularFile = false;  // one that a cut write can be taken back from
  std::string waiting;      // "KEY down|up" entries, one per line, for the next frame
  int32_t framesSeen = 0;   // the last frame number written
  int writeError = 0;       // errno of the first failed write, 0 while all went well
  uint8_t keyDown[256] = {};
  bool operator==(const RecordState&) const = default;
};
extern RecordState recordState;
// Back to the process start (tests): an open recording closed without its last line.
void ResetRecording();
// The window procedure a recording run installs: records, then koSystem::WindowProc.
intptr_t RecordingWindowProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace koSystem
