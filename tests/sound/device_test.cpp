// SPDX-License-Identifier: Zlib
// The device's life cycle: format changes, the system sound and restore rebuild every object
// with its settings.
#include <array>

#include "ko/cp932.h"
#include "sound/pack.h"
#include "sound/playback.h"
#include "sound/wave.h"
#include "sound_env.h"

namespace {

using namespace soundtest;
using koSound::soundObjects;

// Loads one object from a file and one from a pack, each with settings worth losing, then puts the
// device through a change and checks that both come back the same. LoadBoth sets the state up and
// ExpectRebuilt reads it back, so the numbers in the two have to be changed together.
class Device : public SoundTest {
 protected:
  // One object from a file with settings on two channels, one from a pack; returns the first.
  int LoadBoth() {
    // The first object: mix -2 gives two channels. Volume -12 is read back as -1200, pan 7 as 700,
    // and frequency 10 as 23050 Hz. Play with channel -1 leaves nextChannel at 1.
    std::string name = Put("tone.wav", Fixture("pcm16_mono.wav"));
    int n = koSound::LoadObject(name.c_str(), -2);
    koSound::SetVolume(n, -12, 1);
    koSound::SetPan(n, 7, 0);
    koSound::SetFrequency(n, 10, 1);
    koSound::Play(n, -1);
    // The pack is built from the folder, so this file has to be put there first. It is stored as
    // P.WAV and asked for as p.wav.
    Put("P.WAV", Fixture("pcm8_mono.wav"));
    koSound::BuildPack((folder + "\\s.pak").c_str(), folder.c_str(), 1);
    koSound::SetPackFile((folder + "\\s.pak").c_str());
    EXPECT_EQ(koSound::LoadPack("p.wav", 3), n + 1);
    return n;
  }
  // Can be run again after each change: it plays channel 1 by number, and the next call still
  // expects nextChannel to be 1.
  void ExpectRebuilt(int n) {
    const koSound::SoundObject& o = soundObjects[n];
    EXPECT_EQ(o.used, 1);
    EXPECT_EQ(o.mixCount, 2);
    EXPECT_EQ(o.echoStep, -1);  // loaded with a negative mix, it still cannot echo
    EXPECT_EQ(o.nextChannel, 1);
    EXPECT_EQ(o.volume[1], -1200);
    EXPECT_EQ(o.pan[0], 700);
    EXPECT_EQ(o.frequency[1], 23050u);
    for (int c = 0; c < 2; ++c) ASSERT_NE(o.buffers[c], 0);
    // The stored frequency could survive while the new buffer runs at its file's own rate, so the
    // buffer itself is asked as well.
    uint32_t hz;
    plat::AudioGetFrequency(o.buffers[1], &hz);
    EXPECT_EQ(hz, 23050u);
    EXPECT_EQ(soundObjects[n + 1].mixCount, 3);
    EXPECT_EQ(soundObjects[n + 1].fromPack, 1);
    EXPECT_NE(soundObjects[n + 1].buffers[2], 0);
    // Handles alone do not prove that the samples were loaded again, so something must be heard.
    koSound::Play(n, 1);
    std::vector<float> out = Render(64);
    float peak = 0;
    for (float x : out) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.0f);
  }
};

TEST_F(Device, SelectFormatRebuildsObjects) {
  int n = LoadBoth();
  EXPECT_EQ(koSound::SelectFormat(2, 44, 16), 1);
  EXPECT_TRUE(plat::Notices().empty());
  ExpectRebuilt(n);
  // The rate is accepted in full Hz as well as in the short form 44.
  EXPECT_EQ(koSound::SelectFormat(1, 32000, 8), 1);
  ExpectRebuilt(n);
  // Each entry spoils one value: three channels, 24 bits, then rate 99. The notices are cleared
  // every round, so the one read belongs to that round.
  for (auto bad : {std::array<int, 3>{3, 44, 16}, {2, 44, 24}, {2, 99, 16}}) {
    plat::ClearNotices();
    EXPECT_EQ(koSound::SelectFormat(bad[0], bad[1], bad[2]), 0);
    EXPECT_EQ(LastNotice(), KO_CP932("koSound::SelectFormat : 再生フォーマットを変更できません"));
    EXPECT_EQ(soundObjects[n].buffers[0], 0);  // left without buffers until the next change
    koSound::Play(n, 0);                       // and harmless to play
  }
  // The objects kept their names and settings through the refusals, so one good format brings them
  // back.
  EXPECT_EQ(koSound::SelectFormat(2, 22, 16), 1);
  ExpectRebuilt(n);
}

