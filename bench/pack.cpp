// SPDX-License-Identifier: Zlib
// Finding the last of 100 pack entries by seeking past the others, next to reading the whole
// pack file once (the cost of a reader that does not seek). Entries are 256 x 256, about the
// size of a character sheet; with tiny entries the two costs meet, since the file is cached.
#include "machine_info.h"
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "draw/pack_format.h"

namespace {

constexpr uint16_t kSide = 256;

std::string PackFile() {
  static std::string path;
  if (!path.empty()) return path;
  path = "/tmp/bench_pack_" + std::to_string(getpid()) + ".pak";
  FILE* f = fopen(path.c_str(), "wb");
  std::vector<uint32_t> px(kSide * kSide, 0x336699);
  for (int i = 0; i < 100; i++) {
    std::string name = "ENTRY" + std::to_string(i) + ".BMP";
    koDraw::WritePackEntry(f, kSide, kSide, name.c_str(), px.data());
  }
  fclose(f);
  return path;
}

void FindLast(benchmark::State& state) {
  std::string path = PackFile();
  for (auto _ : state) {
    FILE* f = fopen(path.c_str(), "rb");
    koDraw::UseSmallPackBuffer(f);
    koDraw::PackEntry e;
    benchmark::DoNotOptimize(koDraw::FindPackEntry(f, "ENTRY99.BMP", &e));
    fclose(f);
  }
}

void ReadAll(benchmark::State& state) {
  std::string path = PackFile();
  static std::vector<char> buf(1 << 16);
  for (auto _ : state) {
    FILE* f = fopen(path.c_str(), "rb");
    size_t total = 0;
    while (size_t n = fread(buf.data(), 1, buf.size(), f)) total += n;
    benchmark::DoNotOptimize(total);
    fclose(f);
  }
}

BENCHMARK(FindLast);
BENCHMARK(ReadAll);

// Prints the ratio line after the usual report.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.benchmark_name() == "FindLast") find = r.GetAdjustedRealTime();
      if (r.benchmark_name() == "ReadAll") all = r.GetAdjustedRealTime();
    }
  }
  double find = 0, all = 0;
};

}  // namespace

int main(int argc, char** argv) {
  PrintMachineInfo();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::remove(PackFile().c_str());
  printf("info pack_entry_bytes %d B\n", 2 * kSide * kSide);
  if (reporter.all > 0) printf("ratio pack_find_last_of_100_vs_read_all %.3f\n", reporter.find / reporter.all);
  return 0;
}
