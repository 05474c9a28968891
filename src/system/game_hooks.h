// SPDX-License-Identifier: Zlib
// What a game supplies to the library's entry: its set-up, its frame and its title (CP932).
#pragma once

void GameSetup();
void GameFrame();
extern const char GameTitle[];
