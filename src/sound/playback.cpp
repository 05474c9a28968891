// SPDX-License-Identifier: Zlib
// Playing, stopping and pausing sound objects on chosen or round-robin channels, shaping their
// volume, pan and frequency, and the echo that replays an object on its successive channels.
#include "sound/playback.h"

#include <cstdint>
#include <cstdlib>

#include "sound/device.h"
#include "sound/stream.h"
#include "system/shell.h"

namespace koSound {

namespace {

SoundObject* Object(int number) {
  if (!soundReady || number < 0 || number >= kSoundObjects) return nullptr;
  return &soundObjects[number];
}

// Takes 64-bit input so that sums such as a stored volume plus dB * 100 are limited before they
// are narrowed to int.
int Clamp(int64_t v, int64_t lo, int64_t hi) {
  return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

// Stored and applied together, so the object and its buffer always agree.
void PutFrequency(SoundObject& o, int c, int64_t v) {
  o.frequency[c] = plat::LimitFrequency(v);
  plat::AudioSetFrequency(o.buffers[c], o.frequency[c]);
}

// A channel of 0 or more plays that channel. Any negative one takes the round-robin channel, and
// only -2 also arms the echo, which is why EchoStep can replay with -3.
void Start(int number, int channel, int loop) {
  SoundObject* o = Object(number);
  if (!o || channel >= o->mixCount) return;
  int ch = channel;
  if (channel < 0) {
    // echoStep is -1 on an object that cannot echo, 0 when the echo is idle and 1 or more for the
    // repeat due next. Arming clears the shaping of all channels, since earlier repeats left them
    // faded and panned.
    if (channel == -2 && o->echoStep >= 0) {
      for (int c = 0; c < o->mixCount; ++c) {
        PutFrequency(*o, c, o->baseFrequency);
        o->pan[c] = 0;
        o->volume[c] = 0;
        plat::AudioSetPan(o->buffers[c], 0);
        plat::AudioSetVolume(o->buffers[c], 0);
      }
      o->echoStep = 1;
      o->echoTimer = 0;
      o->echoLooping = loop;
      o->echoPan = static_cast<float>(o->pan[o->nextChannel]);
      // rand() % 2 is 0 or 1, so the direction starts as -1 or 1.
      o->echoPanDir = std::rand() % 2 * 2 - 1;
    }
    ch = o->nextChannel;
    // With three channels the turn goes 0, 1, 2, 0. It moves on before playback, so nextChannel
    // names the channel of the following sound.
    o->nextChannel = (o->nextChannel + 1) % o->mixCount;
  }
  int ringLoop = loop;
  if (o->stream.dataSize) {
    // A stream's buffer is a ring: refilled from the start and always played round.
    ResetStream(number);
    ringLoop = 1;
  }
  plat::SoundBuffer b = o->buffers[ch];
  // Stopping and rewinding first makes a channel that is still sounding start again from its
  // beginning.
  plat::AudioStop(b);
  plat::AudioSetPosition(b, 0);
  plat::AudioPlay(b, ringLoop);
  // Keeps the caller's choice, not ringLoop: Streaming() reads it to decide whether a stream ends
  // once its data runs out.
  o->looping = loop;
}

// Applies `fn` to the channels a shaping selector names: one, the round-robin one (-2) or all.
template <typename Fn>
void Shape(int number, int channel, Fn fn) {
  SoundObject* o = Object(number);
  if (!o || channel >= o->mixCount) return;
  // nextChannel is read but not advanced, so shaping with -2 reaches the channel that the next
  // round-robin play will use.
  if (channel >= 0)
    fn(*o, channel);
  else if (channel == -2)
    fn(*o, o->nextChannel);
  else
    for (int c = 0; c < o->mixCount; ++c) fn(*o, c);
}

// Values are hundredths of a decibel: SetVolume with -20 stores -2000, and anything above 0 stores
// 0. Because the limited value is stored, a later ChangeVolume counts from the limit.
void PutVolume(SoundObject& o, int c, int64_t v) {
  o.volume[c] = Clamp(v, -10000, 0);
  plat::AudioSetVolume(o.buffers[c], o.volume[c]);
}
void PutPan(SoundObject& o, int c, int64_t v) {
  o.pan[c] = Clamp(v, -10000, 10000);
  plat::AudioSetPan(o.buffers[c], o.pan[c]);
}

}  // namespace

void Play(int number, int channel) { Start(number, channel, 0); }
void PlayLoop(int number, int channel) { Start(number, channel, 1); }

// Here every negative channel, -2 included, means all channels, unlike in Shape.
void Stop(int number, int channel) {
  SoundObject* o = Object(number);
  if (!o || channel >= o->mixCount) return;
  int first = channel < 0 ? 0 : channel, last = channel < 0 ? o->mixCount - 1 : channel;
  for (int c = first; c <= last; ++c) {
    plat::AudioStop(o->buffers[c]);
    plat::AudioSetPosition(o->buffers[c], 0);
  }
  // Stopping all channels also ends a running echo, or its next repeat would sound again. The -1
  // of an object without echo must stay, since 0 would let Start arm it.
  if (channel < 0 && o->echoStep != -1) o->echoStep = 0;
}

// A toggle, decided for each channel by its own playing status.
void Pause(int number, int channel) {
  SoundObject* o = Object(number);
  if (!o || channel >= o->mixCount) return;
  int first = channel < 0 ? 0 : channel, last = channel < 0 ? o->mixCount - 1 : channel;
  for (int c = first; c <= last; ++c) {
    plat::SoundBuffer b = o->buffers[c];
    uint32_t status = 0;
    plat::AudioGetStatus(b, &status);
    if (status & plat::DSBSTATUS_PLAYING) {
      plat::AudioGetPosition(b, &o->savedPosition[c]);
      plat::AudioStop(b);
    } else {
      plat::AudioSetPosition(b, o->savedPosition[c]);
      plat::AudioPlay(b, o->looping);
    }
  }
}

uint32_t GetPosition(int number) {
  SoundObject* o = Object(number);
  uint32_t pos = 0;
  if (o) plat::AudioGetPosition(o->buffers[0], &pos);
  return pos;
}

void SetVolume(int number, int dB, int channel) {
  Shape(number, channel, [&](SoundObject& o, int c) { PutVolume(o, c, dB * int64_t{100}); });
}
void ChangeVolume(int number, int dB, int channel) {
  Shape(number, channel,
        [&](SoundObject& o, int c) { PutVolume(o, c, o.volume[c] + dB * int64_t{100}); });
}
void ResetVolume(int number, int channel) {
  Shape(number, channel, [](SoundObject& o, int c) { PutVolume(o, c, 0); });
}
void SetPan(int number, int dB, int channel) {
  Shape(number, channel, [&](SoundObject& o, int c) { PutPan(o, c, dB * int64_t{100}); });
}
void ChangePan(int number, int dB, int channel) {
  Shape(number, channel,
        [&](SoundObject& o, int c) { PutPan(o, c, o.pan[c] + dB * int64_t{100}); });
}
void ResetPan(int number, int channel) {
  Shape(number, channel, [](SoundObject& o, int c) { PutPan(o, c, 0); });
}
void PanLeft(int number, int channel) {
  Shape(number, channel, [](SoundObject& o, int c) { PutPan(o, c, -10000); });
}
void PanRight(int number, int channel) {
  Shape(number, channel, [](SoundObject& o, int c) { PutPan(o, c, 10000); });
}
// The offset counts from the loaded rate, so repeated calls do not add up: with a base of 22050,
// 10 asks for 23050 each time. ChangeFrequency counts from the current rate instead.
void SetFrequency(int number, int hundredsHz, int channel) {
  Shape(number, channel, [&](SoundObject& o, int c) {
    PutFrequency(o, c, o.baseFrequency + hundredsHz * int64_t{100});
  });
}
void ChangeFrequency(int number, int hundredsHz, int channel) {
  Shape(number, channel, [&](SoundObject& o, int c) {
    PutFrequency(o, c, int64_t{o.frequency[c]} + hundredsHz * int64_t{100});
  });
}
void ResetFrequency(int number, int channel) {
  Shape(number, channel, [](SoundObject& o, int c) { PutFrequency(o, c, o.baseFrequency); });
}

// ---- echo -----------------------------------------------------------------------------

namespace {

// Each call adds one frame's time, so it has to be called every frame while the echo runs. With
// count 3 and fade 10 the repeats play at -10, -20 and -30 dB, then the step returns to 0.
void EchoStep(int number, int interval, int count, int fade, bool wander, int panSpeed) {
  SoundObject* o = Object(number);
  if (!o || o->echoStep < 1 || count < 1) return;
  o->echoTimer += koSystem::frameTime * 1000;
  if (o->echoTimer < interval) return;
  // The excess is dropped, so intervals stretch to whole frames: at 16 ms a frame, an interval of
  // 100 fires after 112.
  o->echoTimer = 0;
  if (wander) {
    o->echoPan += o->echoPanDir * koSystem::frameTime * 100 * panSpeed;
    if (o->echoPan < -30) {
      o->echoPan = -30;
      o->echoPanDir = -o->echoPanDir;
    }
    if (o->echoPan > 30) {
      o->echoPan = 30;
      o->echoPanDir = -o->echoPanDir;
    }
    SetPan(number, static_cast<int>(o->echoPan), -2);
  }
  // Volume and pan must be set before the play call, which advances nextChannel. Playing with -2
  // here would clear them and restart the echo at step 1.
  SetVolume(number, -o->echoStep * fade, -2);
  if (o->echoLooping)
    PlayLoop(number, -3);
  else
    Play(number, -3);
  if (++o->echoStep > count) o->echoStep = 0;
}

}  // namespace

void Echo(int number, int interval, int count, int fade) {
  EchoStep(number, interval, count, fade, false, 0);
}
void EchoWander(int number, int interval, int count, int fade, int panSpeed) {
  EchoStep(number, interval, count, fade, true, panSpeed);
}

}  // namespace koSound
