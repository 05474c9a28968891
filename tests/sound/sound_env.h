// SPDX-License-Identifier: Zlib
// Shared set-up for the sound tests: a hand-driven mixer, the notice sink, a fresh sound table,
// and scratch folders beside the test program (the loaders read relative to it).
#pragma once
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/notices.h"
#include "sound/device.h"
#include "system/shell.h"

namespace soundtest {

inline std::string ExeDir() {
  std::string p = plat::ExePath();
  return p.substr(0, p.rfind('/') + 1);
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  int c;
  while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return out;
}

// Empties and removes a folder beside the test program.
inline void Sweep(const std::string& name) {
  std::string dir = ExeDir() + name;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') unlink((dir + "/" + e->d_name).c_str());
    closedir(d);
  }
  rmdir(dir.c_str());
}

// An empty folder beside the test program, short enough for the 30-character names and one
// per process (tests run side by side); its name relative to the executable folder.
inline std::string Scratch() {
  std::string name = "s" + std::to_string(getpid());
  Sweep(name);
  mkdir((ExeDir() + name).c_str(), 0755);
  return name;
}

inline std::vector<uint8_t> Fixture(const char* name) {
  return ReadBytes(std::string(KO_TEST_DATA) + "/wav/" + name);
}

inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A canonical PCM WAVE file.
inline std::vector<uint8_t> Wave(int channels, uint32_t rate, int bits,
                                 const std::vector<uint8_t>& data) {
  std::vector<uint8_t> w = {'R', 'I', 'F', 'F'};
  Put32(w, 36 + static_cast<uint32_t>(data.size()));
  for (char c : std::string("WAVEfmt ")) w.push_back(c);
  Put32(w, 16);
  int align = channels * bits / 8;
  w.insert(w.end(), {1, 0, static_cast<uint8_t>(channels), 0});
  Put32(w, rate);
  Put32(w, rate * align);
  w.insert(w.end(), {static_cast<uint8_t>(align), 0, static_cast<uint8_t>(bits), 0});
  for (char c : std::string("data")) w.push_back(c);
  Put32(w, static_cast<uint32_t>(data.size()));
  w.insert(w.end(), data.begin(), data.end());
  return w;
}

// 16-bit mono samples as bytes.
inline std::vector<uint8_t> Samples16(const std::vector<int16_t>& s) {
  std::vector<uint8_t> b;
  for (int16_t x : s) {
    b.push_back(static_cast<uint8_t>(x));
    b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(x) >> 8));
  }
  return b;
}

inline std::vector<float> Render(int frames) {
  std::vector<float> out(2 * frames);
  plat::AudioRender(out.data(), frames);
  return out;
}

inline std::string LastNotice() {
  const auto& n = plat::Notices();
  return n.empty() ? std::string() : n.back().text;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::AudioSetManual(1);
    plat::UseNoticeSink(true);
    plat::ClearNotices();
    koSystem::appActive = 1;  // the message pump hands this to the mixer
    ASSERT_EQ(koSound::StartUp(), 1);
    folder = Scratch();
  }
  void TearDown() override {
    for (int i = 0; i < koSound::kSoundObjects; ++i) koSound::ReleaseObject(i);
    Sweep(folder);
  }
  // Writes a file into the scratch folder and returns its name relative to the executable.
  std::string Put(const char* name, const std::vector<uint8_t>& bytes) {
    WriteBytes(ExeDir() + folder + "/" + name, bytes);
    return folder + "\\" + name;
  }
  std::string folder;
};

}  // namespace soundtest
