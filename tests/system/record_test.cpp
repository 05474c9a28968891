// SPDX-License-Identifier: Zlib
// The key recorder on its own: what becomes a line, with which frame, and that each frame's
// lines are on disk before the next frame runs.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/messages.h"
#include "system/record.h"

using namespace koSystem;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Recorder : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ko_record_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    path = dir + "/run.keys";
    ASSERT_EQ(StartRecording(path.c_str(), "belmoko", 77), 1);
  }
  void TearDown() override {
    StopRecording();
    unlink(path.c_str());
    rmdir(dir.c_str());
  }
  // The lines after the first (the seed and replay command).
  std::string body() {
    std::string all = readAll(path);
    size_t nl = all.find('\n');
    return nl == std::string::npos ? "" : all.substr(nl + 1);
  }
  std::string dir, path;
};

TEST_F(Recorder, LinesCarryTheFrameThatSawThem) {
  EXPECT_EQ(readAll(path),
            "# seed 77; replay with: belmoko --headless --no-wait --seed 77 --keys " + path +
                " --frames N (N from the last line)\n");
  RecordFrameStart(1);
  RecordKeyMessage(plat::WM_KEYDOWN, plat::VK_RIGHT);
  RecordKeyMessage(plat::WM_KEYDOWN, plat::VK_RIGHT);    // a held key's repeat
  RecordKeyMessage(plat::WM_KEYDOWN, plat::VK_SPACE);    // not a script key
  RecordKeyMessage(plat::WM_MOUSEMOVE, plat::VK_LEFT);   // not a key message
  RecordFrameStart(2);
  RecordFrameStart(3);
  // Pushed and released between two frames: two lines of one frame, in order.
  RecordKeyMessage(plat::WM_KEYDOWN, 'C');
  RecordKeyMessage(plat::WM_KEYUP, 'C');
  RecordKeyMessage(plat::WM_SYSKEYDOWN, '4');            // with Alt held
  RecordKeyMessage(plat::WM_KEYUP, plat::VK_RIGHT);
  RecordFrameStart(4);
  // On disk already: a run that crashes now keeps this much.
  EXPECT_EQ(body(), "2 Right down\n4 C down\n4 C up\n4 4 down\n4 Right up\n");
  RecordKeyMessage(plat::WM_KEYDOWN, plat::VK_ESCAPE);   // ends the run before frame 5
  EXPECT_EQ(StopRecording(), 1);
  EXPECT_EQ(body(),
            "2 Right down\n4 C down\n4 C up\n4 4 down\n4 Right up\n"
            "# not seen by a frame: 5 Escape down\n# 4 frames\n");
  // Stopped: nothing more is written, and a second stop is harmless.
  RecordKeyMessage(plat::WM_KEYDOWN, 'V');
  RecordFrameStart(5);
  EXPECT_EQ(StopRecording(), 1);
  EXPECT_NE(body().find("# 4 frames\n"), std::string::npos);
  EXPECT_EQ(body().find("V"), std::string::npos);
}

TEST_F(Recorder, ReplayCommandQuotesWhatTheShellWouldSplit) {
  StopRecording();
  std::string odd = dir + "/my run's.keys";
  ASSERT_EQ(StartRecording(odd.c_str(), "/opt/my games/belmoko", 1), 1);
  StopRecording();
  std::string first = readAll(odd);
  first = first.substr(0, first.find('\n'));
  EXPECT_EQ(first, "# seed 1; replay with: '/opt/my games/belmoko' --headless --no-wait --seed 1 --keys '" +
                       dir + "/my run'\\''s.keys' --frames N (N from the last line)");
  unlink(odd.c_str());
  // A line end in a name must not break the comment line.
  std::string nl = dir + "/two\nlines.keys";
  ASSERT_EQ(StartRecording(nl.c_str(), "belmoko", 1), 1);
  StopRecording();
  std::string text = readAll(nl);
  EXPECT_NE(text.find(" --keys $'" + dir + "/two\\x0Alines.keys' --frames N"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.find('\n') + 1), "# 0 frames\n");
  unlink(nl.c_str());
}

TEST_F(Recorder, AFileThatCannotBeWrittenIsSaid) {
  StopRecording();
  // /dev/full takes the open and refuses the first line: refused before the run.
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartRecording("/dev/full", "belmoko", 1), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--record: cannot write /dev/full"),
            std::string::npos);
  // A disk that fills during the run, the file size limit standing in for it: the failure is
  // said when it happens, and the file keeps whole lines of whole frames only.
  ASSERT_EQ(StartRecording(path.c_str(), "belmoko", 1), 1);
  std::string head = readAll(path);
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  // Room for two frames of "F Left down\nF Left up\n" (22 bytes) and part of the third.
  small.rlim_cur = static_cast<rlim_t>(head.size() + 50);
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  std::string err;
  for (int32_t frame = 1; frame <= 20; ++frame) {
    RecordKeyMessage(plat::WM_KEYDOWN, plat::VK_LEFT);
    RecordKeyMessage(plat::WM_KEYUP, plat::VK_LEFT);
    testing::internal::CaptureStderr();
    RecordFrameStart(frame);
    std::string said = testing::internal::GetCapturedStderr();
    if (!said.empty()) err += std::to_string(frame) + ": " + said;
  }
  testing::internal::CaptureStderr();
  int32_t stopped = StopRecording();
  std::string atStop = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(err, "3: --record: cannot write " + path +
                     ": File too large; it keeps frames 1 to 2 (replay with --frames 2)\n");
  EXPECT_EQ(atStop, "") << "said once";
  EXPECT_EQ(readAll(path), head + "1 Left down\n1 Left up\n2 Left down\n2 Left up\n");

  // The last line that does not fit is taken back whole too.
  ASSERT_EQ(StartRecording(path.c_str(), "belmoko", 1), 1);
  RecordKeyMessage(plat::WM_KEYDOWN, plat::VK_LEFT);
  RecordFrameStart(1);
  std::string before = readAll(path);
  small.rlim_cur = static_cast<rlim_t>(before.size() + 5);
  oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  RecordFrameStart(2);
  testing::internal::CaptureStderr();
  stopped = StopRecording();
  atStop = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(atStop, "--record: cannot write " + path +
                        ": File too large; it keeps frames 1 to 2 (replay with --frames 2)\n");
  EXPECT_EQ(readAll(path), before);
}

}  // namespace
