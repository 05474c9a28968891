// SPDX-License-Identifier: Zlib
// Playing on chosen and rotating channels, the shaping ranges, pause and the echo, heard
// through the hand-driven mixer.
#include <cmath>

#include "sound/playback.h"
#include "sound/wave.h"
#include "sound_env.h"
#include "system/shell.h"

namespace {

using namespace soundtest;
using koSound::soundObjects;

// Loads constant tones at the mixer's own rate, so one file frame gives one output frame and
// positions and levels can be worked out by hand. Tests act through the playback calls, advance
// time only with Render, then compare the object's table fields with what the device reports.
class Playback : public SoundTest {
 protected:
  // A mono 16-bit sound at the mixer's rate, `frames` long at a quarter of full scale.
  int Load(int mix, int frames = 4800) {
    // 8192 of 32768 is 0.25, the level the tests expect at full volume.
    std::string name = Put("tone.wav", Wave(1, plat::kMixRate, 16,
                                            Samples16(std::vector<int16_t>(frames, 8192))));
    return koSound::LoadObject(name.c_str(), mix);
  }
  static bool Playing(int n, int c) {
    uint32_t st = 0;
    plat::AudioGetStatus(soundObjects[n].buffers[c], &st);
    return st & plat::DSBSTATUS_PLAYING;
  }
};

TEST_F(Playback, VolumeAndPanAreHeard) {
  int n = Load(1);
  koSound::SetVolume(n, -6, 0);
  EXPECT_EQ(soundObjects[n].volume[0], -600);
  koSound::Play(n, 0);
  std::vector<float> out = Render(4);
  // Output is interleaved left and right, so these are the second frame. Volume is stored in
  // hundredths of a decibel: -6 becomes -600, a factor of about 0.501, which brings 0.25 down to
  // about 0.125.
  EXPECT_NEAR(out[2], 0.25 * std::pow(10.0, -600 / 2000.0), 1e-6);
  EXPECT_NEAR(out[3], 0.25 * std::pow(10.0, -600 / 2000.0), 1e-6);
  // Without this reset the left side would still be 6 dB down and miss the 0.25 expected below.
  koSound::ResetVolume(n, -1);
  koSound::PanLeft(n, 0);
  EXPECT_EQ(soundObjects[n].pan[0], -10000);
  out = Render(4);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_EQ(out[1], 0.0f);
}

TEST_F(Playback, ShapingRanges) {
  int n = Load(2);
  // The rows run in order on channel 1, and the Change calls build on the value the row before
  // left. From -3000, a change of -80 dB gives -11000, held at -10000; then +150 dB gives 5000,
  // held at 0. The last pan row goes from -700 to -20700, held at -10000.
  struct Case { void (*op)(int, int, int); int arg; const int* field; int want; } cases[] = {
      {koSound::SetVolume, 5, soundObjects[n].volume, 0},
      {koSound::SetVolume, -120, soundObjects[n].volume, -10000},
      {koSound::SetVolume, -30, soundObjects[n].volume, -3000},
      {koSound::ChangeVolume, -80, soundObjects[n].volume, -10000},
      {koSound::ChangeVolume, 150, soundObjects[n].volume, 0},
      {koSound::SetPan, 200, soundObjects[n].pan, 10000},
      {koSound::SetPan, -7, soundObjects[n].pan, -700},
      {koSound::ChangePan, -200, soundObjects[n].pan, -10000},
  };
  for (const Case& c : cases) {
    c.op(n, c.arg, 1);
    EXPECT_EQ(c.field[1], c.want) << c.arg;
    EXPECT_EQ(c.field[0], 0);  // the other channel is untouched
  }
  // Frequencies: base 48000; results below 100, negative ones too, become 100.
  koSound::SetFrequency(n, -476, -1);  // 48000 - 47600 = 400 on both channels
  EXPECT_EQ(soundObjects[n].frequency[0], 400u);
  // 400 - 500 is below zero and must end at 100, not wrap round to a huge unsigned rate.
  koSound::ChangeFrequency(n, -5, 0);
  EXPECT_EQ(soundObjects[n].frequency[0], 100u);
  koSound::ChangeFrequency(n, -2000000, 1);
  EXPECT_EQ(soundObjects[n].frequency[1], 100u);
  // 48000 + 5000 * 100 is 548000, held at the upper limit of 100000.
  koSound::SetFrequency(n, 5000, 1);
  EXPECT_EQ(soundObjects[n].frequency[1], 100000u);
  koSound::ResetFrequency(n, -1);
  EXPECT_EQ(soundObjects[n].frequency[0], 48000u);
  EXPECT_EQ(soundObjects[n].frequency[1], 48000u);
  // -2 shapes the channel the next rotating play will use.
  koSound::Play(n, -1);
  // The rotating play took channel 0 and moved the turn on, so -2 now means channel 1.
  koSound::SetVolume(n, -10, -2);
  EXPECT_EQ(soundObjects[n].volume[1], -1000);
  EXPECT_EQ(soundObjects[n].volume[0], 0);
}

TEST_F(Playback, OneFrequencyLimitForLoadSetChangeResetAndEcho) {
  // Stored rate and the rate the buffer plays agree after every operation, whatever the
  // file's own rate.
  struct Case { uint32_t fileRate, base; } cases[] = {{192000, 100000}, {50, 100}, {44100, 44100}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fileRate);
    std::vector<uint8_t> samples = Samples16(std::vector<int16_t>(960, 8192));
    std::string name = Put("r.wav", Wave(1, k.fileRate, 16, samples));
    // Two channels are the least that allow the echo step below, since a one-channel object plays
    // without one.
    int n = koSound::LoadObject(name.c_str(), 2);
    ASSERT_GE(n, 0);
    // Checks both the table and the device, because a limit applied to only one of them would let
    // the two drift apart.
    auto expectBoth = [&](uint32_t want, const char* step) {
      for (int c = 0; c < 2; ++c) {
        uint32_t hz = 0;
        plat::AudioGetFrequency(soundObjects[n].buffers[c], &hz);
        EXPECT_EQ(soundObjects[n].frequency[c], want) << step << " channel " << c;
        EXPECT_EQ(hz, want) << step << " channel " << c;
      }
    };
    EXPECT_EQ(soundObjects[n].baseFrequency, static_cast<int>(k.base));
    expectBoth(k.base, "load");
    koSound::SetFrequency(n, 0, -1);
    expectBoth(k.base, "set");
    koSound::ChangeFrequency(n, 0, -1);
    expectBoth(k.base, "change");
    // Moves the rate off its base so that the reset has something to undo: 44100 goes to 43800. At
    // base 100 the lower limit holds it in place.
    koSound::ChangeFrequency(n, -3, -1);
    koSound::ResetFrequency(n, -1);
    expectBoth(k.base, "reset");
    koSound::ChangeFrequency(n, -3, -1);
    koSound::Play(n, -2);  // the echo's start puts every channel back to the base rate
    expectBoth(k.base, "echo");
    koSound::ReleaseObject(n);
  }
  EXPECT_TRUE(plat::Notices().empty());
}

