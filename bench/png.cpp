// SPDX-License-Identifier: Zlib
// The pack tool's PNG reader on a 16 x 16 picture whose compressed stream runs on with 64 MiB
// of zeros after its rows, next to inflating that stream whole (what a reader that finishes the
// stream pays). The reader stops once the rows are read, so the ratio stays far below 1.
#include "machine_info.h"
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "png_file.h"

namespace {

constexpr int kSide = 16;
// A whole multiple of the 1 MiB zero block that Stream feeds, so its loop adds exactly this much
// in 64 rounds.
constexpr size_t kExtra = size_t(64) << 20;

// Most significant byte first, the order PNG uses for chunk lengths, checksums and picture sizes:
// 16 becomes 0, 0, 0, 16.
void Put32BE(std::vector<uint8_t>* b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b->push_back(uint8_t(v >> s));
}

// The compressed rows (filter byte 0, RGB) followed by kExtra zero bytes in the same stream.
const std::vector<uint8_t>& Stream() {
  // Built on the first call and kept, so both benchmarks work on the same compressed bytes.
  static std::vector<uint8_t> z;
  if (!z.empty()) return z;
  // A row is 1 + 3 * 16 = 49 bytes, so the picture takes 784; the fill also covers the filter
  // bytes, which the next loop resets to 0.
  std::vector<uint8_t> rows(kSide * (1 + 3 * kSide), 0x40), zeros(1 << 20, 0);
  for (int y = 0; y < kSide; y++) rows[y * (1 + 3 * kSide)] = 0;
  z_stream s{};
  deflateInit(&s, 9);
  std::vector<uint8_t> out(1 << 16);
  auto feed = [&](const std::vector<uint8_t>& in, int flush) {
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = uInt(in.size());
    // A full output buffer may mean deflate holds more, so it is called again until it leaves room
    // to spare.
    do {
      s.next_out = out.data();
      s.avail_out = uInt(out.size());
      deflate(&s, flush);
      z.insert(z.end(), out.data(), out.data() + (out.size() - s.avail_out));
    } while (s.avail_out == 0);
  };
  feed(rows, Z_NO_FLUSH);
  for (size_t n = 0; n < kExtra; n += zeros.size()) feed(zeros, Z_NO_FLUSH);
  // No new input, but this flush writes out what deflate still holds and ends the stream;
  // InflateWhole relies on that end to finish with Z_STREAM_END.
  feed({}, Z_FINISH);
  deflateEnd(&s);
  return z;
}

const std::vector<uint8_t>& File() {
  static std::vector<uint8_t> b;
  if (!b.empty()) return b;
  b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    Put32BE(&b, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, hence the joined copy.
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    b.insert(b.end(), body.begin(), body.end());
    Put32BE(&b, uint32_t(crc32(0, body.data(), uInt(body.size()))));
  };
  std::vector<uint8_t> ihdr;
  Put32BE(&ihdr, kSide);
  Put32BE(&ihdr, kSide);
  // Bit depth 8 and colour type 2 (RGB) match the 3 bytes a pixel in Stream; the zeros are
  // compression, filter and no interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", Stream());
  chunk("IEND", {});
  return b;
}

void DecodeWithExtraData(benchmark::State& state) {
  // Fetched before the timed loop, so building the file is not measured.
  const std::vector<uint8_t>& file = File();
  for (auto _ : state) {
    plat::Bitmap bmp;
    std::string why;
    if (!kopack::DecodePng(file.data(), file.size(), &bmp, &why)) state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(bmp.colors.data());
  }
}

void InflateWhole(benchmark::State& state) {
  const std::vector<uint8_t>& z = Stream();
  std::vector<uint8_t> out(1 << 16);
  for (auto _ : state) {
    z_stream s{};
    inflateInit(&s);
    s.next_in = const_cast<Bytef*>(z.data());
    s.avail_in = uInt(z.size());
    int r;
    // Each round overwrites the same 64 KiB; any result but Z_OK, the stream's end included, stops
    // the loop.
    do {
      s.next_out = out.data();
      s.avail_out = uInt(out.size());
      r = inflate(&s, Z_NO_FLUSH);
    } while (r == Z_OK);
    benchmark::DoNotOptimize(s.total_out);
    inflateEnd(&s);
  }
}

BENCHMARK(DecodeWithExtraData);
BENCHMARK(InflateWhole)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // Times arrive in each benchmark's own unit, so 20 ms becomes 2e7 ns before the two are
      // divided.
      double ns = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1e6 : 1);
      if (r.benchmark_name() == "DecodeWithExtraData") decode = ns;
      if (r.benchmark_name() == "InflateWhole") inflate = ns;
    }
  }
  // Each stays 0 if its benchmark did not run, for instance when filtered out on the command line;
  // main then has no divisor and prints no ratio.
  double decode = 0, inflate = 0;
};

}  // namespace

int main(int argc, char** argv) {
  PrintMachineInfo();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printf("info png_file_bytes %zu B\n", File().size());
  if (reporter.inflate > 0)
    printf("ratio png_extra_compressed_data_vs_inflating_it %.6f\n", reporter.decode / reporter.inflate);
  return 0;
}
