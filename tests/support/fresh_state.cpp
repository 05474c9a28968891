// SPDX-License-Identifier: Zlib
// Every test starts from the state the process starts in, whatever ran before it in the same
// process (the suites also run whole and shuffled): each module's reset, then the working
// folder, the environment and the C random sequence as they were at start. Linked into every
// test program; the resets run again after the last test, so nothing is held at exit.
#include "support/fresh_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "draw/reset.h"
#include "game/game.h"
#include "input/reset.h"
#include "platform/reset.h"
#include "sound/reset.h"
#include "system/reset.h"

extern char** environ;

namespace {

std::string startFolder;
std::map<std::string, std::string> startEnvironment;

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> vars;
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) vars[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
  }
  return vars;
}

void RestoreEnvironment() {
  for (const auto& [name, value] : Environment())
    if (!startEnvironment.count(name)) unsetenv(name.c_str());
  for (const auto& [name, value] : startEnvironment) {
    const char* now = std::getenv(name.c_str());
    if (!now || value != now) setenv(name.c_str(), value.c_str(), 1);
  }
}

void ResetEverything() {
  ResetModules();
  if (!startFolder.empty() && chdir(startFolder.c_str()) != 0)
    ADD_FAILURE() << "cannot return to the starting folder " << startFolder;
  RestoreEnvironment();
  std::srand(1);
}

class FreshState : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { ResetEverything(); }
  void OnTestProgramEnd(const testing::UnitTest&) override { ResetEverything(); }
};

const bool registered = [] {
  if (char* cwd = getcwd(nullptr, 0)) {
    startFolder = cwd;
    std::free(cwd);
  }
  startEnvironment = Environment();
  testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
  return true;
}();

}  // namespace

void ResetModules() {
  // Modules let go of their surfaces and buffers before the platform frees the rest.
  ResetGameModule();
  koSound::ResetSoundModule();
  koDraw::ResetDrawModule();
  plat::ResetPlatform();
  koSystem::ResetInputModule();
  koSystem::ResetSystemModule();
}
