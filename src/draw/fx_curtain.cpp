// The clip curtain's state; its operations follow once the drawing core's clipRect lands.
#include "draw/fx_curtain.h"

namespace koDraw {

int32_t clipEffectState = 0;
plat::Rect savedClipRect = {0, 0, 0, 0};
int32_t curtainDirection = 0;
int32_t curtainPattern = 1;
float curtainSpeed = 0.0f;
int32_t curtainSize = 0;

}  // namespace koDraw
