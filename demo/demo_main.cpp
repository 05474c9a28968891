// kodemo's entry: registers --screen N before handing the command line to the library.
#include "demo_screens.h"
#include "system/options.h"

int main(int argc, char** argv) {
  koSystem::AddIntOption("--screen", &demo::startScreen);
  return koSystem::RunMain(argc, argv);
}
