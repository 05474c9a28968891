// SPDX-License-Identifier: Zlib
// The mixer rendered by hand: volume and pan laws, resampling, positions, formats and locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio.h"

namespace {

using namespace plat;

// A wave format record as raw bytes, with the size handed to AudioCreateBuffer: 18 for the plain
// record, 40 for the extensible one. Bytes that are not set stay zero.
struct Fmt {
  uint8_t b[40] = {};
  uint32_t size = 18;
};

// Writes the little-endian fields at their fixed offsets. Block align and bytes per second are
// derived: 2 channels of 16 bits give 4 bytes a block, and at 22050 Hz 88200 bytes a second.
Fmt Format(int tag, int channels, uint32_t rate, int bits) {
  Fmt f;
  int align = channels * bits / 8;
  uint32_t avg = rate * align;
  uint8_t* p = f.b;
  p[0] = tag & 0xFF; p[1] = tag >> 8; p[2] = channels;
  std::memcpy(p + 4, &rate, 4);
  std::memcpy(p + 8, &avg, 4);
  p[12] = align; p[14] = bits;
  return f;
}

// Extends the plain record by 22 bytes, from 18 to 40. The real sample format moves to subTag at
// byte 24, and the tail fills bytes 26 to 39 to complete the subformat GUID. The speaker mask is
// front centre for mono, front left and right otherwise.
Fmt Extensible(int subTag, int channels, uint32_t rate, int bits) {
  Fmt f = Format(0xFFFE, channels, rate, bits);
  static const uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  f.b[16] = 22;
  f.b[18] = bits;
  f.b[20] = channels == 1 ? 4 : 3;
  f.b[24] = subTag;
  std::memcpy(f.b + 26, tail, 14);
  f.size = 40;
  return f;
}

// Drives the mixer in manual mode, so that time passes by the frames a test renders and positions
// can be checked exactly.
class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSetManual(1);
    ASSERT_EQ(AudioOpen(), 1);
  }
  // Runs even when an ASSERT leaves a test early. Focus and vector width are global settings that
  // some tests change, so both are put back for the next one.
  void TearDown() override {
    for (SoundBuffer b : made) AudioReleaseBuffer(b);
    AudioSetFocus(1);
    AudioUseWideVectors(1);
  }
  // A 16-bit buffer holding `samples` (interleaved when stereo).
  SoundBuffer Make16(const std::vector<int16_t>& samples, int channels, uint32_t rate,
                     uint32_t flags = 0) {
    Fmt f = Format(1, channels, rate, 16);
    SoundBuffer b = 0;
    EXPECT_EQ(AudioCreateBuffer(f.b, f.size, samples.size() * 2, flags, &b), DS_OK);
    Write(b, 0, samples.data(), samples.size() * 2);
    made.push_back(b);
    return b;
  }
  // The lock may hand back two parts when the range runs over the end of the ring; the second
  // continues the source after the first n1 bytes. p2 is null when there is no wrap.
  static void Write(SoundBuffer b, uint32_t at, const void* src, uint32_t n) {
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_EQ(AudioLock(b, at, n, &p1, &n1, &p2, &n2), DS_OK);
    std::memcpy(p1, src, n1);
    if (p2) std::memcpy(p2, static_cast<const uint8_t*>(src) + n1, n2);
    ASSERT_EQ(AudioUnlock(b, p1, n1, p2, n2), DS_OK);
  }
  // Frame i has its left sample at 2 * i and its right one at 2 * i + 1.
  static std::vector<float> Render(int frames) {
    std::vector<float> out(2 * frames);
    AudioRender(out.data(), frames);
    return out;
  }
  std::vector<SoundBuffer> made;
};

