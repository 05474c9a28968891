// SPDX-License-Identifier: Zlib
// kodemo's entry: registers --screen N before handing the command line to the library.
#include "demo_screens.h"
#include "ko/system.h"

int main(int argc, char** argv) {
  koSystem::AddIntOption("--screen", &demo::startScreen,
                         "the screen the tour starts on: 0 the first, numbers wrap round");
  return koSystem::RunMain(argc, argv);
}
