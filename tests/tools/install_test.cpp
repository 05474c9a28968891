// The installed library: cmake --install into a temporary prefix, then the minimal example
// built against it through find_package(ko) and through pkg-config, and run headless.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kWork = fs::temp_directory_path() / ("koinstall" + std::to_string(getpid()));

// Runs a shell command with its output kept in the work folder's log.
int Sh(const std::string& cmd) {
  int st = std::system(("set -e; " + cmd + " >>" + (kWork / "log").string() + " 2>&1").c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(Install, ExampleBuildsAgainstTheInstalledLibrary) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the installed archive carries the sanitizer runtime; the plain build covers this";
#endif
  const std::string src = fs::path(KO_TEST_DATA).parent_path().parent_path().string();
  const fs::path& work = kWork;
  fs::create_directories(work);
  const std::string prefix = (work / "prefix").string(), ex = src + "/examples/minimal";
  ASSERT_EQ(Sh("cmake --install " + std::string(KO_BUILD_DIR) + " --prefix " + prefix), 0);
  EXPECT_TRUE(fs::exists(prefix + "/lib/cmake/ko/koConfig.cmake"));
  EXPECT_TRUE(fs::exists(prefix + "/include/ko/draw/blit.h"));
  EXPECT_TRUE(fs::exists(prefix + "/bin/belmoko"));
  // The pictures live with the data and are linked beside the program, where it looks.
  EXPECT_TRUE(fs::exists(prefix + "/share/belmoko/BMP/princess.bmp"));
  EXPECT_TRUE(fs::is_symlink(prefix + "/lib/belmoko/BMP"));
  EXPECT_TRUE(fs::exists(prefix + "/lib/belmoko/BMP/princess.bmp"));
  EXPECT_TRUE(fs::exists(prefix + "/lib/belmoko/MAIN.bmp"));
  EXPECT_TRUE(fs::exists(prefix + "/share/belmoko/map_data.txt"));
  for (const char* page : {"man6/belmoko.6.gz", "man6/kodemo.6.gz", "man1/kopack.1.gz"})
    EXPECT_TRUE(fs::exists(prefix + "/share/man/" + page)) << page;
  EXPECT_TRUE(fs::exists(prefix + "/share/icons/hicolor/48x48/apps/belmoko.png"));
  std::ifstream desktop(prefix + "/share/applications/belmoko.desktop");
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
  EXPECT_TRUE(fs::exists(prefix + "/share/doc/ko/docs/guide.md"));
  EXPECT_TRUE(fs::exists(prefix + "/share/doc/ko/docs/screenshot.png"));
  // The demo through its link in bin/, with its sounds found beside the real executable.
  EXPECT_EQ(Sh("(" + prefix + "/bin/kodemo --headless --frames 3 --screen 13 2>" +
               (work / "demo.err").string() + ")"),
            0);
  std::ifstream demoErr(work / "demo.err");
  std::string demoText((std::istreambuf_iterator<char>(demoErr)), {});
  EXPECT_NE(demoText.find("midi:"), std::string::npos) << "the sound screen ran: " << demoText;
  EXPECT_EQ(demoText.find("\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC"), std::string::npos)
      << "an error box (UTF-8 on standard error): " << demoText;

  // Through the CMake package.
  const std::string b = (work / "cm").string();
  ASSERT_EQ(Sh("cmake -S " + ex + " -B " + b + " -DCMAKE_PREFIX_PATH=" + prefix), 0);
  ASSERT_EQ(Sh("cmake --build " + b), 0);
  EXPECT_EQ(Sh(b + "/minimal --headless --frames 5 --capture " + (work / "cm.bmp").string()), 0);
  EXPECT_TRUE(fs::exists(work / "cm.bmp"));

  // Through pkg-config, in two lines.
  const std::string pc = "PKG_CONFIG_PATH=" + prefix + "/lib/pkgconfig";
  const std::string exe = (work / "pc").string();
  ASSERT_EQ(Sh(pc + " c++ -std=c++20 " + ex + "/minimal.cpp -o " + exe + " $(" + pc +
               " pkg-config --cflags --libs ko)"),
            0);
  ASSERT_EQ(Sh(b + "/make_blip " + (work / "blip.wav").string()), 0);
  EXPECT_EQ(Sh(exe + " --headless --frames 5"), 0);
  if (HasFailure()) {
    std::system(("tail -40 " + (work / "log").string()).c_str());
  } else {
    fs::remove_all(work);
  }
}

}  // namespace
