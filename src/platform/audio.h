// SPDX-License-Identifier: Zlib
// Sound output in place of the sound card's secondary buffers: one SDL audio device opened
// once, and our own mixer of numbered buffers (8/16-bit PCM or float, mono or stereo, any rate)
// with volume, pan, frequency, positions and ring-buffer locks. The audio callback is the only
// second thread; every call here is made from the main thread and takes the mixer's lock.
#pragma once
#include <cstdint>

namespace plat {

// Results in the Windows convention (0 = DS_OK).
constexpr int32_t DS_OK = 0;
constexpr int32_t DSERR_INVALIDPARAM = static_cast<int32_t>(0x80070057u);
constexpr int32_t DSERR_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t DSERR_BADFORMAT = static_cast<int32_t>(0x88780064u);
constexpr int32_t DSERR_NODRIVER = static_cast<int32_t>(0x88780078u);

// Buffer flags as the sound module passes them.
constexpr uint32_t DSBCAPS_STATIC = 0x2;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

// Status bits.
constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;

// The rate and channel count the mixer renders at (the device's format).
constexpr int kMixRate = 48000;
constexpr int kMixChannels = 2;

// A buffer handle; 0 is none.
using SoundBuffer = int32_t;

// Before the first AudioOpen: 1 = open no device, the caller renders with AudioRender
// (tests drive the mixer by hand this way, deterministically).
void AudioSetManual(int manual);
// Opens the device the first time (later calls only report); 1 when the mixer runs.
int AudioOpen();
// 1 (the default) mixes with AVX2 where the processor has it, 0 with the SSE2 form only;
// both give the same samples bit for bit (tests run each).
void AudioUseWideVectors(int wide);
int AudioIsOpen();
// Back to the process start (tests): the device closed, every buffer freed, no source,
// focus on, manual mode off; the next AudioOpen opens again. Sources must be let go first.
void ResetAudio();
// For the reset test: whether the mixer's variables are at their start values.
bool AudioStateIsFresh();
// Mixes the next `frames` frames of interleaved stereo float into `out` (manual mode; the
// device callback uses the same path).
void AudioRender(float* out, int frames);

// The primary format `koSound::SelectFormat` asks for: 1 to 2 channels, 8 or 16 bits,
// 100 to 100000 Hz. Recorded (the device keeps its own format); 0 outside those ranges.
int AudioSetPrimaryFormat(int channels, uint32_t rate, int bits);
// Whether the program has the focus; buffers without DSBCAPS_GLOBALFOCUS are silent (but
// advance) while it has not. Fed by the sound module from the message pump.
void AudioSetFocus(int active);

// Creates a buffer of `bytes` bytes for the format record (WAVEFORMATEX layout, `formatSize`
// bytes). PCM 8/16, IEEE float 32, or the extensible layout with one of those; 1 or 2
// channels; at least one block. Its contents start as silence, stopped, at position 0.
int32_t AudioCreateBuffer(const void* format, uint32_t formatSize, uint32_t bytes, uint32_t flags,
                          SoundBuffer* out);
void AudioReleaseBuffer(SoundBuffer b);
// Locks `bytes` bytes at `offset` of the ring (wrapping in two parts); the caller writes the
// parts and hands the same pointers back to AudioUnlock, which makes them audible.
int32_t AudioLock(SoundBuffer b, uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1,
                  void** p2, uint32_t* n2);
int32_t AudioUnlock(SoundBuffer b, void* p1, uint32_t n1, void* p2, uint32_t n2);

int32_t AudioPlay(SoundBuffer b, int loop);
int32_t AudioStop(SoundBuffer b);
// Play position in bytes: the next source frame to mix times the block size.
int32_t AudioGetPosition(SoundBuffer b, uint32_t* position);
int32_t AudioSetPosition(SoundBuffer b, uint32_t position);
int32_t AudioGetStatus(SoundBuffer b, uint32_t* status);
// The one limit of a buffer's playback rate: what it is set to, changed or reset to, and
// what a fresh buffer starts at when its format's own rate lies outside.
constexpr uint32_t kMinFrequency = 100;
constexpr uint32_t kMaxFrequency = 100000;
inline uint32_t LimitFrequency(int64_t hz) {
  return static_cast<uint32_t>(hz < kMinFrequency ? kMinFrequency
                               : hz > kMaxFrequency ? kMaxFrequency : hz);
}

// Volume -10000..0 and pan -10000..10000 in hundredths of a decibel; frequency within the
// limit above, others refused (0 = the buffer's own rate, brought into the limit).
int32_t AudioSetVolume(SoundBuffer b, int32_t volume);
int32_t AudioSetPan(SoundBuffer b, int32_t pan);
int32_t AudioSetFrequency(SoundBuffer b, uint32_t hz);
int32_t AudioGetFrequency(SoundBuffer b, uint32_t* hz);

// A second sound source mixed after the buffers (the MIDI synthesiser): called inside the
// mixer with its lock held, adds `frames` stereo frames into `mix`.
void AudioSetSource(void (*render)(float* mix, int frames));
// The mixer's lock, for the layers that feed a source (their state is shared with it).
void AudioLockMixer();
void AudioUnlockMixer();

// The error beep: a short tone through the mixer, or "\a" on standard error without a device.
void AudioBeep();
// Plays a whole sound through a temporary device of its own and returns when it has
// finished; 1 when it played.
int AudioPlaySync(const void* format, uint32_t formatSize, const void* data, uint32_t bytes);

}  // namespace plat
