// SPDX-License-Identifier: Zlib
// The real programs run: the switches end them where they say, a scripted Escape ends it
// early, bad switches or script lines stop it before any window with a message, outputs that
// cannot be written give status 3, and the lock and window failures are said.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "support/own_process.h"

namespace {

struct Outcome {
  int status;
  std::string err;
  std::string out;
};

class EntryRun : public OwnProcessTest {
 protected:
  void SetUp() override {
    OwnProcessTest::SetUp();
    if (IsSkipped()) return;
    char tmpl[] = "/tmp/ko_entry_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    if (dir.empty()) return;
    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
  }
  // Runs a program of the build (belmoko unless named) in the test's folder with its own
  // runtime folder; `env` goes before it (assignments, or "env -u NAME"). stdout and stderr
  // are kept.
  Outcome run(const std::string& args, const std::string& env = "",
              const std::string& program = "belmoko") {
    std::string cmd = "cd '" + dir + "' && XDG_RUNTIME_DIR='" + dir + "' KO_TRACE_SHUTDOWN=1 " + env +
                      " timeout 20 '" + std::string(KO_BUILD_DIR) + "/" + program + "' " + args +
                      " 2>'" + dir + "/err' >'" + dir + "/out'";
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("err"), read("out")};
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& name) { return access((dir + "/" + name).c_str(), F_OK) == 0; }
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
      {"--headless --record x.out --state x.out", "--record x.out and --state x.out name the same file"},
      {"--headless --capture x.out --state x.out", "--capture x.out and --state x.out name the same file"},
      {"--headless --record x.out --capture ./x.out", "--record x.out and --capture ./x.out name the same"},
      {"--headless --state x.out --capture linked.out", "--capture linked.out and --state x.out name the same"},
      {"--headless --record new.out --state ./new.out", "--record new.out and --state ./new.out name the same"},
      {"--headless --capture sub/../new.out --state new.out", "--capture sub/../new.out and --state new.out name"},
  };
  mkdir((dir + "/sub").c_str(), 0755);
  write("x.out", "keep");
  ASSERT_EQ(link((dir + "/x.out").c_str(), (dir + "/linked.out").c_str()), 0);
  for (auto c : cases) {
    SCOPED_TRACE(c.args);
    Outcome r = run(c.args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(count(r.err, "koSystem::Shutdown"), 0) << "it never started";
  }
  EXPECT_EQ(run("--headless --record y.out --state y.out").status, 2);
  EXPECT_FALSE(exists("y.out"));
  EXPECT_EQ(read("x.out"), "keep") << "refused before anything was opened";
  EXPECT_FALSE(exists("new.out"));
}

}  // namespace

