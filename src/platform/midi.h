// SPDX-License-Identifier: Zlib
// MIDI playback in place of the MCI sequencer: a synthesiser and MIDI file player rendered into
// the mixer, driven by a small interpreter of the MCI command strings the sound module sends.
// The end of a piece played with "notify" is posted to the window as MM_MCINOTIFY.
#pragma once
#include <cstdint>

#include "platform/messages.h"  // MM_MCINOTIFY and its MCI_NOTIFY_ values

namespace plat {

constexpr uint32_t MCIERR_UNRECOGNIZED_COMMAND = 261;
constexpr uint32_t MCIERR_HARDWARE = 262;
constexpr uint32_t MCIERR_INVALID_DEVICE_NAME = 263;
constexpr uint32_t MCIERR_FILE_NOT_FOUND = 275;
constexpr uint32_t MCIERR_DUPLICATE_ALIAS = 289;

// The soundfont to use instead of searching; set before the first open (nullptr = search:
// $KO_SOUNDFONT, then /usr/share/sounds/sf2).
void MidiSetSoundFont(const char* path);
// Runs one command string (CP932; paths with "\"); the reply, if any, goes into `reply`.
// 0 on success, else an MCIERR_ code.
uint32_t mciSendString(const char* command, char* reply, uint32_t replySize);
// Called from the message pump on the main thread: posts the notification of a piece that
// has ended. Registered with the pump when the first piece opens.
void MidiPump();
// Back to the process start (tests): the piece closed without a notification, the
// synthesiser and its soundfont freed, the soundfont setting cleared.
void ResetMidi();
// For the reset test: whether the synthesiser's variables are at their start values.
bool MidiStateIsFresh();

}  // namespace plat
