// SPDX-License-Identifier: Zlib
// Process entry: hands argv to the library's start-up.
#include "system/entry.h"

int main(int argc, char** argv) { return koSystem::RunMain(argc, argv); }
