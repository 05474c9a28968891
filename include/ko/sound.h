// SPDX-License-Identifier: Zlib
// koSound as programs use it: the device and its playback format, 70 numbered sound objects
// of up to 10 mix channels loaded from WAVE files or sound packs, playback, echo, streaming
// from a sound pack and MIDI music. Names are CP932 bytes relative to the program's folder.
#pragma once
#include <cstdint>

namespace koSound {

// ---- device and objects ------------------------------------------------------------------

constexpr int kSoundObjects = 70;
constexpr int kMaxMix = 10;

extern int& soundReady;
extern int& soundReloading;
extern int& reloadSlot;
extern char (&soundPackPath)[256];

// Creates the device (opened once for the whole run; 1 on success, 0 silently without one).
// koDraw::Screen runs the sound start-up itself.
int Init();
// Stops and frees every buffer and the device; slot descriptions stay for Restore.
void Release();
// Re-creates every used object from its file, pack or stream with its stored settings.
void Restore();
void ReleaseObject(int number);
void SetPackFile(const char* name);
int SelectFormat(int channels, int rate, int bits);
void PlaySystemSound(const char* fileName);
void Beep();

// ---- loading -----------------------------------------------------------------------------

// Loads `name` into the lowest empty slot with |mix| channels; mix >= 2 can echo. Object
// number, or -1 after an error box.
int LoadObject(const char* name, int mix);
// Appends every "*.WAV" of `folder` to the pack `packName` beside the executable; `fresh` != 0
// deletes the pack first. Returns 1.
int BuildPack(const char* packName, const char* folder, int fresh);
void AppendPackEntry(const char* packName, const char* relativeName);
// Loads entry `name` of the pack set by SetPackFile; object number or -1 after an error box.
int LoadPack(const char* name, int mix);

// ---- playback ----------------------------------------------------------------------------

// channel: 0..mixCount-1 one channel; negative = the round-robin channel (-2 also starts an
// echo on an object that can echo).
void Play(int number, int channel);
void PlayLoop(int number, int channel);
// Any negative channel means every channel (and ends an echo).
void Stop(int number, int channel);
void Pause(int number, int channel);
// Play position in bytes of channel 0.
uint32_t GetPosition(int number);
// Volume and pan in decibels, frequency in hundreds of Hz. For these, -2 selects the
// round-robin channel and other negative values every channel.
void SetVolume(int number, int dB, int channel);
void ChangeVolume(int number, int dB, int channel);
void ResetVolume(int number, int channel);
void SetPan(int number, int dB, int channel);
void ChangePan(int number, int dB, int channel);
void ResetPan(int number, int channel);
void PanLeft(int number, int channel);
void PanRight(int number, int channel);
void SetFrequency(int number, int hundredsHz, int channel);
void ChangeFrequency(int number, int hundredsHz, int channel);
void ResetFrequency(int number, int channel);
// Called once per frame while an echo runs: interval in ms, repeats, fade in dB per repeat.
void Echo(int number, int interval, int count, int fade);
void EchoWander(int number, int interval, int count, int fade, int panSpeed);

// ---- streaming ---------------------------------------------------------------------------

// Opens entry `name` of the pack set by SetPackFile as a stream; object number or -1.
int LoadStream(const char* name, uint32_t loopOffset);
// Once per frame: tops up every playing stream; 1, or 0 without a device or after an error box.
int Streaming();
// Refills the ring from the start of the data; 1, or 0.
int ResetStream(int number);

// ---- MIDI --------------------------------------------------------------------------------

extern int& midiOpen;
extern int& midiLoop;
extern int& midiEnded;

int InitMidi();
// The play command's result (0 on success).
int PlayMidi(const char* fileName, int loop);
void StopMidi();
int CloseMidi();
void EndMidiLoop();

}  // namespace koSound