TEST_F(Mixer, VolumeAndPanLaws) {
  // 16384 of 32768 is 0.5 before any gain. Volume and pan are in hundredths of a decibel, so -600
  // scales by 10^(-600/2000), about 0.501. A positive pan lowers the left side, a negative one the
  // right, on top of the volume: -200 with pan -400 puts the right side at -600. The value -10000
  // is full silence, not a tiny gain.
  SoundBuffer b = Make16(std::vector<int16_t>(480, 16384), 1, kMixRate);
  struct Case { int volume, pan; double left, right; } cases[] = {
      {0, 0, 0.5, 0.5},
      {-600, 0, 0.5 * std::pow(10.0, -0.3), 0.5 * std::pow(10.0, -0.3)},
      {-10000, 0, 0, 0},
      {0, -10000, 0.5, 0},
      {0, 10000, 0, 0.5},
      {0, 1000, 0.5 * std::pow(10.0, -0.5), 0.5},
      {-200, -400, 0.5 * std::pow(10.0, -0.1), 0.5 * std::pow(10.0, -0.3)},
  };
  for (const Case& c : cases) {
    AudioSetVolume(b, c.volume);
    AudioSetPan(b, c.pan);
    AudioSetPosition(b, 0);
    AudioPlay(b, 0);
    std::vector<float> out = Render(10);
    AudioStop(b);
    // Indexes 10 and 11 are the two sides of frame 5; the samples are constant, so any rendered
    // frame would do.
    EXPECT_NEAR(out[10], c.left, 1e-6) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[11], c.right, 1e-6) << c.volume << " " << c.pan;
  }
  EXPECT_EQ(AudioSetVolume(b, 1), DSERR_INVALIDPARAM);
  EXPECT_EQ(AudioSetPan(b, -10001), DSERR_INVALIDPARAM);
}

TEST_F(Mixer, DoubleFrequencyPlaysInHalfTheTimeWithPositions) {
  SoundBuffer b = Make16(std::vector<int16_t>(4800, 1000), 1, kMixRate);
  uint32_t st, pos;
  AudioPlay(b, 0);
  Render(1000);
  AudioGetPosition(b, &pos);
  EXPECT_EQ(pos, 2000u);  // 1000 frames of 2 bytes
  AudioSetFrequency(b, 2 * kMixRate);
  Render(1899);  // 1000 + 2 x 1899 = 4798 frames consumed
  AudioGetStatus(b, &st);
  EXPECT_EQ(st, DSBSTATUS_PLAYING);
  // This step takes the position from 4798 to 4800, the exact end. The voice must report itself
  // stopped at once, without a further render to notice it.
  Render(1);
  AudioGetStatus(b, &st);
  EXPECT_EQ(st, 0u);
  std::vector<float> out = Render(4);
  EXPECT_EQ(out[0], 0.0f);  // stopped: nothing more
  // Playing again after the end starts over.
  AudioPlay(b, 1);
  AudioGetStatus(b, &st);
  EXPECT_EQ(st, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  Render(2500);  // 5000 frames at double rate: wrapped to 200
  AudioGetPosition(b, &pos);
  EXPECT_EQ(pos, 400u);
}

TEST_F(Mixer, LinearInterpolationAtHalfRate) {
  SoundBuffer b = Make16({0, 8192, 16384, 0}, 1, kMixRate / 2);
  AudioPlay(b, 0);
  std::vector<float> out = Render(8);
  // The samples are 0, 0.25, 0.5 and 0, and each output frame advances half a source frame, so
  // every second value is a midpoint. The last lies beyond the final frame, where a one-shot voice
  // holds that frame instead of blending with the first.
  const float want[] = {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.25f, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[2 * i], want[i]) << i;
  uint32_t st;
  AudioGetStatus(b, &st);
  EXPECT_EQ(st, 0u);
  // Stereo takes the paired path; the right side carries the negated ramp.
  SoundBuffer s = Make16({0, 0, 8192, -8192, 16384, -16384, 0, 0}, 2, kMixRate / 2);
  AudioPlay(s, 0);
  out = Render(8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], want[i]) << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], -want[i]) << i;
  }
}

// The mixing rule written plainly, frame by frame: each voice in slot order adds
// (a + (b - a) * t) * gain per side, a and b the frames around its 32.32 position (after
// the last frame: the first one when looping, else the last again), t the position's
// fraction to 23 bits; the sum is clamped to [-1, 1].
struct LiteralVoice {
  // A voice of the reference model, with samples already scaled to floats. Volume and pan are in
  // hundredths of a decibel, and the upper 32 bits of pos count whole frames.
  std::vector<float> frames;  // interleaved as the buffer holds them
  int channels;
  uint32_t hz;
  bool loop;
  int32_t volume, pan;
  uint64_t pos = 0;
  bool playing = true;
};

