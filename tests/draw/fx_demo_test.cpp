// SPDX-License-Identifier: Zlib
// kodemo end to end: headless runs save captures; the arrow keys step through the screens
// (and wrap round), and each screen shows its own picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/own_process.h"

namespace {

// Runs of this suite from several build folders at once must not share their files.
std::string Dir() { return testing::TempDir() + "kodemo" + std::to_string(getpid()) + "_"; }

// Runs kodemo headless for `frames` frames with extra arguments; the capture's bytes.
std::vector<char> RunDemo(const std::string& name, int frames, const std::string& args) {
  const std::string capture = Dir() + "kodemo_" + name + ".bmp";
  std::remove(capture.c_str());
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") +
                          KO_BUILD_DIR + "/kodemo --headless --no-wait --frames " +
                          std::to_string(frames) + " " + args + " --capture " + capture +
                          " > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(capture, std::ios::binary);
  std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
  std::remove(capture.c_str());
  return bytes;
}

std::string Keys(const std::string& name, const std::string& key) {
  const std::string path = Dir() + "kodemo_" + name + ".keys";
  std::ofstream(path) << "3 " << key << " down\n4 " << key << " up\n";
  return path;
}

}  // namespace

class FxDemo : public OwnProcessTest {};

TEST_F(FxDemo, ScreensDifferAndArrowsStepThroughThem) {
  const std::vector<char> rotations = RunDemo("rot", 10, "--screen 4");
  const std::vector<char> tunnel = RunDemo("tun", 10, "--screen 7");
  ASSERT_EQ(rotations.size(), 58u + 800u * 3 * 600);
  ASSERT_EQ(tunnel.size(), rotations.size());
  EXPECT_NE(rotations, tunnel);
  // Right at frame 3: the next screen has been drawn for frames 3 to 12, as a run that
  // starts on it draws it for 10 frames.
  EXPECT_EQ(RunDemo("right", 12, "--screen 3 --keys " + Keys("right", "Right")), rotations);
  // Left from the first screen wraps to the last.
  EXPECT_EQ(RunDemo("left", 12, "--screen 0 --keys " + Keys("left", "Left")),
            RunDemo("last", 10, "--screen -1"));
  for (const char* name : {"right", "left"}) std::remove((Dir() + "kodemo_" + name + ".keys").c_str());
}
