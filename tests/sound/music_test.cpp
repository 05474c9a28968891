// SPDX-License-Identifier: Zlib
// MIDI music through the command interpreter and FluidSynth into the hand-driven mixer: sound,
// end notifications, and the looping and closing rules.
#include <cmath>

#include "platform/midi.h"
#include "platform/window.h"
#include "sound/music.h"
#include "sound_env.h"

namespace {

using namespace soundtest;

// One note of a quarter second at 120 beats per minute, 96 ticks per beat.
std::vector<uint8_t> TinyMidi() {
  std::vector<uint8_t> track = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64,
                                0x30, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                            'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(track.size())};
  f.insert(f.end(), track.begin(), track.end());
  return f;
}

class Music : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    plat::ClearMessageQueue();
    koSound::InitMidi();
    name = Put("tune.mid", TinyMidi());
  }
  void TearDown() override {
    koSound::StopMidi();
    SoundTest::TearDown();
  }
  std::string Mode() {
    char reply[32];
    plat::mciSendString("status midi mode", reply, sizeof reply);
    return reply;
  }
  // Renders until the piece stops (at most two seconds); returns the loudest sample.
  float PlayOut() {
    float peak = 0;
    for (int i = 0; i < 100 && Mode() == "playing"; ++i)
      for (float x : Render(960)) peak = std::max(peak, std::abs(x));
    return peak;
  }
  // Hands the queued notifications to the sound module, as the window procedure does.
  std::vector<uintptr_t> Deliver() {
    plat::MidiPump();
    std::vector<uintptr_t> seen;
    plat::Msg m;
    while (plat::PeekMessage(&m)) {
      if (m.message != plat::MM_MCINOTIFY) continue;
      seen.push_back(m.wParam);
      koSound::MidiNotify(m.wParam, m.lParam);
    }
    return seen;
  }
  std::string name;
};

TEST_F(Music, PlaysAloudAndLoopsUntilTold) {
  EXPECT_EQ(koSound::PlayMidi(name.c_str(), 1), 0);
  EXPECT_EQ(koSound::midiOpen, 1);
  EXPECT_EQ(Mode(), "playing");
  EXPECT_GT(PlayOut(), 0.01f);
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(Deliver(), std::vector<uintptr_t>{plat::MCI_NOTIFY_SUCCESSFUL});
  EXPECT_EQ(koSound::midiEnded, 1);
  EXPECT_EQ(Mode(), "playing");  // restarted from the beginning
  EXPECT_GT(PlayOut(), 0.01f);
  EXPECT_EQ(Deliver().size(), 1u);  // exactly one notification per piece
  EXPECT_EQ(Mode(), "playing");
  koSound::EndMidiLoop();
  PlayOut();
  Deliver();
  EXPECT_EQ(koSound::midiOpen, 0);
  EXPECT_EQ(koSound::midiEnded, 1);
  EXPECT_EQ(plat::mciSendString("status midi mode", nullptr, 0), plat::MCIERR_INVALID_DEVICE_NAME);
}

TEST_F(Music, OnceClosesAndStaleNotificationsChangeNothing) {
  koSound::PlayMidi(name.c_str(), 0);
  Render(960);
  koSound::MidiNotify(plat::MCI_NOTIFY_SUCCESSFUL, 1);  // still playing: "playing" is no "st"
  EXPECT_EQ(koSound::midiEnded, 0);
  EXPECT_EQ(koSound::midiOpen, 1);
  PlayOut();
  Deliver();
  EXPECT_EQ(koSound::midiOpen, 0);
  EXPECT_EQ(koSound::midiEnded, 1);
  // A new piece over a playing one: the old one's notification is superseded or aborted.
  koSound::PlayMidi(name.c_str(), 1);
  koSound::PlayMidi(name.c_str(), 1);
  for (uintptr_t w : Deliver()) EXPECT_NE(w, plat::MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(koSound::midiOpen, 1);
  EXPECT_EQ(koSound::midiEnded, 0);
  koSound::StopMidi();
  EXPECT_EQ(koSound::midiOpen, 0);
  EXPECT_EQ(koSound::CloseMidi(), static_cast<int>(plat::MCIERR_INVALID_DEVICE_NAME));
}

TEST_F(Music, FailedOpenStillMarksOpen) {
  EXPECT_NE(koSound::PlayMidi("no_such.mid", 1), 0);
  EXPECT_EQ(koSound::midiOpen, 1);
  EXPECT_NE(koSound::PlayMidi("quote\".mid", 1), 0);
  Put("text.mid", {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i', 0, 0, 0, 0, 0, 0, 0});
  EXPECT_NE(koSound::PlayMidi((folder + "\\text.mid").c_str(), 1), 0);
  EXPECT_TRUE(plat::Notices().empty());  // music reports nothing
}

}  // namespace
