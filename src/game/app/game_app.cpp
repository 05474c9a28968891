// The game's executable: the library's entry runs the game's set-up and frame.
#include "system/options.h"

int main(int argc, char** argv) { return koSystem::RunMain(argc, argv); }
