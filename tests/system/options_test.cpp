// The entry's switches and the key script.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/messages.h"
#include "system/options.h"

using namespace koSystem;

// Parses a command line; the arguments are kept alive, as runOptions points into them.
static int32_t parse(std::vector<std::string> args) {
  static std::vector<std::vector<std::string>> keep;
  static std::vector<std::vector<char*>> keepArgv;
  args.insert(args.begin(), "prog");
  keep.push_back(args);
  std::vector<char*> argv;
  for (auto& a : keep.back()) argv.push_back(a.data());
  argv.push_back(nullptr);
  keepArgv.push_back(argv);
  return ParseOptions(static_cast<int>(argv.size() - 1), keepArgv.back().data());
}

static std::string script(const std::string& text) {
  char path[] = "/tmp/ko_keys_XXXXXX";
  int fd = mkstemp(path);
  FILE* f = fdopen(fd, "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
  return path;
}

TEST(Options, Switches) {
  ASSERT_EQ(parse({"--headless", "--frames", "900", "--no-wait", "--seed", "42", "--capture",
                   "a.bmp", "--state", "s.json"}),
            1);
  EXPECT_EQ(runOptions.headless, 1);
  EXPECT_EQ(runOptions.frames, 900);
  EXPECT_EQ(runOptions.noWait, 1);
  EXPECT_EQ(runOptions.seedGiven, 1);
  EXPECT_EQ(runOptions.seed, 42u);
  EXPECT_STREQ(runOptions.capturePath, "a.bmp");
  EXPECT_STREQ(runOptions.statePath, "s.json");
  ASSERT_EQ(parse({}), 1);
  EXPECT_EQ(runOptions.headless + runOptions.frames + runOptions.noWait + runOptions.seedGiven, 0);
}

TEST(Options, BadSwitchesAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--unknown"},          {"--frames"},          {"--frames", "x"},
      {"--frames", "0"},      {"--frames", "-3"},    {"--frames", "99999999999"},
      {"--seed", "1.5"},      {"--keys"},            {"--capture"},
      {"--state"},            {"-headless"},         {"--headless=1"},
      {"--keys", "/nonexistent/ko/keys.txt"},
  };
  for (const auto& args : bad) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse(args), 0) << args[0];
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(args[0].substr(0, 6)), std::string::npos) << err;
  }
}

TEST(Options, ExtraIntOption) {
  int32_t screen = -1;
  AddIntOption("--screen", &screen);
  ASSERT_EQ(parse({"--screen", "7", "--headless"}), 1);
  EXPECT_EQ(screen, 7);
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse({"--screen", "seven"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--screen"), std::string::npos);
}

TEST(Options, KeyScript) {
  std::string path = script("# a comment\n\n1 Right down\n  \n1 V down\n30 Right up\n30 Escape down\n"
                            "31 4 up");  // no line end at the end
  ASSERT_EQ(parse({"--keys", path, "--frames", "31"}), 1);
  ASSERT_EQ(runOptions.keyCount, 5);
  const KeyEvent expect[] = {{1, plat::VK_RIGHT, 1}, {1, 'V', 1}, {30, plat::VK_RIGHT, 0},
                             {30, plat::VK_ESCAPE, 1}, {31, '4', 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(runOptions.keys[i].frame, expect[i].frame) << i;
    EXPECT_EQ(runOptions.keys[i].vk, expect[i].vk) << i;
    EXPECT_EQ(runOptions.keys[i].down, expect[i].down) << i;
  }
  unlink(path.c_str());
}

TEST(Options, BadKeyScriptLinesAreNamed) {
  const struct {
    const char* text;
    const char* frames;
    const char* line;
  } cases[] = {
      {"1 Right down\n2 right down\n", nullptr, "line 2"},   // case as written
      {"1 Right press\n", nullptr, "line 1"},
      {"5 Left down\n4 Left up\n", nullptr, "line 2"},       // frames never decrease
      {"0 Left down\n", nullptr, "line 1"},                  // counted from 1
      {"1 Left down extra\n", nullptr, "line 1"},
      {"1 Left\n", nullptr, "line 1"},
      {"x Left down\n", nullptr, "line 1"},
      {"\n#\n3 Space down\n", nullptr, "line 3"},
      {"1 Up down\n11 Up up\n", "10", "line 2"},             // past --frames
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = script(c.text);
    std::vector<std::string> args = {"--keys", path};
    if (c.frames) args.insert(args.end(), {"--frames", c.frames});
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse(args), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    unlink(path.c_str());
  }
}

TEST(Options, RunOutputsAreWrittenOnceThroughTheHooks) {
  char dir[] = "/tmp/ko_out_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string capture = std::string(dir) + "/c.bmp", state = std::string(dir) + "/s.json";
  ASSERT_EQ(parse({"--capture", capture, "--state", state}), 1);
  static int captures;
  static std::string capturedPath;
  captures = 0;
  captureWriter = [](const char* p) -> int32_t {
    ++captures;
    capturedPath = p;
    return 1;
  };
  stateWriter = [](FILE* f) { std::fputs("{\"frame\": 3}", f); };
  ResetRunOutputs();
  WriteRunOutputs();
  WriteRunOutputs();
  EXPECT_EQ(captures, 1);
  EXPECT_EQ(capturedPath, capture);
  FILE* f = std::fopen(state.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[64] = {};
  ASSERT_NE(std::fgets(buf, sizeof buf, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(buf, "{\"frame\": 3}");
  captureWriter = nullptr;
  stateWriter = nullptr;
  std::string cmd = std::string("rm -rf ") + dir;
  (void)std::system(cmd.c_str());
}
