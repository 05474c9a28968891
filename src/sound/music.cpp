// SPDX-License-Identifier: Zlib
// MIDI music: the MCI command strings for one piece under the alias midi, looping or played
// once and closed, restarted or closed again when its end is notified.
#include "sound/music.h"

#include <cstdio>
#include <cstring>

#include "platform/midi.h"
#include "system/textenc.h"
#include "system/utils.h"

namespace koSound {

MusicState musicState;
// The names the public headers give its members.
decltype(musicState.midiEnded)& midiEnded = musicState.midiEnded;
decltype(musicState.midiLoop)& midiLoop = musicState.midiLoop;
decltype(musicState.midiOpen)& midiOpen = musicState.midiOpen;

namespace {

uint32_t Send(const char* command) { return plat::mciSendString(command, nullptr, 0); }

}  // namespace

int InitMidi() {
  midiOpen = 0;
  midiEnded = 0;
  midiLoop = 1;
  return 1;
}

int PlayMidi(const char* fileName, int loop) {
  fileName = koSystem::NameIn(fileName);
  char open[260];
  int n = std::snprintf(open, sizeof open, "open \"%s%s\" type sequencer alias midi",
                        koSystem::GetExeFolderCp932(0), fileName);
  if (midiOpen) StopMidi();
  // A name that does not fit, or that would end the quoted path early, opens nothing: the
  // play below then fails as for a missing file.
  if (n > 0 && n < static_cast<int>(sizeof open) && !std::strchr(fileName, '"')) Send(open);
  Send("seek midi to start");
  int result = static_cast<int>(Send("play midi notify"));
  midiOpen = 1;
  midiEnded = 0;
  midiLoop = loop;
  return result;
}

void StopMidi() {
  if (!midiOpen) return;
  Send("stop midi");
  Send("close midi");
  midiOpen = 0;
}

int CloseMidi() {
  Send("stop midi");
  return static_cast<int>(Send("close midi"));
}

void EndMidiLoop() { midiLoop = 0; }

void MidiEnded() {
  if (midiLoop) {
    Send("seek midi to start");
    Send("play midi notify");
  } else {
    StopMidi();
  }
  midiEnded = 1;
}

void MidiNotify(uintptr_t wParam, intptr_t) {
  if (wParam != plat::MCI_NOTIFY_SUCCESSFUL || !midiOpen) return;
  char reply[32] = {};
  plat::mciSendString("status midi mode", reply, sizeof reply);
  if (reply[0] == 's' && reply[1] == 't') MidiEnded();
}

}  // namespace koSound
