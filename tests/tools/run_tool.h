// SPDX-License-Identifier: Zlib
// Runs a built program of this project with its standard error folded into the output kept.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ToolRun {
  int status;
  std::string out;
};

inline ToolRun RunTool(const std::string& command) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  ToolRun r{-1, {}};
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline ToolRun RunKopack(const std::string& args) {
  return RunTool(std::string(KO_BUILD_DIR) + "/kopack " + args);
}