// The power is taken in double and rounded to float once. Another order of rounding could change
// the last bit, which the comparison would catch.
float LiteralGain(int32_t hundredths) {
  return hundredths <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// Advances the voices in place, so a second call would go on where the first ended. The order of
// voices matters, because float sums depend on it.
std::vector<float> LiteralMix(std::vector<LiteralVoice>& voices, int count) {
  std::vector<float> out(2 * count, 0.0f);
  for (int i = 0; i < count; ++i) {
    for (LiteralVoice& v : voices) {
      const uint64_t n = v.frames.size() / v.channels, end = n << 32;
      if (!v.playing) continue;
      if (v.pos >= end) {
        if (!v.loop) {
          v.playing = false;
          continue;
        }
        // The remainder keeps the fraction and any overshoot, so a loop does not drift: with 3
        // frames, position 3.5 becomes 0.5.
        v.pos %= end;
      }
      const uint64_t at = v.pos >> 32;
      const uint64_t next = at + 1 < n ? at + 1 : (v.loop ? 0 : at);
      // A float holds 23 bits of fraction exactly, so the low 9 are dropped. Half a frame is
      // 0x80000000, which shifts to 4194304 and divides by 2^23 to 0.5.
      const float t = static_cast<float>(static_cast<uint32_t>(v.pos) >> 9) / 8388608.0f;
      const float g = LiteralGain(v.volume);
      // Two rounded gains are multiplied rather than one taken from the summed decibels, which
      // might round differently.
      const float gl = v.pan > 0 ? g * LiteralGain(-v.pan) : g;
      const float gr = v.pan < 0 ? g * LiteralGain(v.pan) : g;
      for (int side = 0; side < 2; ++side) {
        const int c = v.channels == 1 ? 0 : side;
        const float a = v.frames[at * v.channels + c], b = v.frames[next * v.channels + c];
        out[2 * i + side] += (a + (b - a) * t) * (side == 0 ? gl : gr);
      }
      // Widened to 64 bits before the shift, or the rate would be lost. The division truncates:
      // twice the mixer's rate steps by exactly 2 << 32, half of it by 1 << 31.
      v.pos += (static_cast<uint64_t>(v.hz) << 32) / kMixRate;
    }
    // Clamped after all voices are added; clamping after each one would change the result when a
    // later voice has the opposite sign.
    for (int side = 0; side < 2; ++side)
      out[2 * i + side] = std::clamp(out[2 * i + side], -1.0f, 1.0f);
  }
  return out;
}

// Random voices of every shape (mono and stereo, one-shot and looping, rates from a fifth to
// twice the mixer's, volumes and pans) rendered by the mixer in both vector forms, against
// the rule written plainly, sample for sample.
TEST_F(Mixer, MixMatchesTheLiteralRule) {
  for (int wide : {0, 1}) {
    SCOPED_TRACE(wide ? "wide vectors" : "sse2");
    AudioUseWideVectors(wide);
    // The seed starts again in each pass, so both vector forms mix the same voices.
    uint32_t seed = 5;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<LiteralVoice> model;
    std::vector<SoundBuffer> buffers;
    for (int i = 0; i < 12; ++i) {
      LiteralVoice v;
      v.channels = 1 + i % 2;
      const uint32_t frames = 3 + next() % 2500;
      std::vector<int16_t> pcm(frames * v.channels);
      // The upper 16 bits, taken as signed and cut to a quarter of full scale, leave room for
      // several voices before the clamp.
      for (int16_t& x : pcm) x = static_cast<int16_t>(next() >> 16) / 4;
      for (int16_t x : pcm) v.frames.push_back(x * (1.0f / 32768));
      // The rate given at creation is replaced by v.hz below, so the model needs to know just the
      // latter.
      const uint32_t rate = 8000 + next() % 40000;
      v.hz = 9600 + next() % 86400;
      // Voices 0, 3, 6 and 9 play once. As odd ones are stereo, both channel counts occur with and
      // without looping.
      v.loop = i % 3 != 0;
      v.volume = -static_cast<int32_t>(next() % 3000);
      v.pan = static_cast<int32_t>(next() % 4001) - 2000;
      SoundBuffer b = Make16(pcm, v.channels, rate);
      AudioSetFrequency(b, v.hz);
      AudioSetVolume(b, v.volume);
      AudioSetPan(b, v.pan);
      AudioPlay(b, v.loop);
      model.push_back(std::move(v));
      buffers.push_back(b);
    }
    const std::vector<float> want = LiteralMix(model, 5000);
    const std::vector<float> got = Render(5000);
    // Bytes are compared, with no tolerance, so even 0 and -0 differ. Going float by float lets a
    // failure name its sample.
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof(float)), 0)
          << "sample " << i << ": " << got[i] << " against " << want[i];
    // The buffers live until TearDown, and the looping ones would otherwise sound on into the
    // second pass.
    for (SoundBuffer b : buffers) AudioStop(b);
  }
}