TEST_F(Device, SystemSoundAndRestoreKeepEveryObject) {
  int n = LoadBoth();
  std::string sys = ExeDir() + folder + "/tone.wav";
  koSound::PlaySystemSound(sys.c_str());
  ExpectRebuilt(n);
  // Release drops the buffers but keeps the name, from which Restore can load the file again.
  koSound::Release();
  EXPECT_EQ(soundObjects[n].buffers[0], 0);
  EXPECT_EQ(std::string(soundObjects[n].name), folder + "\\tone.wav");
  koSound::Restore();
  ExpectRebuilt(n);
  EXPECT_TRUE(plat::Notices().empty());
}

TEST_F(Device, InitFreesTheBuffersAndKeepsTheObjectsWhichStartUpEmpties) {
  int n = LoadBoth();
  std::vector<plat::SoundBuffer> held;
  // Two channels of the first object and three of the second make the five handles. They are
  // copied because Init zeroes the fields, and the old handles must then be refused.
  for (int k = n; k <= n + 1; ++k)
    for (plat::SoundBuffer b : soundObjects[k].buffers)
      if (b) held.push_back(b);
  ASSERT_EQ(held.size(), 5u);
  EXPECT_EQ(koSound::Init(), 1);
  uint32_t status;
  for (plat::SoundBuffer b : held) EXPECT_NE(plat::AudioGetStatus(b, &status), plat::DS_OK);
  for (plat::SoundBuffer b : soundObjects[n].buffers) EXPECT_EQ(b, 0);
  EXPECT_EQ(soundObjects[n].used, 1);
  EXPECT_EQ(soundObjects[n].mixCount, 2);
  EXPECT_EQ(soundObjects[n].volume[1], -1200);
  EXPECT_EQ(soundObjects[n + 1].fromPack, 1);
  koSound::Restore();  // what Restore needs is still there
  ExpectRebuilt(n);

  // Unlike Init, StartUp returns the slots to their empty state, with a mix of 1 rather than 0,
  // and the next load gets slot 0.
  EXPECT_EQ(koSound::StartUp(), 1);
  for (int k = n; k <= n + 1; ++k) {
    const koSound::SoundObject& o = soundObjects[k];
    EXPECT_EQ(o.used, 0);
    EXPECT_EQ(o.name[0], 0);
    EXPECT_EQ(o.mixCount, 1);
    EXPECT_EQ(o.echoStep, -1);
    EXPECT_EQ(o.fromPack, 0);
    EXPECT_EQ(o.baseFrequency, 0);
    for (int c = 0; c < koSound::kMaxMix; ++c) {
      EXPECT_EQ(o.buffers[c], 0);
      EXPECT_EQ(o.volume[c], 0);
      EXPECT_EQ(o.frequency[c], 0u);
    }
  }
  EXPECT_EQ(koSound::LoadObject((folder + "\\tone.wav").c_str(), 1), 0);
  EXPECT_TRUE(plat::Notices().empty());
}

}  // namespace

namespace {

TEST_F(Device, BeepSoundsThroughTheMixerOnceTheDeviceIsOpen) {
  plat::UseNoticeSink(false);
  koSound::Beep();
  plat::UseNoticeSink(true);
  float peak = 0;
  // Covers the first 50 ms. With the 100 ms below, 150 ms have passed before silence is expected.
  for (float x : Render(plat::kMixRate / 20)) peak = std::max(peak, std::abs(x));
  EXPECT_GT(peak, 0.1f);
  // Heard to its end, so that nothing sounds into the tests after this one.
  Render(plat::kMixRate / 10);
  peak = 0;
  for (float x : Render(plat::kMixRate / 100)) peak = std::max(peak, std::abs(x));
  EXPECT_EQ(peak, 0.0f);
}

}  // namespace
