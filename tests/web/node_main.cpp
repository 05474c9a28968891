// SPDX-License-Identifier: Zlib
// GoogleTest's main for the wasm test programs. Once a test has slept, main has been resumed
// by node and its return value goes nowhere; an explicit exit hands node the status. The
// runtime is still held by then and does not flush the C streams itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::fflush(nullptr);
  std::exit(status);
}
