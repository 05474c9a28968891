// SPDX-License-Identifier: Zlib
// Mixing 64 voices (44100 Hz stereo 16-bit, each with its own volume, pan and frequency) for
// one second of output, next to a plain loop doing one multiply-add per voice and output
// sample over the same data.
#include "machine_info.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <time.h>

#include "platform/audio.h"

namespace {

constexpr int kVoices = 64;
constexpr int kFrames = plat::kMixRate;  // one second of output
constexpr uint32_t kSourceFrames = 44100 * 2;

double Seconds(void (*fn)(), int reps) {
  double best = 1e9;
  for (int r = 0; r < reps; ++r) {
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    fn();
    clock_gettime(CLOCK_MONOTONIC, &t1);
    best = std::min(best, (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) * 1e-9);
  }
  return best;
}

std::vector<float> out(2 * kFrames);
std::vector<std::vector<float>> plain(kVoices);
float gains[kVoices];
volatile float sink;

void MixOurs() {
  plat::AudioRender(out.data(), kFrames);
  sink = out[kFrames];
}

void MixPlain() {
  std::fill(out.begin(), out.end(), 0.0f);
  for (int v = 0; v < kVoices; ++v) {
    const float* s = plain[v].data();
    float g = gains[v];
    float* o = out.data();
    for (int i = 0; i < 2 * kFrames; ++i) o[i] += s[i] * g;
  }
  sink = out[kFrames];
}

}  // namespace

int main() {
  PrintMachineInfo();
  plat::AudioSetManual(1);
  plat::AudioOpen();
  const uint8_t fmt[18] = {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0, 0, 0};
  std::vector<int16_t> pcm(kSourceFrames * 2);
  for (int v = 0; v < kVoices; ++v) {
    for (uint32_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<int16_t>(8000 * std::sin(0.001 * (v + 1) * i));
    plain[v].resize(pcm.size());
    for (uint32_t i = 0; i < pcm.size(); ++i) plain[v][i] = pcm[i] / 32768.0f;
    gains[v] = 0.5f + v / 256.0f;
    plat::SoundBuffer b;
    plat::AudioCreateBuffer(fmt, sizeof fmt, pcm.size() * 2, 0, &b);
    void *p1, *p2;
    uint32_t n1, n2;
    plat::AudioLock(b, 0, pcm.size() * 2, &p1, &n1, &p2, &n2);
    std::memcpy(p1, pcm.data(), n1);
    plat::AudioUnlock(b, p1, n1, p2, n2);
    plat::AudioSetVolume(b, -100 * (v % 20));
    plat::AudioSetPan(b, 300 * (v % 21) - 3000);
    plat::AudioSetFrequency(b, 44100 - 200 * (v % 16) + 150 * (v % 7));
    plat::AudioPlay(b, 1);
  }
  MixOurs();
  MixPlain();
  // Interleaved rounds, best of each, so that load from elsewhere hits both alike.
  double ours = 1e9, ref = 1e9;
  for (int r = 0; r < 25; ++r) {
    ours = std::min(ours, Seconds(MixOurs, 1));
    ref = std::min(ref, Seconds(MixPlain, 1));
  }
  std::printf("mix 64 voices, 1 s of output: %.3f ms; plain loop %.3f ms\n", ours * 1e3, ref * 1e3);
  std::printf("ratio mix_64_voices_vs_plain_loop %.3f\n", ours / ref);
  std::printf("info mix_core_share %.3f %%\n", ours * 100.0);
  return 0;
}
