// SPDX-License-Identifier: Zlib
// What each benchmark prints first, so figures from two machines can be told apart: the
// processor's model name and the load average the run started under.
#pragma once
#include <cstdio>
#include <cstring>

inline void PrintMachineInfo() {
  char line[512];
  if (FILE* f = std::fopen("/proc/cpuinfo", "r")) {
    while (std::fgets(line, sizeof line, f)) {
      if (std::strncmp(line, "model name", 10) != 0) continue;
      const char* v = std::strchr(line, ':');
      if (!v) break;
      v += 1 + (v[1] == ' ');
      line[std::strcspn(line, "\n")] = 0;
      std::printf("info cpu %s\n", v);
      break;
    }
    std::fclose(f);
  }
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fgets(line, sizeof line, f)) {
      line[std::strcspn(line, "\n")] = 0;
      std::printf("info loadavg %s\n", line);
    }
    std::fclose(f);
  }
  std::fflush(stdout);
}
