// SPDX-License-Identifier: Zlib
// The entry's switches and the key script.
#include <sys/stat.h>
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
  // Both lists are static so that stored pointers such as capturePath stay valid after the return.
  // When the outer vector grows it moves the inner ones, whose elements stay at their addresses,
  // so even pointers into short strings survive later calls.
  static std::vector<std::vector<std::string>> keep;
  static std::vector<std::vector<char*>> keepArgv;
  // The first argument is the program's name; the switches start at the second.
  args.insert(args.begin(), "prog");
  keep.push_back(args);
  std::vector<char*> argv;
  // The pointers come from the kept copy, as args itself is gone once this function returns.
  for (auto& a : keep.back()) argv.push_back(a.data());
  // argv ends with a null pointer as in main, and the count passed below leaves it out: an empty
  // list gives a count of 1.
  argv.push_back(nullptr);
  keepArgv.push_back(argv);
  return ParseOptions(static_cast<int>(argv.size() - 1), keepArgv.back().data());
}

// Writes the text to a new temporary file and returns its path; the caller unlinks it. The length
// is passed explicitly, so a NUL byte inside the text reaches the file too.
static std::string script(const std::string& text) {
  char path[] = "/tmp/ko_keys_XXXXXX";
  int fd = mkstemp(path);
  FILE* f = fdopen(fd, "w");
  std::fwrite(text.data(), 1, text.size(), f);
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
  // Each parse starts from cleared options, so nothing of the full command line above may remain.
  ASSERT_EQ(parse({}), 1);
  EXPECT_EQ(runOptions.headless + runOptions.frames + runOptions.framesGiven + runOptions.noWait +
                runOptions.seedGiven,
            0);
  // 0 frames: the run ends before its first frame (the replay of a run that did).
  ASSERT_EQ(parse({"--frames", "0", "--seed", "4294967295"}), 1);
  // framesGiven tells a given 0 from an absent switch, as frames is 0 in both cases.
  EXPECT_EQ(runOptions.framesGiven, 1);
  EXPECT_EQ(runOptions.frames, 0);
  // 4294967295 is 2^32 - 1, the largest seed 32 bits can hold; reading it as a signed 32-bit
  // number would fail.
  EXPECT_EQ(runOptions.seed, 4294967295u);
}

TEST(Options, BadSwitchesAreRefused) {
  // Covers unknown switches, missing values, malformed or out-of-range numbers, a value joined
  // with '=' to a switch that takes none, and script paths that are missing or name a directory.
  const std::vector<std::vector<std::string>> bad = {
      {"--unknown"},          {"--frames"},          {"--frames", "x"},
      {"--frames", "-3"},     {"--frames", "99999999999"},
      {"--seed", "1.5"},      {"--keys"},            {"--capture"},
      // Exactly an optional '-' and digits: no blank on either side, no '+'.
      {"--frames", " 5"},     {"--frames", "+5"},    {"--frames", "5 "},
      {"--frames", "-"},      {"--frames", ""},      {"--frames", "\t5"},
      {"--seed", " 5"},       {"--seed", "+5"},      {"--seed", "5 "},
      {"--seed", "-1"},       {"--seed", "0x10"},
      {"--state"},            {"--record"},          {"--headless=1"},
      {"--keys", "/nonexistent/ko/keys.txt"},         {"--keys", "/tmp"},
  };
  for (const auto& args : bad) {
    // Googletest allows one stderr capture at a time, so each round has to end its own before the
    // next begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse(args), 0) << args[0];
    std::string err = testing::internal::GetCapturedStderr();
    // Six characters are all of "--keys" and "--seed" and enough to recognise the longer switches,
    // such as "--fram" for "--frames".
    EXPECT_NE(err.find(args[0].substr(0, 6)), std::string::npos) << err;
  }
}

TEST(Options, OtherArgumentsAreIgnoredAndHelpEndsTheReading) {
  // A launcher's file, a desktop entry's field code, a single-dash word: not switches.
  ASSERT_EQ(parse({"/home/u/game.txt", "--frames", "4", "%U", "-headless"}), 1);
  EXPECT_EQ(runOptions.frames, 4);
  EXPECT_EQ(runOptions.headless, 0);
  // --help and --version stop the reading where they stand.
  ASSERT_EQ(parse({"--help", "--bogus"}), 1);
  EXPECT_EQ(runOptions.help, 1);
  // The last --frames has no value and would be refused if it were read, so a result of 1 shows
  // that the reading stopped at --version.
  ASSERT_EQ(parse({"--frames", "2", "--version", "--frames"}), 1);
  EXPECT_EQ(runOptions.version, 1);
  EXPECT_EQ(runOptions.help, 0);
  testing::internal::CaptureStderr();
  // In the opposite order the bad switch is met first, and a later --help does not rescue the
  // line.
  EXPECT_EQ(parse({"--bogus", "--help"}), 0);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(parse({"--record", "r.keys"}), 1);
  EXPECT_STREQ(runOptions.recordPath, "r.keys");
}