namespace {

// One command line on a real program: its status, a text its standard error (or output)
// must hold, and whether it got as far as the shutdown.
struct Line {
  const char* program;
  const char* env;
  const char* args;
  int status;
  const char* says;  // in stderr, or in stdout when `onStdout`
  bool onStdout;
  int shutdowns;
};

void expectLine(const Line& c, const Outcome& r) {
  EXPECT_EQ(r.status, c.status) << r.err;
  const std::string& text = c.onStdout ? r.out : r.err;
  EXPECT_NE(text.find(c.says), std::string::npos) << "stderr: " << r.err << "\nstdout: " << r.out;
  int shutdowns = 0;
  for (size_t p = r.err.find("koSystem::Shutdown"); p != std::string::npos;
       p = r.err.find("koSystem::Shutdown", p + 1))
    ++shutdowns;
  EXPECT_EQ(shutdowns, c.shutdowns) << r.err;
}

const char kRun[] = "--headless --frames 2 --no-wait";
// Non-headless runs that need no display: SDL's dummy driver asked for by name.
const char kDummy[] = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
const char kNoDisplay[] = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy";

TEST_F(EntryRun, OutputsThatCannotBeWrittenEndWithStatus3) {
  mkdir((dir + "/folder").c_str(), 0755);
  const Line cases[] = {
      {"belmoko", "", "--capture nodir/c.bmp", 3, "--capture: cannot write nodir/c.bmp: No such file or directory", false, 1},
      {"belmoko", "", "--capture /dev/full", 3, "--capture: cannot write /dev/full: No space left on device", false, 1},
      {"belmoko", "", "--capture folder", 3, "--capture: cannot write folder: Is a directory", false, 1},
      {"belmoko", "", "--state nodir/s.json", 3, "--state: cannot write nodir/s.json: No such file or directory", false, 1},
      {"belmoko", "", "--state /dev/full", 3, "--state: cannot write /dev/full: No space left on device", false, 1},
      {"belmoko", "", "--capture ok.bmp --state /dev/full", 3, "--state: cannot write /dev/full", false, 1},
      {"kodemo", "", "--capture /dev/full", 3, "--capture: cannot write /dev/full: No space left on device", false, 1},
      {"kodemo", "", "--state k.json", 3, "--state: nothing written to k.json: this program writes no state", false, 1},
      {"belmoko", "", "--record nodir/r.keys", 2, "--record: cannot write nodir/r.keys: No such file or directory", false, 0},
      {"belmoko", "", "--record /dev/full", 2, "--record: cannot write /dev/full: No space left on device", false, 0},
      {"belmoko", "", "--record folder", 2, "--record: cannot write folder: Is a directory", false, 0},
  };
  for (const Line& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    expectLine(c, run(std::string(kRun) + " " + c.args, c.env, c.program));
  }
  EXPECT_FALSE(exists("k.json")) << "no empty state file stands in for one not written";
  EXPECT_TRUE(exists("ok.bmp")) << "the capture is written although the state is not";
  Outcome ok = run(std::string(kRun) + " --capture c.bmp --state s.json");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_TRUE(exists("c.bmp") && exists("s.json"));
}

TEST_F(EntryRun, SwitchesHelpVersionAndOtherArguments) {
  mkdir((dir + "/folder").c_str(), 0755);
  const Line cases[] = {
      {"belmoko", "", "--help", 0, "--record FILE", true, 0},
      {"belmoko", "", "--help --bogus", 0, "Exit status: 0 normal end, 2 a bad switch", true, 0},
      {"kodemo", "", "--help", 0, "--screen N", true, 0},
      {"belmoko", "", "--version", 0, "belmoko 1.0.0\n", true, 0},
      {"kodemo", "", "--version", 0, "kodemo 1.0.0\n", true, 0},
      {"belmoko", "", "--keys folder", 2, "--keys: folder is a folder, not a key script", false, 0},
      {"belmoko", "", "--bogus --help", 2, "--bogus: unknown switch", false, 0},
      // A launcher's file and a desktop entry's field code are passed over.
      {"belmoko", "", "/home/u/notes.txt %U -x", 0, "", false, 1},
  };
  for (const Line& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    bool runs = c.shutdowns > 0;
    expectLine(c, run((runs ? std::string(kRun) + " " : std::string()) + c.args, c.env, c.program));
  }
  EXPECT_EQ(run("--version").out, "belmoko 1.0.0\n");
  // Text that cannot be put out is an output not written.
  for (const char* sw : {"--help", "--version"}) {
    std::string cmd = "'" + std::string(KO_BUILD_DIR) + "/belmoko' " + sw + " >/dev/full 2>'" + dir + "/err'";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3) << sw;
    EXPECT_NE(read("err").find(std::string(sw) + ": cannot write standard output: No space left on device"),
              std::string::npos)
        << read("err");
  }
}

// The lock file's name as the program makes it: the title in UTF-8 and ":KoMutex", with the
// user id where the folder is shared.
std::string lockName(bool shared) {
  std::string name = "\xE3\x83\x99\xE3\x83\xAB\xE3\x83\xA2\xE3\x82\xB3\xEF\xBC\x81:KoMutex";
  return shared ? name + "." + std::to_string(getuid()) : name;
}

