// The manual pages render without a single warning, both as plain groff sees them and as
// man(1) does for a UTF-8 terminal (the check Debian's package linter runs).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/run_tool.h"

namespace fs = std::filesystem;

TEST(ManPages, RenderWithoutWarnings) {
  const fs::path man = fs::path(KO_TEST_DATA).parent_path().parent_path() / "docs" / "man";
  for (const char* page : {"belmoko.6", "kodemo.6", "kopack.1"}) {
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