TEST(Options, ExtraIntOption) {
  // Starts at a value the command line below does not give, so the 7 can only come from the parse.
  int32_t screen = -1;
  AddIntOption("--screen", &screen);
  ASSERT_EQ(parse({"--screen", "7", "--headless"}), 1);
  EXPECT_EQ(screen, 7);
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse({"--screen", "seven"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--screen"), std::string::npos);
}

TEST(Options, KeyScript) {
  // The comment, the empty line and the line of blanks yield no event, which leaves five. Two
  // events may share a frame, and they keep their order in the file.
  std::string path = script("# a comment\n\n1 Right down\n  \n1 V down\n30 Right up\n30 Escape down\n"
                            "31 4 up");  // no line end at the end
  // The limit equals the last event's frame: 31 is still allowed with --frames 31, and only a
  // later frame is refused.
  ASSERT_EQ(parse({"--keys", path, "--frames", "31"}), 1);
  ASSERT_EQ(runOptions.keyCount, 5);
  // Letters and digits use their character code as the key code; named keys map to the VK
  // constants.
  const KeyEvent expect[] = {{1, plat::VK_RIGHT, 1}, {1, 'V', 1}, {30, plat::VK_RIGHT, 0},
                             {30, plat::VK_ESCAPE, 1}, {31, '4', 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(runOptions.keys[i].frame, expect[i].frame) << i;
    EXPECT_EQ(runOptions.keys[i].vk, expect[i].vk) << i;
    EXPECT_EQ(runOptions.keys[i].down, expect[i].down) << i;
  }
  unlink(path.c_str());
}

TEST(Options, AltIsAScriptKey) {
  std::string path = script("1 Alt down\n2 Escape down\n2 Escape up\n3 Alt up\n");
  ASSERT_EQ(parse({"--keys", path}), 1);
  ASSERT_EQ(runOptions.keyCount, 4);
  EXPECT_EQ(runOptions.keys[0].vk, plat::VK_MENU);
  EXPECT_EQ(runOptions.keys[3].vk, plat::VK_MENU);
  EXPECT_EQ(runOptions.keys[3].down, 0);
  // KeyScriptName goes the other way, from key code to the name used in scripts.
  EXPECT_STREQ(KeyScriptName(plat::VK_MENU), "Alt");
  unlink(path.c_str());
}

// Only a regular file is a key script: a device that never ends, a pipe nobody writes to
// and a socket are refused at once with a line naming them, never waited on.
TEST(Options, KeyScriptsThatAreNotFilesAreRefused) {
  char dir[] = "/tmp/ko_fifo_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string fifo = std::string(dir) + "/keys.fifo";
  // Opening a FIFO for reading normally blocks until a writer appears, and here none ever does, so
  // a plain open would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // /dev/null would end at once and read as an empty script; refusing it too shows that the kind
  // of file decides, not how much it delivers.
  for (std::string path : {std::string("/dev/zero"), std::string("/dev/null"), fifo}) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse({"--keys", path}), 0);
    // The whole output is compared, so a second message would fail as well.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "--keys: " + path + " is not a regular file, not a key script\n");
  }
  unlink(fifo.c_str());
  rmdir(dir);
}

// The line count does not wrap past 2^31 lines (a counter started near there stands in for
// a 2 GiB script).
TEST(Options, KeyScriptLineCountIs64Bits) {
  std::string path = script("1 Left down\n2 Left sideways\n");
  // The bad line is the second one: 2147483646 + 2 = 2147483648, one more than a signed 32-bit
  // counter can hold.
  SetKeyScriptLineBase(2147483646);
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse({"--keys", path}), 0);
  std::string err = testing::internal::GetCapturedStderr();
  // The base outlives a parse, so it goes back to 0 before other tests check their line numbers.
  SetKeyScriptLineBase(0);
  EXPECT_NE(err.find(" line 2147483648: the third field must be down or up"), std::string::npos) << err;
  unlink(path.c_str());
}

