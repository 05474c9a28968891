// Process entry: hands argv to the library's start-up.
#include "system/options.h"

int main(int argc, char** argv) { return koSystem::RunMain(argc, argv); }