TEST_F(EntryRun, LockFailuresStartWithoutTheLockAndSaySo) {
  std::string preload = std::string(KO_BUILD_DIR) + "/ko_flock_enolck.so";
  std::string dummyRun = std::string(kDummy) + " ";
  const Line cases[] = {
      {"belmoko", "XDG_RUNTIME_DIR=/nonexistent/run", "", 0,
       "instance: cannot open /nonexistent/run/", false, 1},
  };
  for (const Line& c : cases) {
    SCOPED_TRACE(c.env);
    expectLine(c, run("--frames 2 --no-wait", dummyRun + c.env));
  }
  if (access(preload.c_str(), R_OK) == 0) {
    Line enolck = {"belmoko", "", "", 0, "No locks available; running without the lock", false, 1};
    expectLine(enolck, run("--frames 2 --no-wait", dummyRun + "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 LD_PRELOAD='" + preload + "'"));
  } else {
    ADD_FAILURE() << "the flock stand-in was not built: " << preload;
  }
  // Without XDG_RUNTIME_DIR: a shared folder, a name with the user id, and a planted link is
  // refused rather than followed.
  std::string shared = dir + "/shared";
  mkdir(shared.c_str(), 0755);
  std::string noRuntime = "env -u XDG_RUNTIME_DIR TMPDIR='" + shared + "' " + kDummy;
  Outcome plain = run("--frames 2 --no-wait", noRuntime);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(access((shared + "/" + lockName(true)).c_str(), F_OK), 0) << plain.err;
  unlink((shared + "/" + lockName(true)).c_str());
  std::string target = dir + "/victim";
  write("victim", "keep");
  ASSERT_EQ(symlink(target.c_str(), (shared + "/" + lockName(true)).c_str()), 0);
  Line link = {"belmoko", "", "", 0, "Too many levels of symbolic links; running without the lock", false, 1};
  expectLine(link, run("--frames 2 --no-wait", noRuntime));
  EXPECT_EQ(read("victim"), "keep");
}

// The instance socket's abstract name, as the program makes it from the lock file's path.
socklen_t instanceAddress(const std::string& lockPath, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  std::string id = "ko-instance:" + std::to_string(getuid()) + ":" + lockPath;
  std::memcpy(addr->sun_path + 1, id.data(), id.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + id.size());
}

TEST_F(EntryRun, AnotherCopyHoldingTheLockEndsThisOneInSilence) {
  std::string path = dir + "/" + lockName(false);
  int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  // The running copy: it holds the lock and listens for raise requests.
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr;
  socklen_t len = instanceAddress(path, &addr);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), len), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  Outcome r = run("--frames 2 --no-wait --capture c.bmp", kDummy);
  int request = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
  char buf[8] = {};
  EXPECT_GE(request, 0) << "the second start asked the first to come forward";
  if (request >= 0) {
    EXPECT_EQ(::read(request, buf, 5), 5);
    close(request);
  }
  close(listener);
  EXPECT_EQ(std::string(buf), "raise");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(exists("c.bmp"));

  // A lock nobody answers for (a copy that cannot take requests, or a hung child of one):
  // said, and the game runs without the lock.
  Outcome alone = run("--frames 2 --no-wait --capture c.bmp", kDummy);
  close(fd);
  Line unanswered = {"belmoko", "", "", 0, "", false, 1};
  expectLine(unanswered, alone);
  EXPECT_NE(alone.err.find("instance: " + path +
                           " is locked but no running copy answers; running without the lock\n"),
            std::string::npos)
      << alone.err;
  EXPECT_TRUE(exists("c.bmp"));
}

// Without XDG_RUNTIME_DIR the lock lives in a folder every user shares. A file there that
// another user owns, or that others may open, is not taken as a lock, held or not.
TEST_F(EntryRun, APlantedLockFileIsNotTrusted) {
  std::string shared = dir + "/shared";
  mkdir(shared.c_str(), 0777);
  std::string path = shared + "/" + lockName(true);
  std::string noRuntime = "env -u XDG_RUNTIME_DIR TMPDIR='" + shared + "' " + kDummy;
  const struct {
    bool otherOwner;
    mode_t mode;
    const char* says;
  } cases[] = {
      {true, 0666, "(owner 65534, mode 666)"},
      {true, 0600, "(owner 65534, mode 600)"},
      {false, 0644, "mode 644)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    unlink(path.c_str());
    int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchmod(fd, c.mode), 0);
    if (c.otherOwner && fchown(fd, 65534, 65534) != 0) {
      close(fd);
      continue;  // only root can plant another user's file; the mode case still runs
    }
    for (bool held : {true, false}) {
      if (held) {
        ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
      }
      Outcome r = run("--frames 2 --no-wait --capture c.bmp", noRuntime);
      if (held) flock(fd, LOCK_UN);
      Line refused = {"belmoko", "", "", 0, c.says, false, 1};
      expectLine(refused, r);
      EXPECT_NE(r.err.find("instance: " + path + " is not a private file of this user"), std::string::npos)
          << r.err;
      EXPECT_NE(r.err.find("; running without the lock\n"), std::string::npos) << r.err;
      EXPECT_TRUE(exists("c.bmp"));
      unlink((dir + "/c.bmp").c_str());
    }
    close(fd);
  }
  // The program's own file, as it makes it, is taken.
  unlink(path.c_str());
  Outcome own = run("--frames 2 --no-wait", noRuntime);
  EXPECT_EQ(own.err.find("instance:"), std::string::npos) << own.err;
  Outcome again = run("--frames 2 --no-wait", noRuntime);
  EXPECT_EQ(again.err.find("instance:"), std::string::npos) << again.err;
}

