// SPDX-License-Identifier: Zlib
// The test resets against freshly made states: a game is played and the library's state
// dirtied through its operations, the resets run that every test starts with,
// and each module's and file's state must then equal a new one. What a reset keeps on
// purpose is named in its own table and must come through unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "draw/blit.h"
#include "draw/fps.h"
#include "draw/fx_curtain.h"
#include "draw/fx_filter.h"
#include "draw/fx_geometry.h"
#include "draw/fx_tunnel.h"
#include "draw/layout.h"
#include "draw/objects.h"
#include "draw/pack.h"
#include "draw/pixelformat.h"
#include "draw/present.h"
#include "draw/rowblits.h"
#include "draw/screen.h"
#include "draw/text.h"
#include "game/camera.h"
#include "game/enemies.h"
#include "game/followers.h"
#include "game/game.h"
#include "game/princess.h"
#include "game/shots.h"
#include "game/world.h"
#include "game_screen.h"
#include "input/joystick.h"
#include "input/keys.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/font_symbol_check.h"
#include "platform/fresh.h"
#include "platform/input.h"
#include "platform/instance.h"
#include "platform/joystick.h"
#include "platform/messages.h"
#include "platform/midi.h"
#include "platform/notices.h"
#include "platform/present.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "sound/device.h"
#include "sound/music.h"
#include "support/fresh_state.h"
#include "system/entry.h"
#include "system/errors.h"
#include "system/options.h"
#include "system/pacing.h"
#include "system/record.h"
#include "system/shell.h"
#include "system/utils.h"
#include "system/winproc.h"

