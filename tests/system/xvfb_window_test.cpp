// SPDX-License-Identifier: Zlib
// The real program in a real window under Xvfb: its size and title, the two ways of closing
// it (Escape, and the close request a window manager sends) and a second start. Skipped
// where Xvfb or xdotool is not installed. (<chrono> does not build with the CP932 execution
// character set, hence usleep.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/own_process.h"

namespace {

bool onPath(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// A child process with its own environment, working folder and standard error file.
struct Child {
  pid_t pid = -1;
  int status = -1;
  bool ended = false;
  static Child start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const std::string& dir, const std::string& errPath) {
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
      // "-NAME" removes NAME from what the child inherits.
      for (const auto& e : env) e[0] == '-' ? unsetenv(e.c_str() + 1) : putenv(const_cast<char*>(e.c_str()));
      if (chdir(dir.c_str()) != 0) _exit(126);
      int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 2);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    return c;
  }
  // true once it has ended within the time.
  bool wait(int ms) {
    for (int i = 0; i < ms / 10 && !ended; ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
      if (ended) break;
      usleep(10000);
    }
    return ended;
  }
  void kill() {
    if (pid > 0 && !ended && waitpid(pid, &status, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
};

class XvfbWindow : public OwnProcessTest {
 protected:
  void SetUp() override {
    OwnProcessTest::SetUp();
    if (IsSkipped()) return;
    if (!onPath("Xvfb") || !onPath("xdotool") || !onPath("xwininfo"))
      GTEST_SKIP() << "Xvfb, xdotool or xwininfo is not installed";
    char tmpl[] = "/tmp/ko_xvfb_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // Xvfb picks a free display itself and tells its number through the pipe. Servers that
    // start at the same moment can pick the same number, so starts are taken one at a time
    // (across every test process on the machine) and a server that does not answer is retried.
    int lock = open("/tmp/ko_xvfb_start.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock >= 0) flock(lock, LOCK_EX);
    bool up = false;
    for (int attempt = 0; attempt < 3 && !up; ++attempt) {
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      xvfb = fork();
      if (xvfb == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        // -noreset: the server would otherwise reset when its last client (the readiness check)
        // leaves, and refuse the program's connection meanwhile.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1280x1016x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
      }
      close(fds[1]);
      char buf[32] = {};
      ssize_t n = read(fds[0], buf, sizeof buf - 1);
      close(fds[0]);
      if (n > 0) {
        display = ":" + std::to_string(std::atoi(buf));
        // Ours answers with its own odd size; anything else is not our server.
        for (int i = 0; i < 250 && !up; ++i) {
          up = run("xdotool getdisplaygeometry") == "1280 1016\n";
          if (!up) usleep(20000);
        }
      }
      if (!up) {
        ::kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        xvfb = -1;
      }
    }
    if (lock >= 0) close(lock);
    ASSERT_TRUE(up) << "Xvfb did not start";
    env = {"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + dir, "KO_TRACE_SHUTDOWN=1",
           "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    exe = std::string(KO_BUILD_DIR) + "/belmoko";
  }
  void TearDown() override {
    for (auto& c : children) c.kill();
    if (xvfb > 0) {
      ::kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
    if (!dir.empty()) {
      std::string cmd = "rm -rf '" + dir + "'";
      (void)std::system(cmd.c_str());
    }
  }
  std::string run(const std::string& cmd) {
    std::string full = "DISPLAY=" + display + " " + cmd + " 2>/dev/null";
    FILE* p = popen(full.c_str(), "r");
    std::string out;
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    return out;
  }
  // The ids of the program's visible windows (class belmoko).
  std::vector<std::string> windows() {
    std::stringstream ss(run("xdotool search --onlyvisible --classname '^belmoko$'"));
    std::vector<std::string> ids;
    for (std::string id; ss >> id;) ids.push_back(id);
    return ids;
  }
  // The program's one window once it stays the same for a while: the renderer's set-up may
  // put a new X window in place of the first. Empty after 20 s without one.
  std::string settledWindow(Child* game = nullptr) {
    std::string last;
    for (int i = 0; i < 100; ++i) {
      if (game && game->wait(10)) return "";  // it ended without a window
      auto ids = windows();
      std::string id = ids.size() == 1 ? ids[0] : "";
      if (!id.empty() && id == last &&
          run("xwininfo -id " + id).find("IsViewable") != std::string::npos)
        return id;
      last = id;
      usleep(200000);
    }
    return "";
  }
  Child startGame(const std::string& errName) {
    std::vector<std::string> argv = {exe};
    argv.insert(argv.end(), args.begin(), args.end());
    children.push_back(Child::start(argv, env, dir, dir + "/" + errName));
    return children.back();
  }
  // Starts the program and checks the window it opens. A start whose first connection to the
  // X server was refused (seen now and then on a loaded machine, right after the server came
  // up) ends at once with "SDL video unavailable" and is tried again.
  std::string startWithWindow(Child* game, const std::string& errName) {
    for (int attempt = 0;; ++attempt) {
      *game = startGame(errName);
      if (std::string id = settledWindow(game); !id.empty() || attempt == 2 ||
                                                 readFile(dir + "/" + errName).find(
                                                     "SDL video unavailable") == std::string::npos)
        return checkWindow(*game, errName, id);
    }
  }
  // Checks the window the game opened and returns its id.
  std::string checkWindow(Child& game, const std::string& errName, const std::string& found) {
    std::vector<std::string> ids;
    if (!found.empty()) ids.push_back(found);
    if (ids.empty()) {
      bool ended = game.wait(10);
      ADD_FAILURE() << "no window on " << display << (ended ? "; the program ended, status " : "; running")
                    << (ended ? std::to_string(game.status) : "") << "; its errors: "
                    << readFile(dir + "/" + errName);
      return "";
    }
    std::string info = run("xwininfo -id " + ids[0]);
    EXPECT_NE(info.find("Width: 800"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 600"), std::string::npos) << info;
    // Centred on the 1280 x 1016 screen.
    EXPECT_NE(info.find("Absolute upper-left X:  240"), std::string::npos) << info;
    EXPECT_NE(info.find("Absolute upper-left Y:  208"), std::string::npos) << info;
    std::string title = run("xprop -id " + ids[0] + " _NET_WM_NAME");
    EXPECT_NE(title.find("\"\xE3\x83\x99\xE3\x83\xAB\xE3\x83\xA2\xE3\x82\xB3\xEF\xBC\x81\""),
              std::string::npos)
        << title;
    return ids[0];
  }
  // Sends Escape to the window; a synthetic key lost on a loaded machine is sent again.
  void pressEscape(Child& c, std::string id) {
    for (int i = 0; i < 3; ++i) {
      if (i > 0) id = settledWindow();
      run("xdotool key --window " + id + " Escape");
      if (c.wait(3000)) return;
    }
  }
  void expectCleanEnd(Child& c, const std::string& errName) {
    if (!c.wait(10000)) {
      // Where it hangs, if gdb is at hand.
      std::string where = run("gdb -p " + std::to_string(c.pid) +
                              " -batch -ex 'thread apply all bt' | grep -E '^#|^Thread'");
      FAIL() << "the program did not end; its errors: " << readFile(dir + "/" + errName) << where;
    }
    ASSERT_TRUE(WIFEXITED(c.status));
    EXPECT_EQ(WEXITSTATUS(c.status), 0);
    std::string err = readFile(dir + "/" + errName);
    EXPECT_EQ(countOf(err, "koSystem::Shutdown"), 1) << err;
  }
  void recordAndReplay();
  pid_t xvfb = -1;
  std::string dir, display, exe;
  std::vector<std::string> env;
  std::vector<std::string> args;  // the program's switches
  std::vector<Child> children;
};

TEST_F(XvfbWindow, EscapeClosesTheWindow) {
  Child game;
  std::string id = startWithWindow(&game, "game.err");
  ASSERT_FALSE(id.empty());
  pressEscape(game, id);
  expectCleanEnd(game, "game.err");
  children.clear();
  EXPECT_TRUE(windows().empty());
}

TEST_F(XvfbWindow, CloseRequestClosesTheWindow) {
  std::string helper = std::string(KO_BUILD_DIR) + "/ko_wm_close";
  if (access(helper.c_str(), X_OK) != 0) GTEST_SKIP() << "no Xlib helper was built";
  Child game;
  std::string id = startWithWindow(&game, "game.err");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(std::system(("DISPLAY=" + display + " " + helper + " " + id).c_str()), 0);
  expectCleanEnd(game, "game.err");
  children.clear();
}

TEST_F(XvfbWindow, SecondStartAsksTheFirstToComeForward) {
  Child first;
  std::string id = startWithWindow(&first, "first.err");
  ASSERT_FALSE(id.empty());
  Child second = startGame("second.err");
  ASSERT_TRUE(second.wait(10000));
  ASSERT_TRUE(WIFEXITED(second.status));
  EXPECT_EQ(WEXITSTATUS(second.status), 0);
  EXPECT_EQ(windows().size(), 1u) << "no second window";
  std::string err;
  for (int i = 0; i < 200 && err.find("come forward") == std::string::npos; ++i) {
    usleep(25000);
    err = readFile(dir + "/first.err");
  }
  EXPECT_NE(err.find("another start asked this copy to come forward"), std::string::npos) << err;
  EXPECT_EQ(countOf(readFile(dir + "/second.err"), "koSystem::Shutdown"), 0);
  pressEscape(first, id);
  expectCleanEnd(first, "first.err");
  children.clear();
}

// A person plays in the real window (keys sent to it while it runs) with --record; the
// recording, replayed headless with its seed and frame count, gives the same state, also
// where a key was pressed with Alt held.
void XvfbWindow::recordAndReplay() {
  args = {"--frames", "5000", "--record", "rec.keys", "--state", "played.json"};
  Child game;
  std::string id = startWithWindow(&game, "game.err");
  ASSERT_FALSE(id.empty());
  // Walk right, swing, call, walk down with a swing in the middle; the pauses let frames run.
  const struct {
    const char* action;
    const char* key;
  } steps[] = {{"keydown", "Right"}, {"keyup", "Right"}, {"key", "c"},      {"key", "v"},
               {"keydown", "Down"},  {"key", "c"},      {"keyup", "Down"}, {"keydown", "Left"},
               // Escape with Alt held is a system key, which the game consumes: it plays on.
               {"keydown", "alt"},   {"key", "Escape"}, {"keyup", "alt"},
               {"keydown", "Up"},    {"keyup", "Left"}, {"keyup", "Up"}};
  for (const auto& step : steps) {
    run(std::string("xdotool ") + step.action + " --window " + id + " " + step.key);
    usleep(250000);
  }
  pressEscape(game, id);
  expectCleanEnd(game, "game.err");
  children.clear();
  std::string rec = readFile(dir + "/rec.keys");
  ASSERT_EQ(rec.rfind("# seed ", 0), 0u) << rec;
  unsigned long seed = std::strtoul(rec.c_str() + 7, nullptr, 10);
  size_t last = rec.rfind("\n# ");
  ASSERT_NE(last, std::string::npos) << rec;
  long frames = std::strtol(rec.c_str() + last + 3, nullptr, 10);
  ASSERT_GT(frames, 0) << rec;
  EXPECT_EQ(countOf(rec, " Alt down\n"), 1) << rec;
  EXPECT_NE(rec.find(" Escape down\n"), rec.rfind(" Escape down\n")) << "Alt+Escape, then the one that ends: " << rec;
  // Fourteen events were sent; a loaded machine may lose the odd synthetic key, but most of
  // them must be there for the replay to prove anything.
  int events = 0;
  for (const char* name : {" Right ", " Down ", " Left ", " Up ", " C ", " V "}) events += countOf(rec, name);
  EXPECT_GE(events, 10) << rec;
  EXPECT_NE(rec.find("# not seen by a frame: " + std::to_string(frames + 1) + " Escape down\n"),
            std::string::npos)
      << rec;
  std::string replay = "cd '" + dir + "' && SDL_AUDIODRIVER=dummy '" + exe +
                       "' --headless --no-wait --seed " + std::to_string(seed) + " --frames " +
                       std::to_string(frames) + " --keys rec.keys --state replayed.json 2>replay.err";
  ASSERT_EQ(std::system(replay.c_str()), 0) << readFile(dir + "/replay.err");
  std::string played = readFile(dir + "/played.json");
  EXPECT_FALSE(played.empty());
  EXPECT_EQ(readFile(dir + "/replayed.json"), played) << rec;
}

TEST_F(XvfbWindow, RecordingReplaysToTheSameState) { recordAndReplay(); }

// The first run in a new, empty home with the sound server's client in use: the client
// draws from the C library's rand while it makes its folders, which must not move the game's
// sequence. No runtime folder, so it makes them under the home and the temporary folder.
TEST_F(XvfbWindow, RecordingInAFreshHomeReplaysToTheSameState) {
  const std::string home = dir + "/home";
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  env = {"DISPLAY=" + display, "HOME=" + home, "TMPDIR=" + dir, "KO_TRACE_SHUTDOWN=1", "SDL_VIDEODRIVER=x11",
         "-XDG_RUNTIME_DIR", "-SDL_AUDIODRIVER", "-PULSE_SERVER", "-PULSE_RUNTIME_PATH"};
  recordAndReplay();
  // The client did run (there is no server for it to reach): it left its folder in the home.
  struct stat st;
  EXPECT_EQ(stat((home + "/.config/pulse").c_str(), &st), 0) << "the sound server's client did not run";
}

}  // namespace
