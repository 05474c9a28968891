// SPDX-License-Identifier: Zlib
// A fresh shell for each test: manual clock, notice sink, empty queue, start values.
#pragma once
#include <gtest/gtest.h>

#include "input/keys.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/notices.h"
#include "platform/window.h"
#include "system/errors.h"
#include "system/pacing.h"
#include "system/shell.h"
#include "system/winproc.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseManualClock(100000, 0);
    plat::UseNoticeSink(true);
    plat::ClearMessageQueue();
    plat::ClearKeyTable();
    plat::SetWindowProc(koSystem::WindowProc);
    koSystem::InitState();
    koSystem::errorRaised = 0;
    koSystem::shutdownDone = 0;
    koSystem::closeState = 0;
    koSystem::inputLocked = 0;
    koSystem::altKeyMode = 0;
    koSystem::clickState = koSystem::clickCode = 0;
    koSystem::fullScreen = 0;
    koSystem::SetFrameRate(60);
    koSystem::SetWaitMode(1);
    koSystem::SetSceneFrame(nullptr);
  }
  void TearDown() override {
    plat::DestroyWindow();
    plat::ClearMessageQueue();
    plat::UseNoticeSink(false);
    plat::UseRealClock();
  }
  // The real window on SDL's dummy driver (the suites run with it).
  void openWindow() {
    ASSERT_NE(plat::CreateMainWindow("test", 800, 600, 0), nullptr);
    plat::ShowMainWindow(1);
  }
  // Messages waiting in the queue, taken off it.
  std::vector<plat::Msg> drain() {
    std::vector<plat::Msg> out;
    plat::Msg m;
    while (plat::PeekMessage(&m)) out.push_back(m);
    return out;
  }
};