TEST_F(EntryRun, NoWindowIsSaidWithTheReasonAndTheWayOut) {
  const Line cases[] = {
      {"belmoko", kNoDisplay, "", 0,
       "belmoko: no window can be opened: no display (DISPLAY and WAYLAND_DISPLAY are not set); "
       "--headless runs without one",
       false, 0},
      {"kodemo", "SDL_VIDEODRIVER=x11 DISPLAY=:59999 SDL_AUDIODRIVER=dummy", "", 0,
       "kodemo: no window can be opened: SDL video unavailable: ", false, 0},
      // An output was asked for and cannot be there.
      {"belmoko", kNoDisplay, "--capture c.bmp", 3, "--capture: nothing written to c.bmp: no window", false, 0},
  };
  for (const Line& c : cases) {
    SCOPED_TRACE(std::string(c.env) + " " + c.args);
    expectLine(c, run(std::string("--frames 2 --no-wait ") + c.args, c.env, c.program));
  }
}

}  // namespace

namespace {

// The event lines of a recording: its comments dropped.
std::string eventLines(const std::string& text) {
  std::stringstream in(text), out;
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string frame, key, act;
    if (!(fields >> frame) || frame[0] == '#') continue;
    fields >> key >> act;
    out << frame << " " << key << " " << act << "\n";
  }
  return out.str();
}

TEST_F(EntryRun, RecordingAKeyScriptRunGivesItsEventsBack) {
  const std::string keys =
      "\xEF\xBB\xBF# walk, swing, call\r\n1   Right down\r\n40\tRight up\n40 C down\n41 C up\n"
      "41 V down\n41 V up\n\n90 Down down\n90 1 down\n91 1 up\n120 Down up\n";
  write("walk.keys", keys);
  Outcome r = run("--headless --no-wait --seed 5 --frames 150 --keys walk.keys --record rec.keys "
                  "--state played.json");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string rec = read("rec.keys");
  EXPECT_EQ(eventLines(rec),
            "1 Right down\n40 Right up\n40 C down\n41 C up\n41 V down\n41 V up\n90 Down down\n"
            "90 1 down\n91 1 up\n120 Down up\n")
      << rec;
  EXPECT_EQ(rec.rfind("# seed 5; replay with: ", 0), 0u) << rec;
  EXPECT_NE(rec.find(" --seed 5 --keys rec.keys --frames N"), std::string::npos) << rec;
  EXPECT_EQ(rec.substr(rec.size() - 13), "# 150 frames\n") << rec;
  Outcome again = run("--headless --no-wait --seed 5 --frames 150 --keys rec.keys --state replayed.json");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read("replayed.json"), read("played.json"));
  EXPECT_NE(read("played.json").find("\"frame\": 150"), std::string::npos);

  // A run that Escape ends: the Escape no frame saw stays a comment, so the recording
  // replays with the frame count it names.
  write("leave.keys", "1 Right down\n30 Right up\n31 Escape down\n");
  r = run("--headless --no-wait --seed 6 --frames 1000 --keys leave.keys --record rec2.keys "
          "--state played2.json");
  ASSERT_EQ(r.status, 0) << r.err;
  rec = read("rec2.keys");
  EXPECT_NE(rec.find("\n1 Right down\n30 Right up\n# not seen by a frame: 31 Escape down\n# 30 frames\n"),
            std::string::npos)
      << rec;
  again = run("--headless --no-wait --seed 6 --frames 30 --keys rec2.keys --state replayed2.json");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read("replayed2.json"), read("played2.json"));
}

}  // namespace

