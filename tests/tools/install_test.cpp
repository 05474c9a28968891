// SPDX-License-Identifier: Zlib
// The installed library: cmake --install into a temporary prefix, then the examples built
// against it through find_package(ko) and through pkg-config, with GCC and clang, and run
// headless.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/own_process.h"
#include "support/sanitizer.h"

namespace fs = std::filesystem;

namespace {

const fs::path kWork = fs::temp_directory_path() / ("koinstall" + std::to_string(getpid()));

// Runs a shell command with its output kept in the work folder's log.
int Sh(const std::string& cmd) {
  int st = std::system(("set -e; " + cmd + " >>" + (kWork / "log").string() + " 2>&1").c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class Install : public OwnProcessTest {};

TEST_F(Install, ExampleBuildsAgainstTheInstalledLibrary) {
#if defined(KO_UNDER_ASAN)
  GTEST_SKIP() << "the installed archive carries the sanitizer runtime; the plain build covers this";
#endif
  const std::string src = fs::path(KO_TEST_DATA).parent_path().parent_path().string();
  const fs::path& work = kWork;
  fs::create_directories(work);
  const std::string prefix = (work / "prefix").string();
  ASSERT_EQ(Sh("cmake --install " + std::string(KO_BUILD_DIR) + " --prefix " + prefix), 0);
  EXPECT_TRUE(fs::exists(prefix + "/lib/cmake/ko/koConfig.cmake"));
  // Only the public headers, and each stands on its own and on installed headers alone:
  // compiled one by one with nothing but the installed include folder, by both compilers.
  std::vector<std::string> headers;
  for (auto& e : fs::recursive_directory_iterator(prefix + "/include"))
    if (e.is_regular_file()) headers.push_back(fs::relative(e.path(), prefix + "/include").string());
  std::sort(headers.begin(), headers.end());
  EXPECT_EQ(headers, (std::vector<std::string>{"ko/cp932.h", "ko/cp932_table.h", "ko/draw.h",
                                                "ko/input.h", "ko/ko.h", "ko/math.h",
                                                "ko/messages.h", "ko/sound.h", "ko/system.h",
                                                "ko/types.h"}));
  for (const std::string& h : headers) {
    for (const char* cxx : {"g++", "clang++"}) {
      EXPECT_EQ(Sh(std::string("echo '#include <") + h + ">' | " + cxx +
                   " -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I" + prefix +
                   "/include -x c++ -"),
                0)
          << h << " with " << cxx;
    }
  }
  EXPECT_TRUE(fs::exists(prefix + "/bin/belmoko"));
  // The pictures live with the data and are linked beside the program, where it looks.
  EXPECT_TRUE(fs::exists(prefix + "/share/belmoko/BMP/princess.bmp"));
  EXPECT_TRUE(fs::is_symlink(prefix + "/lib/belmoko/BMP"));
  EXPECT_TRUE(fs::exists(prefix + "/lib/belmoko/BMP/princess.bmp"));
  EXPECT_TRUE(fs::exists(prefix + "/lib/belmoko/MAIN.bmp"));
  EXPECT_TRUE(fs::exists(prefix + "/share/belmoko/map_data.txt"));
  for (const char* page : {"man6/belmoko.6.gz", "man1/kodemo.1.gz", "man1/kopack.1.gz"})
    EXPECT_TRUE(fs::exists(prefix + "/share/man/" + page)) << page;
  for (const char* size : {"48x48", "64x64", "128x128", "256x256"})
    EXPECT_TRUE(fs::exists(prefix + "/share/icons/hicolor/" + size + "/apps/belmoko.png")) << size;
  EXPECT_TRUE(fs::exists(prefix + "/share/metainfo/org.example.belmoko.metainfo.xml"));
  std::ifstream desktop(prefix + "/share/applications/org.example.belmoko.desktop");
  std::string entry((std::istreambuf_iterator<char>(desktop)), {});
  EXPECT_NE(entry.find("Exec=" + prefix + "/bin/belmoko\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Icon=belmoko\n"), std::string::npos) << entry;
  // The installed launcher starts the game in a per-user folder with the map linked in, and
  // the run writes nothing among the installed files.
  auto listing = [&] {
    std::string all;
    for (auto& e : fs::recursive_directory_iterator(prefix)) all += e.path().string() + "\n";
    return all;
  };
  const std::string before = listing(), data = "XDG_DATA_HOME=" + (work / "data").string();
  EXPECT_EQ(Sh("cd / && " + data + " " + prefix + "/bin/belmoko --headless --frames 3 --state " +
               (work / "s.json").string()),
            0);
  EXPECT_TRUE(fs::exists(work / "s.json"));
  EXPECT_TRUE(fs::is_symlink(work / "data" / "belmoko" / "map_data.txt"));
  EXPECT_TRUE(fs::equivalent(work / "data" / "belmoko" / "map_data.txt",
                             prefix + "/share/belmoko/map_data.txt"));
  EXPECT_EQ(listing(), before);
  // A map of the player's own is kept; a relative XDG_DATA_HOME is ignored for HOME's.
  const fs::path own = work / "data" / "belmoko" / "map_data.txt";
  fs::remove(own);
  fs::copy_file(prefix + "/share/belmoko/map_data.txt", own);
  EXPECT_EQ(Sh(data + " " + prefix + "/bin/belmoko --headless --frames 1"), 0);
  EXPECT_FALSE(fs::is_symlink(own));
  EXPECT_EQ(Sh("cd " + work.string() + " && HOME=" + (work / "home").string() +
               " XDG_DATA_HOME=rel " + prefix + "/bin/belmoko --headless --frames 1"),
            0);
  EXPECT_TRUE(fs::is_symlink(work / "home/.local/share/belmoko/map_data.txt"));
  EXPECT_FALSE(fs::exists(work / "rel"));
  // It passes the game's own exit status on, and says when it has no folder to start in.
  EXPECT_EQ(Sh(data + " " + prefix + "/bin/belmoko --headless --frames none"), 2);
  std::ofstream(work / "plainfile") << "x";
  EXPECT_EQ(Sh("XDG_DATA_HOME=" + (work / "plainfile").string() + " " + prefix +
               "/bin/belmoko --headless --frames 1"),
            1);
  EXPECT_TRUE(fs::exists(prefix + "/bin/kopack"));
  // The installed README's links resolve beside it.
  EXPECT_TRUE(fs::exists(prefix + "/share/doc/ko/README.md"));
  EXPECT_TRUE(fs::exists(prefix + "/share/doc/ko/README"));
  EXPECT_TRUE(fs::exists(prefix + "/share/doc/ko/LICENSE"));
  EXPECT_TRUE(fs::exists(prefix + "/share/doc/ko/examples/minimal/CMakeLists.txt"));
  EXPECT_TRUE(fs::exists(prefix + "/share/doc/ko/docs/guide.md"));
  EXPECT_TRUE(fs::exists(prefix + "/share/doc/ko/docs/screenshot.png"));
  // The demo in bin/, with its sounds found in the tools' data folder.
  EXPECT_TRUE(fs::is_regular_file(prefix + "/bin/kodemo"));
  EXPECT_TRUE(fs::exists(prefix + "/share/ko-tools/chime.wav"));
  EXPECT_EQ(Sh("(" + prefix + "/bin/kodemo --headless --frames 3 --screen 13 2>" +
               (work / "demo.err").string() + ")"),
            0);
  std::ifstream demoErr(work / "demo.err");
  std::string demoText((std::istreambuf_iterator<char>(demoErr)), {});
  EXPECT_NE(demoText.find("midi:"), std::string::npos) << "the sound screen ran: " << demoText;
  EXPECT_EQ(demoText.find("\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC"), std::string::npos)
      << "an error box (UTF-8 on standard error): " << demoText;

  // ko.pc: the include path is the prefix's own, without "..", so /usr/include is seen as the
  // system's, and the static link names the libraries the archive needs.
  const std::string pc = "PKG_CONFIG_PATH=" + prefix + "/lib/pkgconfig";
  const std::string cflags = RunTool(pc + " pkg-config --cflags ko").out;
  EXPECT_EQ(cflags.rfind("-I" + prefix + "/include ", 0), 0u) << cflags;
  EXPECT_EQ(cflags.find(".."), std::string::npos) << cflags;
  const std::string statics = RunTool(pc + " pkg-config --static --libs ko").out;
  for (const char* lib : {"-lko_main -lko ", "-lSDL2", "-lfreetype", "-lfontconfig", "-lfluidsynth"})
    EXPECT_NE(statics.find(lib), std::string::npos) << lib << " in " << statics;
  // The examples, as the package test builds them against the installed package: the UTF-8
  // one with both compilers by both routes, the porting one with GCC's flags, and every
  // capture of each the same bytes.
  EXPECT_EQ(Sh("bash " + src + "/examples/check.sh " + prefix + " " + (work / "examples").string()),
            0);
  // Their random numbers are the library's own: rand and srand wrapped, none of the C library's.
  auto ownRandom = [](const std::string& exe) {
    return Sh("nm " + exe + " | grep -q ' T __wrap_rand$'") == 0 &&
           Sh("nm -u " + exe + " | grep -Eq ' U s?rand(@|$)'") != 0;
  };
  for (const char* build : {"cmake-g++", "pc-g++", "cmake-clang++", "pc-clang++"})
    EXPECT_TRUE(ownRandom((work / "examples" / build / "minimal").string())) << build;
  if (HasFailure()) {
    std::system(("tail -40 " + (work / "log").string()).c_str());
  } else {
    fs::remove_all(work);
  }
}

// The launcher runs the game in the per-user folder, so it hands the game the caller's meaning
// of every relative path a switch names. A stand-in game shows exactly what it is given.
TEST_F(Install, LauncherMakesTheCallersRelativePathsAbsolute) {
  const fs::path work = fs::temp_directory_path() / ("kolaunch" + std::to_string(getpid()));
  fs::remove_all(work);
  const fs::path prefix = work / "prefix", fake = work / "fake", caller = work / "caller dir";
  ASSERT_EQ(RunTool("cmake --install " + std::string(KO_BUILD_DIR) + " --component game --prefix " +
                    prefix.string()).status,
            0);
  for (const char* d : {"bin", "lib/belmoko", "share/belmoko"}) fs::create_directories(fake / d);
  fs::create_directories(caller);
  fs::copy_file(prefix / "bin/belmoko", fake / "bin/belmoko");
  std::ofstream(fake / "share/belmoko/map_data.txt") << "0\n";
  std::ofstream(fake / "lib/belmoko/belmoko") << "#!/bin/sh\npwd\nfor a; do printf '[%s]\\n' \"$a\"; done\n";
  fs::permissions(fake / "lib/belmoko/belmoko", fs::perms::owner_all);
  const std::string data = (work / "data").string(), c = caller.string();
  auto launch = [&](const fs::path& launcher, const std::string& args) {
    return RunTool("cd '" + c + "' && XDG_DATA_HOME='" + data + "' '" + launcher.string() + "' " + args);
  };

  struct Case {
    const char* args;  // as typed at the shell
    std::vector<std::string> given;
  };
  const Case cases[] = {
      {"--keys k.keys --capture 'shots/a b.bmp' --state ../s.json --record ./r.keys",
       {"--keys", c + "/k.keys", "--capture", c + "/shots/a b.bmp", "--state", c + "/../s.json",
        "--record", c + "/./r.keys"}},
      // Absolute and empty values, other switches and plain arguments stay as they are.
      {"--headless x.keys --keys /abs/k --state '' --frames 3 %U --capture",
       {"--headless", "x.keys", "--keys", "/abs/k", "--state", "", "--frames", "3", "%U", "--capture"}},
      // The word after a switch with a value is that value, even when it looks like a switch;
      // the game stops reading at --help.
      {"--seed --keys k --keys --state --help --state s",
       {"--seed", "--keys", "k", "--keys", c + "/--state", "--help", "--state", "s"}},
  };
  for (const Case& t : cases) {
    std::string want = data + "/belmoko\n";
    for (const std::string& a : t.given) want += "[" + a + "]\n";
    ToolRun r = launch(fake / "bin/belmoko", t.args);
    EXPECT_EQ(r.status, 0) << t.args;
    EXPECT_EQ(r.out, want) << t.args;
  }

  // Started from a folder that no longer exists: a relative path has no meaning left, which is
  // said (nothing lands in the per-user folder); absolute paths still run.
  const fs::path gone = work / "gone";
  const std::string inGone = "mkdir '" + gone.string() + "' && cd '" + gone.string() + "' && rmdir '" +
                             gone.string() + "' && XDG_DATA_HOME='" + data + "' '" +
                             (fake / "bin/belmoko").string() + "' ";
  ToolRun lost = RunTool(inGone + "--frames 2 --state s.json");
  EXPECT_EQ(lost.status, 1) << lost.out;
  // (bash itself says first that it cannot find its current folder.)
  EXPECT_NE(lost.out.find("belmoko: the current folder no longer exists; give --state s.json as an absolute path\n"),
            std::string::npos)
      << lost.out;
  EXPECT_FALSE(fs::exists(work / "data" / "belmoko" / "s.json"));
  ToolRun absolute = RunTool(inGone + "--state /abs/s.json --headless");
  EXPECT_EQ(absolute.status, 0) << absolute.out;
  const std::string given = data + "/belmoko\n[--state]\n[/abs/s.json]\n[--headless]\n";
  ASSERT_GE(absolute.out.size(), given.size()) << absolute.out;
  EXPECT_EQ(absolute.out.substr(absolute.out.size() - given.size()), given);

  // The real game: the files it reads and writes are the caller's, and the recording's replay
  // command names the launcher as it was called, with the recording's absolute path.
  std::ofstream(caller / "walk.keys") << "1 Right down\n30 Right up\n";
  ToolRun r = launch(prefix / "bin/belmoko",
                     "--headless --no-wait --seed 1 --frames 40 --keys walk.keys --state s.json "
                     "--capture c.bmp --record r.keys");
  EXPECT_EQ(r.status, 0) << r.out;
  std::ifstream state(caller / "s.json");
  std::string stateText((std::istreambuf_iterator<char>(state)), {});
  EXPECT_NE(stateText.find("\"frame\": 40"), std::string::npos) << stateText;
  EXPECT_NE(stateText.find("\"facing\": 1"), std::string::npos) << "the script was played: " << stateText;
  ASSERT_TRUE(fs::exists(caller / "c.bmp"));
  EXPECT_GT(fs::file_size(caller / "c.bmp"), 800u * 600u * 3u);
  std::ifstream rec(caller / "r.keys");
  std::string head;
  std::getline(rec, head);
  EXPECT_EQ(head, "# seed 1; replay with: " + (prefix / "bin/belmoko").string() +
                      " --headless --no-wait --seed 1 --keys '" + c +
                      "/r.keys' --frames N (N from the last line)");
  std::vector<std::string> inData;
  for (auto& e : fs::directory_iterator(work / "data" / "belmoko")) inData.push_back(e.path().filename());
  EXPECT_EQ(inData, std::vector<std::string>{"map_data.txt"});
  if (!HasFailure()) fs::remove_all(work);
}

}  // namespace
