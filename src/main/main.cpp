// SPDX-License-Identifier: Zlib
// Process entry: hands argv to the library's start-up.
#include <cstdlib>

#include "system/entry.h"

int main(int argc, char** argv) {
  int status = koSystem::RunMain(argc, argv);
#ifdef __EMSCRIPTEN__
  // In a page main returns from a resumed wait, after which the runtime would neither end
  // the program nor know its status: it is ended here.
  std::exit(status);
#endif
  return status;
}
