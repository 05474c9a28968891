// SPDX-License-Identifier: Zlib
// Playing, stopping, pausing and shaping sound objects on chosen or rotating mix channels,
// and the echo that replays an object on its successive channels.
#pragma once
#include <cstdint>

namespace koSound {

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

}  // namespace koSound
