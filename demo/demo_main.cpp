// SPDX-License-Identifier: Zlib
// kodemo's entry: registers --screen N before handing the command line to the library.
#include <cstdlib>

#include "demo_screens.h"
#include "ko/system.h"

int main(int argc, char** argv) {
  koSystem::AddIntOption("--screen", &demo::startScreen,
                         "the screen the tour starts on: 0 the first, numbers wrap round");
  int status = koSystem::RunMain(argc, argv);
#ifdef __EMSCRIPTEN__
  // In a page main returns from a resumed wait, after which the runtime would neither end
  // the program nor know its status: it is ended here.
  std::exit(status);
#endif
  return status;
}
