// The real program run headless: the switches end it where they say, a scripted Escape ends
// it early, and bad switches or script lines stop it before any window with a message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Outcome {
  int status;
  std::string err;
};

class EntryRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ko_entry_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
  }
  // Runs belmoko in the test's folder with its own runtime folder; stderr is kept.
  Outcome run(const std::string& args) {
    std::string cmd = "cd '" + dir + "' && XDG_RUNTIME_DIR='" + dir + "' KO_TRACE_SHUTDOWN=1 timeout 20 '" +
                      std::string(KO_BUILD_DIR) + "/belmoko' " + args + " 2>'" + dir + "/err' >/dev/null";
    int status = std::system(cmd.c_str());
    std::ifstream in(dir + "/err");
    std::stringstream ss;
    ss << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
  static int count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
  }
  std::string dir;
};

TEST_F(EntryRun, FramesEndTheRunWithOneShutdownAndNoLock) {
  Outcome r = run("--headless --frames 5 --no-wait --seed 1");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count(r.err, "koSystem::Shutdown"), 1) << r.err;
  EXPECT_NE(access((dir + "/\xE3\x83\x99\xE3\x83\xAB\xE3\x83\xA2\xE3\x82\xB3\xEF\xBC\x81:KoMutex").c_str(), F_OK), 0)
      << "a headless run takes no instance lock";
}

TEST_F(EntryRun, ScriptedEscapeEndsTheRunEarly) {
  // Without the Escape this would run for more than 20 minutes at 13 ms a frame.
  write("keys.txt", "# walk, then leave\n1 Right down\n2 Right up\n3 Escape down\n");
  Outcome r = run("--headless --frames 100000 --keys keys.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count(r.err, "koSystem::Shutdown"), 1) << r.err;
}

TEST_F(EntryRun, BadSwitchesStopBeforeAnyWindow) {
  write("bad.txt", "1 Right down\n2 Jump down\n");
  write("late.txt", "1 Right down\n9 Right up\n");
  const struct {
    const char* args;
    const char* named;
  } cases[] = {
      {"--headless --bogus", "--bogus"},
      {"--headless --frames", "--frames"},
      {"--headless --frames ten", "--frames"},
      {"--headless --seed", "--seed"},
      {"--headless --keys bad.txt", "line 2"},
      {"--headless --frames 5 --keys late.txt", "line 2"},
      {"--headless --keys missing.txt", "missing.txt"},
      {"--headless --capture", "--capture"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.args);
    Outcome r = run(c.args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(count(r.err, "koSystem::Shutdown"), 0) << "it never started";
  }
}

}  // namespace
