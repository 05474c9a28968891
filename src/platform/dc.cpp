// SPDX-License-Identifier: Zlib
// Drawing contexts on surfaces: a context starts with GDI's defaults each time it is taken
// and is refused while its surface is lost. The drawing itself is in platform/raster.
#include "platform/dc.h"

namespace plat {

bool GetDC(Surface* s, Dc* dc) {
  if (!dc) return false;
  *dc = Dc{};
  if (!s || s->lost) return false;
  dc->surface = s;
  s->busy++;
  return true;
}

int32_t ReleaseDC(Dc* dc) {
  if (!dc || !dc->surface) return DDERR_INVALIDPARAMS;
  Surface* s = dc->surface;
  s->writes++;
  if (s->busy > 0) s->busy--;
  dc->surface = nullptr;
  return DD_OK;
}

}  // namespace plat
