// SPDX-License-Identifier: Zlib
// The shell's reset: each of its states made afresh, the recorder's file closed first.
#include "system/reset.h"

#include "platform/fresh.h"
#include "system/entry.h"
#include "system/errors.h"
#include "system/options.h"
#include "system/pacing.h"
#include "system/record.h"
#include "system/shell.h"
#include "system/textenc.h"
#include "system/utils.h"
#include "system/winproc.h"

namespace koSystem {

void ResetSystemModule() {
  plat::Renew(shellState);
  plat::Renew(windowProcState);
  plat::Renew(pacingState);
  plat::Renew(errorState);
  ResetOptions();
  ResetEntry();
  ResetRecording();
  ResetTextEncoding();
  plat::Renew(utilsState);
}

}  // namespace koSystem
