// SPDX-License-Identifier: Zlib
// Writes kodemo's sounds into the folder given: two short WAVE sounds synthesised from sine
// waves and a looping MIDI tune, so the demo ships no recorded files.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ko/math.h"

namespace {

// Synthesises two sounds as vectors of 16-bit samples and a tune as MIDI bytes, each complete in
// memory before its file is opened. main passes the samples through Wave, which puts a WAVE header
// before them, and hands the result to Save; the tune goes to Save as it is. Put16 and Put32
// append little-endian values, as WAVE needs, while Tune writes its track length big-endian by
// hand, as MIDI needs.
void Put16(std::vector<uint8_t>* b, uint32_t v) {
  b->push_back(v & 0xFF);
  b->push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutText(std::vector<uint8_t>* b, const char* t) {
  while (*t) b->push_back(static_cast<uint8_t>(*t++));
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // fclose runs even after a short write, and its result counts too, since buffered bytes may fail
  // to reach the disk only then.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// 16-bit mono PCM at 22050 Hz.
std::vector<uint8_t> Wave(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  const uint32_t rate = 22050, data = static_cast<uint32_t>(samples.size() * 2);
  PutText(&b, "RIFF");
  Put32(&b, 36 + data);
  PutText(&b, "WAVEfmt ");
  Put32(&b, 16);
  Put16(&b, 1);
  Put16(&b, 1);
  Put32(&b, rate);
  Put32(&b, rate * 2);
  Put16(&b, 2);
  Put16(&b, 16);
  PutText(&b, "data");
  Put32(&b, data);
  for (int16_t s : samples) Put16(&b, static_cast<uint16_t>(s));
  return b;
}

std::vector<int16_t> Chime() {
  std::vector<int16_t> s;
  for (int i = 0; i < 22050 * 6 / 10; ++i) {
    double t = i / 22050.0, env = koMath::Exp(-t * 6.0);
    // The three weights add up to 1, so a sample stays within 26000 and fits int16_t.
    double v = 0.55 * koMath::Sin(2 * M_PI * 880 * t) + 0.3 * koMath::Sin(2 * M_PI * 1320 * t) +
               0.15 * koMath::Sin(2 * M_PI * 2640 * t);
    s.push_back(static_cast<int16_t>(v * env * 26000));
  }
  return s;
}

std::vector<int16_t> Blip() {
  std::vector<int16_t> s;
  for (int i = 0; i < 22050 * 12 / 100; ++i) {
    double t = i / 22050.0, f = 500 + 2500 * t;
    // The sign of the sine makes a square wave. As f itself grows with t, the pitch rises at twice
    // its slope, from 500 to about 1100 Hz.
    double v = koMath::Sin(2 * M_PI * f * t) > 0 ? 1.0 : -1.0;
    s.push_back(static_cast<int16_t>(v * (1.0 - t / 0.12) * 9000));
  }
  return s;
}

void VarLen(std::vector<uint8_t>* b, uint32_t v) {
  uint8_t bytes[4];
  int n = 0;
  // Seven-bit groups are gathered low first and written high first, with the top bit set on all
  // but the last: 180 becomes 0x81 0x34.
  do bytes[n++] = v & 0x7F, v >>= 7; while (v);
  while (n--) b->push_back(bytes[n] | (n ? 0x80 : 0));
}

// A type 0 file: a vibraphone over a bass line, eight bars at 120 beats a minute.
std::vector<uint8_t> Tune() {
  std::vector<uint8_t> t;
  const uint8_t tempo[] = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  t.insert(t.end(), tempo, tempo + sizeof tempo);
  const uint8_t programs[] = {0x00, 0xC0, 11, 0x00, 0xC1, 32};
  t.insert(t.end(), programs, programs + sizeof programs);
  const int melody[] = {72, 76, 79, 76, 77, 81, 84, 81, 79, 76, 72, 76, 74, 77, 71, 74};
  const int bass[] = {48, 53, 48, 43};
  for (int i = 0; i < 16; ++i) {
    // 12 ticks of gap and 180 of sound make 192, two beats of 96, so sixteen notes span eight bars
    // of four.
    VarLen(&t, i == 0 ? 0 : 12);  // a short gap between the notes
    t.insert(t.end(), {0x90, static_cast<uint8_t>(melody[i]), 96});
    if (i % 4 == 0) {
      VarLen(&t, 0);
      t.insert(t.end(), {0x91, static_cast<uint8_t>(bass[i / 4]), 80});
    }
    VarLen(&t, 180);
    t.insert(t.end(), {0x80, static_cast<uint8_t>(melody[i]), 64});
    if (i % 4 == 3) {
      VarLen(&t, 0);
      t.insert(t.end(), {0x81, static_cast<uint8_t>(bass[i / 4]), 64});
    }
  }
  VarLen(&t, 0);
  t.insert(t.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> f;
  PutText(&f, "MThd");
  f.insert(f.end(), {0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
  PutText(&f, "MTrk");
  const uint32_t n = static_cast<uint32_t>(t.size());
  f.insert(f.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                     static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
  f.insert(f.end(), t.begin(), t.end());
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  // && stops at the first file that fails, so later ones are not written.
  bool ok = Save(dir + "chime.wav", Wave(Chime())) &&
            Save(dir + "blip.wav", Wave(Blip())) && Save(dir + "tune.mid", Tune());
  if (!ok) std::fprintf(stderr, "%s: cannot write the demo sounds into %s\n", argv[0], argv[1]);
  return ok ? 0 : 1;
}