TEST_F(Playback, DoubleFrequencyPlaysInHalfTheTime) {
  int n = Load(1, 4800);
  koSound::SetFrequency(n, 480, 0);  // 48000 + 48000
  koSound::Play(n, 0);
  // At 96000 the 4800 frames are used up two per output frame, so the sound lasts 2400 of them:
  // still playing after 2399, stopped after one more.
  Render(2399);
  EXPECT_TRUE(Playing(n, 0));
  Render(1);
  EXPECT_FALSE(Playing(n, 0));
  koSound::ResetFrequency(n, 0);
  koSound::Play(n, 0);
  Render(4799);
  EXPECT_TRUE(Playing(n, 0));
}

TEST_F(Playback, RoundRobinRotatesOverChannels) {
  // The eight renders add up to 3600 frames, so a sound of 48000 frames cannot end by itself and
  // blur the result.
  int n = Load(3, 48000);
  std::vector<int> used;
  for (int i = 0; i < 8; ++i) {
    // Read before the play, which moves the turn on to the next channel.
    int ch = soundObjects[n].nextChannel;
    used.push_back(ch);
    koSound::Play(n, -1);
    EXPECT_EQ(koSound::GetPosition(n) % 2, 0u);
    Render(100 * (i + 1));
    EXPECT_TRUE(Playing(n, ch));
  }
  EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
  // Each play restarted its channel at 0: the last started one has played the least.
  uint32_t p1, p2;
  plat::AudioGetPosition(soundObjects[n].buffers[1], &p1);
  plat::AudioGetPosition(soundObjects[n].buffers[2], &p2);
  // Positions are in bytes, two per mono frame. Channel 1 was restarted by the eighth play and has
  // had only the last 800 frames; channel 2 was restarted by the sixth and has had three renders.
  EXPECT_EQ(p1, 800u * 2);
  EXPECT_EQ(p2, (600u + 700u + 800u) * 2);
  koSound::Stop(n, -1);
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(Playing(n, c));
  EXPECT_EQ(koSound::GetPosition(n), 0u);
}