namespace {

// A run that a signal ends keeps its recording whole, with its frame count.
TEST_F(EntryRun, SignalsEndTheRecordingWithItsFrameCount) {
  write("go.keys", "2 Right down\n");
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(sig);
    std::string rec = dir + "/sig.keys";
    unlink(rec.c_str());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      std::string exe = std::string(KO_BUILD_DIR) + "/belmoko";
      execl(exe.c_str(), exe.c_str(), "--headless", "--no-wait", "--seed", "3", "--keys", "go.keys", "--record",
            "sig.keys", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Until frames have run: the script's key reaches the recording as frame 2 starts.
    for (int i = 0; i < 2000 && read("sig.keys").find("\n2 Right down\n") == std::string::npos; ++i) usleep(10000);
    kill(pid, sig);
    int status = 0;
    for (int i = 0; i < 1000 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "it did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::string text = read("sig.keys");
    size_t last = text.rfind("\n# ");
    ASSERT_NE(last, std::string::npos) << text;
    EXPECT_GE(std::atol(text.c_str() + last + 3), 2) << text;
    EXPECT_EQ(text.substr(text.size() - 8), " frames\n") << text;
  }
}

// A disk that fills during a recording (the file size limit, SIGXFSZ ignored): said as it
// happens, status 3 at the end, and what the file kept replays to the state the run had at
// the last frame it names.
TEST_F(EntryRun, ARecordingCutByAFullDiskReplaysWhatItKept) {
  auto script = [](long frames) {
    std::string keys;
    for (long f = 1; f <= frames; ++f) keys += std::to_string(f) + (f % 2 ? " Right down\n" : " Right up\n");
    return keys;
  };
  write("long.keys", script(300));
  // bash's ulimit -f counts 1024-byte blocks; the recording needs about 4 of them.
  Outcome r = run("--headless --no-wait --seed 9 --frames 300 --keys long.keys --record rec.keys",
                  "bash -c 'trap \"\" XFSZ; ulimit -f 2; exec \"$0\" \"$@\"'");
  EXPECT_EQ(r.status, 3) << r.err;
  std::string rec = read("rec.keys");
  EXPECT_EQ(rec.size(), rec.empty() ? 0u : rec.rfind('\n') + 1) << "the file ends in a whole line";
  EXPECT_LE(rec.size(), 2048u);
  size_t said = r.err.find("--record: cannot write rec.keys: File too large; it keeps frames 1 to ");
  ASSERT_NE(said, std::string::npos) << r.err;
  EXPECT_EQ(count(r.err, "--record:"), 1) << r.err;
  long kept = std::atol(r.err.c_str() + said + 70);
  ASSERT_GT(kept, 10) << r.err;
  EXPECT_NE(r.err.find("(replay with --frames " + std::to_string(kept) + ")\n"), std::string::npos) << r.err;
  // The kept events are the script's, frame for frame, up to that frame.
  std::string lastLine = rec.substr(rec.rfind('\n', rec.size() - 2) + 1);
  EXPECT_EQ(std::atol(lastLine.c_str()), kept) << lastLine;
  std::string frames = " --frames " + std::to_string(kept);
  write("short.keys", script(kept));
  Outcome played = run("--headless --no-wait --seed 9 --keys short.keys --state played.json" + frames);
  Outcome replayed = run("--headless --no-wait --seed 9 --keys rec.keys --state replayed.json" + frames);
  ASSERT_EQ(played.status, 0) << played.err;
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(read("replayed.json"), read("played.json"));
}

}  // namespace

namespace {

// Escape with Alt held is a system key, which the game consumes: the recording keeps the Alt,
// and its replay delivers the Escape as a system key again, so the run goes on in both.
TEST_F(EntryRun, EscapeWithAltHeldIsRecordedAndReplayedAsASystemKey) {
  write("alt.keys", "5 Right down\n10 Alt down\n11 Escape down\n12 Escape up\n13 Alt up\n20 Right up\n");
  Outcome r = run("--headless --no-wait --seed 8 --frames 60 --keys alt.keys --record rec.keys "
                  "--state played.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(read("played.json").find("\"frame\": 60,"), std::string::npos) << read("played.json");
  std::string rec = read("rec.keys");
  EXPECT_EQ(eventLines(rec), "5 Right down\n10 Alt down\n11 Escape down\n12 Escape up\n13 Alt up\n20 Right up\n")
      << rec;
  Outcome again = run("--headless --no-wait --seed 8 --frames 60 --keys rec.keys --state replayed.json");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read("replayed.json"), read("played.json"));
  // Alt let go before Escape in the same frame: a plain Escape, which ends the run there.
  write("late.keys", "3 Alt down\n9 Alt up\n9 Escape down\n");
  Outcome late = run("--headless --no-wait --seed 8 --frames 60 --keys late.keys --state late.json");
  ASSERT_EQ(late.status, 0) << late.err;
  EXPECT_NE(read("late.json").find("\"frame\": 8,"), std::string::npos) << read("late.json");
}