// The script also has CR LF line ends, so the CR must not count as part of the third field. In the
// second script the literal is split after the mark because a hex escape would take the following
// 2 as one more digit.
TEST(Options, KeyScriptByteOrderMarkIsSkipped) {
  std::string path = script("\xEF\xBB\xBF# made by an editor\r\n2 C down\r\n");
  ASSERT_EQ(parse({"--keys", path}), 1);
  ASSERT_EQ(runOptions.keyCount, 1);
  EXPECT_EQ(runOptions.keys[0].frame, 2);
  EXPECT_EQ(runOptions.keys[0].vk, 'C');
  unlink(path.c_str());
  // Only at the very start: later it is a bad field.
  path = script("1 C down\n\xEF\xBB\xBF" "2 C up\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse({"--keys", path}), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2"), std::string::npos);
  unlink(path.c_str());
}

TEST(Options, BadKeyScriptLinesAreNamed) {
  const struct {
    const char* text;
    // The value for --frames, or null to leave the switch out.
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
      {"# nothing to play\n1 Up down\n", "0", "line 2"},
      {"+1 Up down\n", nullptr, "line 1"},
      {"1 alt down\n", nullptr, "line 1"},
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

// Lines whose fault the old reader missed or misreported: the reason and a quote of at most
// 80 bytes of the line, never more.
TEST(Options, KeyScriptFaultsAreSaidExactly) {
  const std::string longKey(40, 'R');
  // 12 + 200 + 1 = 213 bytes, well under the 1024 limit, so the line is refused for its fourth
  // field and not for its length. Its quote stops after 80 bytes, before the x.
  const std::string longLine = "1 Right down" + std::string(200, ' ') + "x";
  const struct {
    // A std::string and not a C string, because the case with a NUL byte would otherwise end
    // there.
    std::string text;
    const char* why;
    std::string quote;  // expected after "why: ", whole
  } cases[] = {
      {std::string("1 Right down\n2 Ri") + '\0' + "ght up\n", "a NUL byte in the line", "2 Ri\\x00ght up"},
      {"1 " + longKey + " down\n", "a field is longer than 31 bytes", "1 " + longKey + " down"},
      {"1 Right " + std::string(33, 'd') + "own\n", "a field is longer than 31 bytes",
       "1 Right " + std::string(33, 'd') + "own"},
      {longLine + "\n", "expected FRAME KEY down|up", longLine.substr(0, 80) + "..."},
      {"1 Right down\x1b[2J\n", "the third field must be down or up", "1 Right down\\x1B[2J"},
      {"1 " + std::string(2000, 'x') + "\n",
       "the line is longer than 1024 bytes", "1 " + std::string(78, 'x') + "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::string path = script(c.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse({"--keys", path}), 0);
    std::string err = testing::internal::GetCapturedStderr();
    // The message starts with text that includes the random path, so only its end is compared:
    // reason, quote and line end.
    std::string expect = std::string(c.why) + ": " + c.quote + "\n";
    // Without this check a shorter message would make the subtraction below wrap around, and
    // substr would throw instead of giving a readable failure.
    ASSERT_GE(err.size(), expect.size()) << err;
    EXPECT_EQ(err.substr(err.size() - expect.size()), expect) << err;
    unlink(path.c_str());
  }
}

TEST(Options, RunOutputsAreWrittenOnceThroughTheHooks) {
  char dir[] = "/tmp/ko_out_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string capture = std::string(dir) + "/c.bmp", state = std::string(dir) + "/s.json";
  ASSERT_EQ(parse({"--capture", capture, "--state", state}), 1);
  // Static, so that the lambda below can use them without a capture. They keep their values if the
  // test is repeated in one process, hence the reset to 0.
  static int captures;
  static std::string capturedPath;
  captures = 0;
  captureWriter = [](const char* p) -> int32_t {
    ++captures;
    capturedPath = p;
    return 1;
  };
  // This hook gets a stream that is already open, while the capture hook gets only the path.
  stateWriter = [](FILE* f) { std::fputs("{\"frame\": 3}", f); };
  // Makes the outputs due again, whatever ran before; of the two writes that follow, only the
  // first may call the hooks.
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
  // The hooks are globals, so they are cleared to keep later tests from calling these lambdas.
  captureWriter = nullptr;
  stateWriter = nullptr;
  std::string cmd = std::string("rm -rf ") + dir;
  (void)std::system(cmd.c_str());
}
