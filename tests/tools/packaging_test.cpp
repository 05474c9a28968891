// SPDX-License-Identifier: Zlib
// What the Debian packages and software centres read: the changelog's version against the
// project's, the metainfo's release list against the changelog, and the icons at every size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bmp.h"
#include "png_file.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(KO_TEST_DATA).parent_path().parent_path();
const fs::path kBuild = KO_BUILD_DIR;

std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  EXPECT_TRUE(f.good()) << p;
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

struct Entry {
  std::string version, date;  // date as YYYY-MM-DD
};

// Every entry of the changelog, newest first, with the date of its trailer line.
std::vector<Entry> Changelog() {
  const std::string text = Slurp(kSource / "debian" / "changelog");
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::vector<Entry> entries;
  std::regex head(R"(^belmoko \(([^)]+)\) [a-z-]+; urgency=[a-z]+$)");
  std::regex trailer(R"(^ -- .+ <.+>  [A-Z][a-z]{2}, (\d{1,2}) ([A-Z][a-z]{2}) (\d{4}) \d\d:\d\d:\d\d [+-]\d{4}$)");
  std::istringstream lines(text);
  std::string line;
  std::smatch m;
  bool open = false;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, m, head)) {
      EXPECT_FALSE(open) << "an entry without a trailer before " << line;
      entries.push_back({m[1], ""});
      open = true;
    } else if (std::regex_match(line, m, trailer)) {
      EXPECT_TRUE(open) << "a trailer without an entry: " << line;
      int month = 0;
      for (int i = 0; i < 12; ++i)
        if (m[2] == kMonths[i]) month = i + 1;
      EXPECT_NE(month, 0) << line;
      char date[16];
      std::snprintf(date, sizeof date, "%s-%02d-%02d", m[3].str().c_str(), month, std::stoi(m[1]));
      if (!entries.empty()) entries.back().date = date;
      open = false;
    }
  }
  EXPECT_FALSE(open) << "the last entry has no trailer";
  return entries;
}

TEST(Packaging, ChangelogVersionIsTheProjectVersion) {
  const std::string cmake = Slurp(kSource / "CMakeLists.txt");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(cmake, m, std::regex(R"(project\(ko VERSION ([0-9.]+))")));
  std::vector<Entry> entries = Changelog();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().version, m[1].str())
      << "debian/changelog's newest entry and project(ko VERSION ...) disagree";
}

TEST(Packaging, MetainfoListsTheChangelogsReleases) {
  const std::string xml = Slurp(kBuild / "org.example.belmoko.metainfo.xml");
  std::vector<Entry> listed;
  std::regex release(R"re(<release version="([^"]+)" date="([^"]+)"/>)re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), release), end; it != end; ++it)
    listed.push_back({(*it)[1], (*it)[2]});
  std::vector<Entry> entries = Changelog();
  ASSERT_EQ(listed.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(listed[i].version, entries[i].version) << i;
    EXPECT_EQ(listed[i].date, entries[i].date) << i;
  }
  EXPECT_NE(xml.find("<launchable type=\"desktop-id\">org.example.belmoko.desktop</launchable>"),
            std::string::npos);
  EXPECT_NE(xml.find("<project_license>Zlib</project_license>"), std::string::npos);
}

// Every icon is the 48-pixel one drawn at its size: transparent corners, the badge over the
// middle, and the same picture where each of its pixels samples the small one.
TEST(Packaging, IconsAtEverySizeAreTheWindowIconDrawnLarger) {
  plat::Bitmap window;
  ASSERT_TRUE(plat::ReadBmpFile((kBuild / "MAIN.bmp").c_str(), &window));
  ASSERT_EQ(window.width, 48);
  for (int size : {48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    plat::Bitmap icon;
    std::string why;
    ASSERT_TRUE(kopack::ReadPngFile((kBuild / "icons" / name / "belmoko.png").c_str(), &icon, &why))
        << why;
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    // Transparent pixels read as black, the window icon's key.
    EXPECT_EQ(icon.Color(0, 0), 0u);
    EXPECT_EQ(icon.Color(size - 1, size - 1), 0u);
    EXPECT_NE(icon.Color(size / 2, size / 2), 0u);
    int same = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        const int bx = (2 * x + 1) * size / 96, by = (2 * y + 1) * size / 96;
        same += icon.Color(bx, by) == window.Color(x, y);
      }
    if (size == 48) {
      EXPECT_EQ(same, 48 * 48) << "the 48-pixel icon is the window icon";
    } else {
      // The badge's shading is computed at each size, so it differs a little; the figure and
      // the outline match.
      EXPECT_GT(same, 48 * 48 * 2 / 3) << same << " of " << 48 * 48;
    }
  }
}

}  // namespace
