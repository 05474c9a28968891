// SPDX-License-Identifier: Zlib
// The drawing module's reset: what it holds is freed first, then each of its states is made
// afresh.
#include "draw/reset.h"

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
#include "platform/fresh.h"
#include "platform/present.h"
#include "platform/surface.h"

namespace koDraw {

static void freeScreen() {
  FreeFont();
  CloseBackDC();
  plat::PresentClose();
  // Every slot, whether or not a screen was set up: tests fill slots by hand too.
  for (ImageObject& o : imageObjects) plat::ReleaseSurface(o.surface);
  if (primarySurface != backBuffer) plat::ReleaseSurface(primarySurface);
  plat::ReleaseSurface(backBuffer);
}

void ResetDrawModule() {
  freeScreen();
  plat::Renew(screenState);
  plat::Renew(blitState);
  plat::Renew(objectsState);
  plat::Renew(packState);
  plat::Renew(pixelFormatState);
  plat::Renew(presentState);
  plat::Renew(fpsState);
  plat::Renew(textState);
  plat::Renew(layoutState);
  plat::Renew(curtainState);
  plat::Renew(filterState);
  plat::Renew(geometryState);
  plat::Renew(tunnelState);
  plat::Renew(rowBlitState);
}

}  // namespace koDraw
