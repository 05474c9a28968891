// SPDX-License-Identifier: Zlib
// Runs the real game binary headless, the way a player's machine would with the test
// switches, and reads back what it wrote: the exit status, peak memory, the JSON state and
// the capture.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bmp.h"

struct RunResult {
  int status = -1;   // exit status, or -1 when it did not exit normally
  long maxRssKb = 0;
  std::string state;  // the --state file's text
};

inline std::string MakeTempDir() {
  char pattern[] = "/tmp/belmoko_test_XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the game with the given switches in a working folder, by default the build folder
// (where map_data.txt is written); the pictures are always those beside the game.
inline RunResult RunGame(const std::vector<std::string>& args, const std::string& statePath,
                         const std::string& folder = KO_BUILD_DIR) {
  RunResult result;
#ifndef __EMSCRIPTEN__  // a wasm program has no processes; the tests that run the game skip there
  std::string exe = std::string(KO_BUILD_DIR) + "/belmoko";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(120);
    std::string log = statePath + ".log";
    if (!freopen(log.c_str(), "w", stderr)) _exit(121);
    if (!freopen("/dev/null", "w", stdout)) _exit(122);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(123);
  }
  int status = 0;
  struct rusage usage {};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.maxRssKb = usage.ru_maxrss;
  }
#endif
  if (!statePath.empty()) result.state = ReadText(statePath);
  return result;
}

// The number after "key": at the first place it occurs after `from` in a JSON text.
inline double JsonNumber(const std::string& json, const std::string& key, size_t from = 0) {
  size_t at = json.find("\"" + key + "\": ", from);
  if (at == std::string::npos) return -1e30;
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}
inline size_t JsonFind(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\"");
  return at == std::string::npos ? 0 : at;
}

// The green mask of the back buffer the capture came from: a 565 buffer leaves some green
// with its third-lowest bit set, a 555 buffer never does.
inline uint32_t GreenMaskOf(const plat::Bitmap& capture) {
  for (uint32_t c : capture.colors)
    if ((c >> 8) & 0x04) return 0xFC;
  return 0xF8;
}
// A colour as the 16-bit back buffer keeps it and the capture writes it back.
inline uint32_t greenMask = 0xFC;
inline uint32_t Through16(uint32_t c) {
  uint32_t r = c & 0xF8, g = (c >> 8) & greenMask, b = (c >> 16) & 0xF8;
  return r | (g << 8) | (b << 16);
}
