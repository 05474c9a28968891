// SPDX-License-Identifier: Zlib
// GoogleTest's main for the wasm test programs. Once a test has slept, main has been resumed
// by node and its return value goes nowhere; an explicit exit hands node the status.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::exit(RUN_ALL_TESTS());
}
