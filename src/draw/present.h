// SPDX-License-Identifier: Zlib
// Showing the back buffer once per frame, the screen transitions laid over it, and the
// scroll view (a tall panel over drifting tiles, steered with the arrow keys).
#pragma once
#include <cstdint>

namespace koDraw {

extern int32_t transitionStep;       // 0 none, else the step the next present draws (1..10)
extern int32_t transitionDirection;  // +1 closing, -1 opening, 0 none; read by the main loop
extern int32_t transitionType;       // 0 tile wipe, 1..12 effects from the Screen object
extern int32_t transitionSteps;      // divisor of effects 2 to 12
extern int32_t wipeImage;            // object of the 640 x 48 wipe strip

extern int32_t scrollViewActive;     // while 1 the window procedure fills scrollViewKey
extern int32_t scrollViewKey;
extern int32_t scrollPanelImage, scrollTileImage;
extern int32_t scrollPanelHeight;
extern float scrollPosition;
extern float scrollTileOffsetX, scrollTileOffsetY;

// Called at the end of every frame and for each step of a closing transition.
void Present();
void CloseTransition();
void OpenTransition();
int32_t LoadWipeImage(const char* name);
void LoadScrollView(const char* panelName, const char* tileName, int32_t panelHeight);
void ToggleScrollView();

}  // namespace koDraw