TEST_F(Mixer, SampleFormats) {
  // Every accepted layout gives the same half-scale left sample and quarter-scale right one.
  struct Case { Fmt fmt; std::vector<uint8_t> frame; } cases[] = {
      {Format(1, 2, kMixRate, 8), {192, 160}},
      {Format(1, 2, kMixRate, 16), {0x00, 0x40, 0x00, 0x20}},
      {Format(3, 2, kMixRate, 32), {0, 0, 0, 0x3F, 0, 0, 0x80, 0x3E}},
      {Extensible(1, 2, kMixRate, 16), {0x00, 0x40, 0x00, 0x20}},
      {Extensible(3, 2, kMixRate, 32), {0, 0, 0, 0x3F, 0, 0, 0x80, 0x3E}},
  };
  for (const Case& c : cases) {
    SoundBuffer b = 0;
    ASSERT_EQ(AudioCreateBuffer(c.fmt.b, c.fmt.size, c.frame.size() * 4, 0, &b), DS_OK);
    made.push_back(b);
    std::vector<uint8_t> data;
    for (int i = 0; i < 4; ++i) data.insert(data.end(), c.frame.begin(), c.frame.end());
    Write(b, 0, data.data(), data.size());
    AudioPlay(b, 0);
    std::vector<float> out = Render(2);
    // Two of the four frames are still unplayed and would add to the next format's output.
    AudioStop(b);
    // In 8 bits silence is 128, so 192 gives 64/128 = 0.5 and 160 gives 32/128 = 0.25. In 16 bits
    // 0x4000 and 0x2000 over 32768 give the same.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
  }
  Fmt refused[] = {Format(2, 1, 22050, 4), Format(1, 3, 22050, 16), Format(1, 1, 22050, 24),
                   Format(3, 1, 22050, 64), Extensible(2, 1, 22050, 16)};
  for (const Fmt& f : refused) {
    // Starts out nonzero to show that a refused call clears the handle.
    SoundBuffer b = 7;
    EXPECT_EQ(AudioCreateBuffer(f.b, f.size, 4096, 0, &b), DSERR_BADFORMAT);
    EXPECT_EQ(b, 0);
  }
  Fmt bad = Format(1, 2, 22050, 16);
  bad.b[12] = 2;  // block align that does not match the channels
  SoundBuffer b = 0;
  EXPECT_EQ(AudioCreateBuffer(bad.b, bad.size, 4096, 0, &b), DSERR_BADFORMAT);
  Fmt ok = Format(1, 2, 22050, 16);
  // One block is 4 bytes here. The 14 bytes below end just before the bits per sample.
  EXPECT_EQ(AudioCreateBuffer(ok.b, ok.size, 3, 0, &b), DSERR_INVALIDPARAM);  // under one block
  EXPECT_EQ(AudioCreateBuffer(ok.b, 14, 4096, 0, &b), DSERR_BADFORMAT);      // short record
}