TEST_F(Playback, PauseTwiceResumesWhereItWas) {
  int n = Load(2, 48000);
  koSound::PlayLoop(n, 1);
  Render(1000);
  // Pause switches each channel over separately: the looping channel 1 stops and saves 1000 frames
  // as 2000 bytes, while the stopped channel 0 starts.
  koSound::Pause(n, -1);  // channel 0 was stopped: it starts at its saved position 0
  EXPECT_TRUE(Playing(n, 0));
  EXPECT_FALSE(Playing(n, 1));
  EXPECT_EQ(soundObjects[n].savedPosition[1], 2000u);
  Render(500);
  // Resuming must bring back the looping flag as well as the position. The 500 frames rendered
  // meanwhile did not move the paused channel, so it is still at 2000.
  koSound::Pause(n, 1);
  EXPECT_TRUE(Playing(n, 1));
  uint32_t st, pos;
  plat::AudioGetStatus(soundObjects[n].buffers[1], &st);
  EXPECT_TRUE(st & plat::DSBSTATUS_LOOPING);
  plat::AudioGetPosition(soundObjects[n].buffers[1], &pos);
  EXPECT_EQ(pos, 2000u);
}

TEST_F(Playback, EchoReplaysQuieterOnTheNextChannels) {
  int n = Load(4, 48000);
  koSound::SetVolume(n, -5, -1);
  koSound::Play(n, -2);
  EXPECT_EQ(soundObjects[n].echoStep, 1);
  EXPECT_EQ(soundObjects[n].volume[0], 0);  // an echo starts from the defaults
  // Each Echo call counts as 50 ms, so a delay of 200 ms falls due on every fourth call.
  koSystem::frameTime = 0.05f;
  struct Step { int frame, channel, volume; };
  std::vector<Step> heard;
  // Twenty calls go well past the third replay at call 12, so a fourth one would be caught by the
  // size check.
  for (int f = 1; f <= 20; ++f) {
    int before = soundObjects[n].nextChannel;
    koSound::Echo(n, 200, 3, 10);
    // A change of turn marks a replay. Testing for a difference and not for an increase also
    // catches the one on channel 3, which has no higher channel after it.
    if (soundObjects[n].nextChannel != before)
      heard.push_back({f, before, soundObjects[n].volume[before]});
  }
  ASSERT_EQ(heard.size(), 3u);
  const Step want[] = {{4, 1, -1000}, {8, 2, -2000}, {12, 3, -3000}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(heard[i].frame, want[i].frame);
    EXPECT_EQ(heard[i].channel, want[i].channel);
    EXPECT_EQ(heard[i].volume, want[i].volume);
    EXPECT_TRUE(Playing(n, want[i].channel));
  }
  EXPECT_EQ(soundObjects[n].echoStep, 0);
  // Wandering: the pan swings within 30 dB either way.
  koSound::Play(n, -2);
  for (int f = 0; f < 40; ++f) koSound::EchoWander(n, 0, 30, 1, 10);
  for (int c = 0; c < 4; ++c) EXPECT_LE(std::abs(soundObjects[n].pan[c]), 3000);
  // A one-channel object plays without an echo.
  int one = Load(1);
  koSound::Play(one, -2);
  // -1 marks an object that can have no echo; 0 means it could echo but none is running.
  EXPECT_EQ(soundObjects[one].echoStep, -1);
  EXPECT_TRUE(Playing(one, 0));
}

}  // namespace