namespace {

struct State {
  const char* name;
  std::function<bool()> fresh;
};

template <class S>
State Of(const char* name, const S& state) {
  return {name, [&state] { return plat::IsFresh(state); }};
}

// Every state the resets make afresh.
std::vector<State> States() {
  return {
      Of("koSystem::shellState", koSystem::shellState),
      Of("koSystem::windowProcState", koSystem::windowProcState),
      Of("koSystem::pacingState", koSystem::pacingState),
      Of("koSystem::errorState", koSystem::errorState),
      Of("koSystem::optionsState", koSystem::optionsState),
      Of("koSystem::entryState", koSystem::entryState),
      Of("koSystem::recordState", koSystem::recordState),
      Of("koSystem::utilsState", koSystem::utilsState),
      Of("koSystem::keysState", koSystem::keysState),
      Of("koSystem::joystickState", koSystem::joystickState),
      Of("koDraw::screenState", koDraw::screenState),
      Of("koDraw::blitState", koDraw::blitState),
      Of("koDraw::objectsState", koDraw::objectsState),
      Of("koDraw::packState", koDraw::packState),
      Of("koDraw::pixelFormatState", koDraw::pixelFormatState),
      Of("koDraw::presentState", koDraw::presentState),
      Of("koDraw::fpsState", koDraw::fpsState),
      Of("koDraw::textState", koDraw::textState),
      Of("koDraw::layoutState", koDraw::layoutState),
      Of("koDraw::curtainState", koDraw::curtainState),
      Of("koDraw::filterState", koDraw::filterState),
      Of("koDraw::geometryState", koDraw::geometryState),
      Of("koDraw::tunnelState", koDraw::tunnelState),
      Of("koDraw::rowBlitState", koDraw::rowBlitState),
      Of("koSound::deviceState", koSound::deviceState),
      Of("koSound::musicState", koSound::musicState),
      Of("gameSetupState", gameSetupState),
      Of("gameFrameState", gameFrameState),
      Of("worldState", worldState),
      Of("princessState", princessState),
      Of("cameraState", cameraState),
      Of("followersState", followersState),
      Of("enemiesState", enemiesState),
      Of("shotsState", shotsState),
      {"plat audio", plat::AudioStateIsFresh},
      {"plat midi", plat::MidiStateIsFresh},
      {"plat present", plat::PresentStateIsFresh},
      {"plat window", plat::WindowStateIsFresh},
      {"plat joysticks", plat::JoysticksStateIsFresh},
      {"plat surfaces", plat::SurfacesStateIsFresh},
      {"plat key table", plat::KeyTableIsFresh},
      {"plat notices", plat::NoticesStateIsFresh},
      {"plat clock", plat::ClockStateIsFresh},
      {"plat fonts", plat::FontsStateIsFresh},
      {"plat instance", plat::InstanceStateIsFresh},
  };
}

// What the resets keep on purpose, with the reason; its value must come through them.
struct Kept {
  const char* name;
  const char* why;
  std::function<std::string()> value;
};

std::vector<Kept> KeptOnPurpose() {
  return {
      {"plat present: renderer verdict",
       "the machine's answer, asked of a child process once per process",
       [] { return std::to_string(plat::PresentRendererVerdict()); }},
      {"plat fonts: symbol-only answers",
       "per installed font file, asked of FreeType again only once the file changes",
       [] { return std::to_string(plat::KeptSymbolCheckCount()); }},
  };
}

// States the operations below leave alone: the entry's are RunMain's, which runs a whole
// program; a page has no second copy to lock out, so the web build's instance lock holds
// nothing. They are still compared after the resets.
#ifdef __EMSCRIPTEN__
const std::vector<std::string> kNotDirtied = {"koSystem::entryState", "plat instance"};
#else
const std::vector<std::string> kNotDirtied = {"koSystem::entryState"};
#endif

int32_t extraValue;

// A played game and, beside it, each module's operations that the game does not call.
void DirtyEverything(const std::string& recording) {
  plat::UseNoticeSink(true);
  StartGameScreen();
  koSound::Init();
  koSound::SetPackFile("none.pak");
  plat::MidiSetSoundFont("none.sf2");
  const std::string title = "reset test " + std::to_string(getpid());
  ASSERT_EQ(koSystem::LockInstance(title.c_str()), 1);
  koSystem::SetCommandLine("-x");
  koSystem::AddIntOption("--extra", &extraValue);
  char program[] = "prog", frames[] = "--frames", five[] = "5";
  char* argv[] = {program, frames, five};
  koSystem::ParseOptions(3, argv);
  koSystem::SetWait(3, 100);
  koSystem::ErrorBox("here", "dirty", 1);
  koSystem::GetExeFolder(0);
  ASSERT_EQ(koSystem::StartRecording(recording.c_str(), "prog", 1), 1);
  koSystem::RecordKeyMessage(plat::WM_KEYDOWN, plat::VK_LEFT);
  koSystem::SetRunHook([](int32_t) { return 0; });
  koSystem::LockInput();
  koSystem::RecordKeyDown(5);
  koSystem::SetCountedKey(7);
  koSystem::SetAltKeyMode(2);
  koSystem::WindowProc(nullptr, plat::WM_MOUSEMOVE, 0, (20 << 16) | 10);
  koSystem::WindowProc(nullptr, plat::WM_LBUTTONDOWN, 0, 0);
  plat::UseManualClock(5000, 1);
  plat::SetKeyDown(0x27, 1);
  for (int i = 0; i < 30; ++i) GameFrame();
  princess.x = 790;  // at the right edge: the next frame starts a room change
  GameFrame();
  FireShot(100, 100, kShotKind);
  koDraw::ShowFps();
  koDraw::SetKeyColor(3);
  koDraw::LayoutText(0, 0, 200, 100, "dirty", 0);
  koDraw::StartClipCurtain(1, 2, 30.0f, 4);
  koDraw::RiseFilter(0, 0, 16, 16);
  koDraw::InvertRect(0, 0, 4, 4);
  koDraw::RollBlit(0, 0, 1, 30.0f, shotImage, 0, 0, 16, 16);
  koDraw::DrawWave(0, 0, 4, 16, 30.0f, shotImage, 0, 0, 16, 16, 0);
  koDraw::CloseTransition();
  koDraw::SelectPack("none.pak");
  koDraw::BuildTunnel(64, 64, 8, 8, -1, -1, -1, 0, 0, 0);
  koSystem::SetJoySpeeds(0, 1.5f, 2.0f);
  koSound::EndMidiLoop();
  plat::PostMessage(plat::WM_USER, 0, 0);
  plat::InjectKey(plat::VK_RIGHT, 1);
  plat::AddPumpHook([] {});
  plat::ShowCursor(0);
  plat::SetBeepHandler([] {});
  plat::Beep();
}

TEST(ModuleResets, EveryStateComesBackFresh) {
  char path[] = "/tmp/ko_reset_recordXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  DirtyEverything(path);
  if (HasFatalFailure()) return;

  const std::vector<State> states = States();
  std::vector<std::string> stillFresh;
  for (const State& s : states)
    if (s.fresh()) stillFresh.push_back(s.name);
  // Dirtied, or the test would prove nothing about them.
  EXPECT_EQ(stillFresh, kNotDirtied);

  const std::vector<Kept> kept = KeptOnPurpose();
  std::vector<std::string> before;
  for (const Kept& k : kept) before.push_back(k.value());

  ResetModules();
  for (const State& s : states) EXPECT_TRUE(s.fresh()) << s.name << " is not as freshly made";
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(kept[i].value(), before[i]) << kept[i].name << " is kept on purpose: " << kept[i].why;
  std::remove(path);
}

}  // namespace
