// SPDX-License-Identifier: Zlib
// The sound module's reset: a looping sound is stopped and freed rather than left sounding
// into the next test, and the table and the MIDI switches are back to their start.
#include "sound/music.h"
#include "sound/playback.h"
#include "sound/reset.h"
#include "sound/wave.h"
#include "sound_env.h"

namespace {

using namespace soundtest;
using koSound::soundObjects;

class SoundReset : public SoundTest {};

TEST_F(SoundReset, LoopingSoundIsFreedAndTheTableEmptied) {
  std::string name = Put("loop.wav", Wave(1, plat::kMixRate, 16,
                                          Samples16(std::vector<int16_t>(960, 8192))));
  int n = koSound::LoadObject(name.c_str(), 2);
  ASSERT_GE(n, 0);
  koSound::Play(n, 1);
  ASSERT_NEAR(Render(8)[4], 0.25, 1e-6);
  plat::SoundBuffer buffer = soundObjects[n].buffers[0];
  koSound::EndMidiLoop();

  koSound::ResetSoundModule();

  EXPECT_EQ(koSound::soundReady, 0);
  int used = 0;
  for (const koSound::SoundObject& o : soundObjects) used += o.used + (o.buffers[0] != 0);
  EXPECT_EQ(used, 0);
  uint32_t status = 0;
  EXPECT_NE(plat::AudioGetStatus(buffer, &status), plat::DS_OK) << "buffer not freed";
  EXPECT_EQ(Render(8)[4], 0.0f);
  EXPECT_EQ(koSound::midiLoop, 1);
}

}  // namespace