TEST_F(Mixer, LockWrapsRoundTheRingAndTheMixerHearsTheWrite) {
  SoundBuffer b = Make16(std::vector<int16_t>(100, 0), 1, kMixRate);
  void *p1, *p2;
  uint32_t n1, n2;
  // The ring is 200 bytes long, so 40 bytes from 180 split into 20 up to the end and 20 from the
  // start. The second pointer is therefore the start of the same memory, 180 bytes before the
  // first.
  ASSERT_EQ(AudioLock(b, 180, 40, &p1, &n1, &p2, &n2), DS_OK);
  EXPECT_EQ(n1, 20u);
  EXPECT_EQ(n2, 20u);
  EXPECT_EQ(p2, static_cast<uint8_t*>(p1) - 180);
  for (uint32_t i = 0; i < n1 / 2; ++i) static_cast<int16_t*>(p1)[i] = 3276;
  for (uint32_t i = 0; i < n2 / 2; ++i) static_cast<int16_t*>(p2)[i] = -3276;
  AudioUnlock(b, p1, n1, p2, n2);
  // Positions are in bytes: 196 is frame 98, which leaves two frames before the wrap. 3276/32768
  // falls just short of 0.1, hence the tolerance.
  AudioSetPosition(b, 196);
  AudioPlay(b, 1);
  std::vector<float> out = Render(4);
  EXPECT_NEAR(out[0], 0.1, 1e-4);
  EXPECT_NEAR(out[2], 0.1, 1e-4);
  EXPECT_NEAR(out[4], -0.1, 1e-4);  // wrapped to frame 0
  // Offset 200 is one past the last byte, and 201 bytes are more than the ring holds.
  EXPECT_NE(AudioLock(b, 200, 2, &p1, &n1, &p2, &n2), DS_OK);
  EXPECT_NE(AudioLock(b, 0, 201, &p1, &n1, &p2, &n2), DS_OK);
}

TEST_F(Mixer, UnfocusedBuffersAdvanceSilentlyUnlessGlobal) {
  SoundBuffer local = Make16(std::vector<int16_t>(1000, 8192), 1, kMixRate);
  SoundBuffer global = Make16(std::vector<int16_t>(1000, 4096), 1, kMixRate, DSBCAPS_GLOBALFOCUS);
  AudioSetFocus(0);
  AudioPlay(local, 0);
  AudioPlay(global, 0);
  std::vector<float> out = Render(100);
  // Only the global voice is heard, 4096/32768. The local one still moves on 100 frames, or 200
  // bytes, and with focus back the two add up to 0.25 + 0.125.
  EXPECT_FLOAT_EQ(out[50], 0.125f);
  uint32_t pos;
  AudioGetPosition(local, &pos);
  EXPECT_EQ(pos, 200u);
  AudioSetFocus(1);
  out = Render(1);
  EXPECT_FLOAT_EQ(out[0], 0.375f);
}

TEST_F(Mixer, SumIsClamped) {
  SoundBuffer a = Make16(std::vector<int16_t>(100, 30000), 1, kMixRate);
  SoundBuffer b = Make16(std::vector<int16_t>(100, 30000), 1, kMixRate);
  AudioPlay(a, 0);
  AudioPlay(b, 0);
  // Each voice gives about 0.916, so the sum of 1.83 has to come out as exactly 1.
  std::vector<float> out = Render(2);
  EXPECT_EQ(out[0], 1.0f);
}

}  // namespace

namespace {

TEST_F(Mixer, BeepIsAShortToneThroughTheMixer) {
  plat::AudioBeep();
  std::vector<float> out = Render(plat::kMixRate / 10);
  float peak = 0;
  for (float x : out) peak = std::max(peak, std::abs(x));
  EXPECT_GT(peak, 0.1f);
  // The two renders cover 200 ms, so the last frame lies well past the end of the tone.
  out = Render(plat::kMixRate / 10);  // over after 120 ms
  EXPECT_EQ(out[out.size() - 1], 0.0f);
  EXPECT_EQ(out[out.size() - 2], 0.0f);
}

}  // namespace
