// SPDX-License-Identifier: Zlib
// MIDI music through the MCI command strings, one piece at a time under the alias midi,
// looping or played once and closed; the end arrives as the MCI notification.
#pragma once
#include <cstdint>

#include "ko/sound.h"  // the public declarations; this header adds the internal ones

namespace koSound {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct MusicState {
  int midiOpen = 0;
  int midiLoop = 1;
  int midiEnded = 0;
  bool operator==(const MusicState&) const = default;
};
extern MusicState musicState;

int InitMidi();
// The play command's MCI result (0 on success).
int PlayMidi(const char* fileName, int loop);
void StopMidi();
int CloseMidi();
void EndMidiLoop();
// Restarts or closes the piece that has ended; sets midiEnded.
void MidiEnded();
// The window procedure's MM_MCINOTIFY case: with MCI_NOTIFY_SUCCESSFUL, an open piece and a
// "status midi mode" reply beginning "st", runs MidiEnded.
void MidiNotify(uintptr_t wParam, intptr_t lParam);

}  // namespace koSound
