// SPDX-License-Identifier: Zlib
// The manual pages render without a single warning, both as plain groff sees them and as
// man(1) does for a UTF-8 terminal (the check Debian's package linter runs).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/own_process.h"
#include "tools/run_tool.h"

namespace fs = std::filesystem;

class ManPages : public OwnProcessTest {};

TEST_F(ManPages, RenderWithoutWarnings) {
  const fs::path man = fs::path(KO_TEST_DATA).parent_path().parent_path() / "docs" / "man";
  for (const char* page : {"belmoko.6", "kodemo.1", "kopack.1"}) {
    const std::string file = (man / page).string();
    ASSERT_TRUE(fs::exists(file)) << file;
    ToolRun lint = RunTool("groff -man -ww -z " + file);
    EXPECT_EQ(lint.status, 0) << page;
    EXPECT_EQ(lint.out, "") << page;
    ToolRun shown = RunTool("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 " + file +
                            " 2>&1 >/dev/null");
    EXPECT_EQ(shown.status, 0) << page;
    EXPECT_EQ(shown.out, "") << page;
    // Every page has the sections a reader looks for.
    ToolRun text = RunTool("LC_ALL=C.UTF-8 MANWIDTH=80 man -l -Tutf8 " + file + " | col -b");
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "EXAMPLES"})
      EXPECT_NE(text.out.find(std::string("\n") + section + "\n"), std::string::npos)
          << page << " lacks " << section;
  }
}

namespace {

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The part of a page's roff source under one heading, with "\-" read as "-".
std::string Section(std::string page, const std::string& heading) {
  for (size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
  size_t from = page.find(".SH " + heading + "\n");
  if (from == std::string::npos) return "";
  size_t to = page.find("\n.SH ", from + 1);
  return page.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace

// Each page names every switch its program's --help lists and every exit status it gives, so a
// switch or status added to a program shows up as a page that needs writing.
TEST_F(ManPages, NameEverySwitchAndExitStatusOfTheirProgram) {
  const fs::path man = fs::path(KO_TEST_DATA).parent_path().parent_path() / "docs" / "man";
  struct Page {
    const char* program;
    const char* page;
    const char* optionsHeading;
  } pages[] = {{"belmoko", "belmoko.6", "OPTIONS"}, {"kodemo", "kodemo.1", "OPTIONS"},
               {"kopack", "kopack.1", "COMMANDS"}};
  for (const Page& p : pages) {
    const std::string exe = std::string(KO_BUILD_DIR) + "/" + p.program;
    if (!fs::exists(exe)) {
      ADD_FAILURE() << exe << " is not built";
      continue;
    }
    ToolRun help = RunTool(exe + " --help");
    ASSERT_EQ(help.status, 0) << p.program;
    const std::string source = Slurp(man / p.page);
    const std::string options = Section(source, p.optionsHeading) + Section(source, "SYNOPSIS");
    const std::string exits = Section(source, "EXIT STATUS");
    ASSERT_FALSE(options.empty()) << p.page;
    ASSERT_FALSE(exits.empty()) << p.page;
    std::regex switchRe("(^|[ \\[])(--[a-z][a-z-]*)");
    int switches = 0;
    for (std::sregex_iterator it(help.out.begin(), help.out.end(), switchRe), end; it != end; ++it) {
      const std::string name = (*it)[2];
      ++switches;
      EXPECT_NE(options.find(name), std::string::npos) << p.page << " does not name " << name;
    }
    EXPECT_GT(switches, 0) << p.program << " --help named no switch: " << help.out;
    // "Exit status: 0 normal end, 2 ..., 3 ..." on the help's last lines.
    size_t status = help.out.find("xit status:");
    ASSERT_NE(status, std::string::npos) << p.program;
    std::string tail = help.out.substr(status);
    std::regex codeRe("(:|,) ([0-9]) ");
    int codes = 0;
    for (std::sregex_iterator it(tail.begin(), tail.end(), codeRe), end; it != end; ++it) {
      ++codes;
      EXPECT_NE(exits.find(".B " + std::string((*it)[2]) + "\n"), std::string::npos)
          << p.page << " lacks exit status " << (*it)[2];
    }
    EXPECT_GE(codes, 3) << p.program;
  }
}