// A run that ends before its first frame: its recording says 0 frames, and the replay command
// it names runs, to the same state.
TEST_F(EntryRun, ARecordingOfNoFramesReplays) {
  write("quit.keys", "1 Escape down\n");
  Outcome r = run("--headless --no-wait --seed 2 --keys quit.keys --record rec.keys --state played.json");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string rec = read("rec.keys");
  ASSERT_NE(rec.find("\n# not seen by a frame: 1 Escape down\n# 0 frames\n"), std::string::npos) << rec;
  EXPECT_NE(read("played.json").find("\"frame\": 0,"), std::string::npos) << read("played.json");
  // The command of the first line, with N from the last, run as it stands.
  std::string head = rec.substr(0, rec.find('\n'));
  size_t at = head.find("replay with: ");
  ASSERT_NE(at, std::string::npos) << head;
  std::string command = head.substr(at + 13);
  size_t n = command.find("--frames N");
  ASSERT_NE(n, std::string::npos) << command;
  command = command.substr(0, n) + "--frames 0 --state replayed.json";
  std::string cmd = "cd '" + dir + "' && " + command + " 2>'" + dir + "/err'";
  int status = std::system(cmd.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << command << ": " << read("err");
  EXPECT_EQ(read("replayed.json"), read("played.json"));
}

}  // namespace

namespace {

// A map_data.txt that is not a file (a FIFO nobody writes to, a folder) is a map that does not
// open: the game runs as with no map, says nothing of it, and never waits on it.
TEST_F(EntryRun, AMapThatIsNotAFileIsAMissingMap) {
  Outcome none = run("--headless --no-wait --seed 4 --frames 3 --state none.json");
  ASSERT_EQ(none.status, 0) << none.err;
  ASSERT_EQ(mkfifo((dir + "/map_data.txt").c_str(), 0600), 0);
  Outcome fifo = run("--headless --no-wait --seed 4 --frames 3 --state fifo.json");
  EXPECT_EQ(fifo.status, 0) << fifo.err;
  EXPECT_EQ(fifo.err, none.err);
  EXPECT_EQ(read("fifo.json"), read("none.json"));
  unlink((dir + "/map_data.txt").c_str());
  mkdir((dir + "/map_data.txt").c_str(), 0755);
  Outcome folder = run("--headless --no-wait --seed 4 --frames 3 --state folder.json");
  EXPECT_EQ(folder.status, 0) << folder.err;
  EXPECT_EQ(read("folder.json"), read("none.json"));
}

// A soundfont that is not a file: refused with a line naming it (kodemo's music screen, which
// would otherwise wait in the synthesiser's open for ever).
TEST_F(EntryRun, ASoundFontThatIsNotAFileIsRefused) {
  ASSERT_EQ(mkfifo((dir + "/font.sf2").c_str(), 0600), 0);
  Outcome r = run("--headless --no-wait --frames 40 --screen 13", "KO_SOUNDFONT='" + dir + "/font.sf2'", "kodemo");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("midi: soundfont " + dir + "/font.sf2 is not a regular file; music stays silent\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
