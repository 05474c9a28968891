// SPDX-License-Identifier: Zlib
// The input module's reset to its process start, for tests that run one after another.
#pragma once

namespace koSystem {

// Key-event variables, the press-and-release detector, the Alt mode, the input lock and
// both joysticks' centres and states back to their start values. The platform's key-down
// table and devices are the platform's (platform/reset.h).
void ResetInputModule();

}  // namespace koSystem
