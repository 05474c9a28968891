// SPDX-License-Identifier: Zlib
// Code ported from the original platform keeps its CP932 texts: this file's literals become
// CP932 bytes because GCC compiles it with -finput-charset=UTF-8 -fexec-charset=CP932 (see
// CMakeLists.txt), and the library stays in its default CP932 mode, converting nothing.
#include <cstdint>

#include "ko/ko.h"

const char GameTitle[] = "移植のサンプル";

void GameSetup() {
  koDraw::Screen(800, 600, 1);
  koSystem::SetFrameRate(60);
  koSystem::currentScene = 1;
  koSystem::previousScene = 0;
}

void GameFrame() {
  koDraw::Clear();
  koDraw::Printf(8, 8, "%s：%d 点", "得点", 1200);
  koDraw::SetFont(0, 24, 0, 400, 0, 0);
  koDraw::SetTextColors(0xFFFFFF, 0x000000, 1);
  koDraw::LayoutText(40, 60, 760, 560,
                     "行末では「、」や「。」がはみ出して残り、長い行は自動で折り返されます。", 0);
  koDraw::EndText();
  koDraw::Present();
}
