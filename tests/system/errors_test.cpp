// SPDX-License-Identifier: Zlib
// The error box, message box and question, the debug log and the shutdown.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "draw/screen.h"
#include "draw/text.h"
#include "ko/cp932.h"
#include "system/shell_fixture.h"

using namespace koSystem;

// Checks the shell's notices, debug log and shutdown by calling koSystem and then looking at two
// things: the notices the platform layer recorded, and shell globals such as errorRaised,
// cursorShown and frameTime. Tests that loop clear the notices and set those globals again in each
// round, because the fixture's set-up runs once per test. LogTest adds a working directory of its
// own, since the log is written relative to the current one. The shutdown tests read the message
// queue and the drawing globals as well.
TEST_F(ShellTest, ErrorBoxOfOutOfRangeWaitNumbers) {
  struct Case {
    int32_t (*call)(int32_t);
    int32_t number;
    const char* text;
  };
  // Lambdas without captures convert to plain function pointers, so SetWait with a fixed time fits
  // the same one-argument column as InitWait.
  static int32_t (*setWait0)(int32_t) = [](int32_t n) { return SetWait(n, 0); };
  static int32_t (*setWait100)(int32_t) = [](int32_t n) { return SetWait(n, 100); };
  const Case cases[] = {
      {setWait0, 11, KO_CP932("koSystem::SetWait : ウェイトNoが範囲外です")},
      {setWait100, 0, KO_CP932("koSystem::SetWait : ウェイトNoが範囲外です")},
      {setWait100, -5, KO_CP932("koSystem::SetWait : ウェイトNoが範囲外です")},
      {InitWait, 0, KO_CP932("koSystem::InitWait : ウェイトNoが範囲外です")},
      {InitWait, 11, KO_CP932("koSystem::InitWait : ウェイトNoが範囲外です")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each round expects exactly one notice and one beep, so the clear has to reset the beep count
    // too.
    plat::ClearNotices();
    errorRaised = 0;
    // Twelve entries cover slots 0 to 11, so a refused call that still wrote to slot 0 or 11 would
    // show up.
    uint32_t before[12];
    std::copy(waitSlots, waitSlots + 12, before);
    EXPECT_EQ(c.call(c.number), 0);
    EXPECT_EQ(errorRaised, 1);
    EXPECT_EQ(ErrorRaised(), 1);
    ASSERT_EQ(plat::Notices().size(), 1u);
    const plat::Notice& n = plat::Notices()[0];
    EXPECT_EQ(n.kind, plat::kNoticeError);
    EXPECT_EQ(n.caption, KO_CP932("エラー発生"));
    EXPECT_EQ(n.text, c.text);
    EXPECT_EQ(plat::BeepCount(), 1);
    EXPECT_TRUE(std::equal(waitSlots, waitSlots + 12, before)) << "no slot changes";
  }
  // The literal really is CP932: エ is 0x83 0x47.
  EXPECT_EQ(std::string(KO_CP932("エ")), std::string("\x83\x47"));
}

TEST_F(ShellTest, ErrorBoxLeavesCursorAndFrameClockAlone) {
  cursorShown = 0;
  frameTime = 0.5f;
  lastFrameTick = 99000;
  // ShowCursor returns the new display count. From 0 this pair reads 1 and goes back to 0, so the
  // show after the box returns 1 again only if the box left the count alone.
  int32_t counter = plat::ShowCursor(1);
  plat::ShowCursor(0);
  EXPECT_EQ(ErrorBox("koDraw::LoadObject", "x", 5), 0);
  EXPECT_EQ(cursorShown, 0);
  EXPECT_EQ(messageBoxOpen, 0);
  EXPECT_EQ(frameTime, 0.5f);
  EXPECT_EQ(lastFrameTick, 99000u);
  EXPECT_EQ(plat::ShowCursor(1), counter) << "no ShowCursor call was made";
}

TEST_F(ShellTest, MessageBoxAndQuestionShowCursorAndResetTheFrameClock) {
  for (int question = 0; question < 2; ++question) {
    SCOPED_TRACE(question);
    plat::ClearNotices();
    cursorShown = 0;
    frameTime = 0.25f;
    lastFrameTick = 1;
    plat::SetManualTime(123456);
    // From a count of 0 this returns -1; one show in the box brings 0, and the later hide returns
    // -1 again. No show at all would give -2, two shows 0.
    int32_t counter = plat::ShowCursor(0);  // the cursor hidden by the shell
    if (question) {
      plat::QueueAnswer(1);
      EXPECT_EQ(AskYesNo(KO_CP932("%d 番目"), 7), 1);
    } else {
      MessageBox(KO_CP932("%d 番目"), 7);
    }
    ASSERT_EQ(plat::Notices().size(), 1u);
    EXPECT_EQ(plat::Notices()[0].kind, question ? plat::kNoticeQuestion : plat::kNoticeMessage);
    EXPECT_EQ(plat::Notices()[0].caption, KO_CP932("メッセージ"));
    EXPECT_EQ(plat::Notices()[0].text, KO_CP932("7 番目\r\n"));
    EXPECT_EQ(cursorShown, 1);
    EXPECT_EQ(plat::ShowCursor(0), counter) << "shown once, then hidden here again";
    EXPECT_EQ(messageBoxOpen, 0);
    EXPECT_EQ(frameTime, 0.0f);
    EXPECT_EQ(lastFrameTick, 123456u);
    EXPECT_EQ(errorRaised, 0);
  }
}

TEST_F(ShellTest, QuestionAnswers) {
  // Answers are used up in the order they were queued.
  plat::QueueAnswer(1);
  plat::QueueAnswer(0);
  EXPECT_EQ(AskYesNo("a"), 1);
  EXPECT_EQ(AskYesNo("b"), 0);
  EXPECT_EQ(AskYesNo("c"), 0) << "nobody answers: No";
}

TEST_F(ShellTest, LongMessageIsCutAndKeepsItsLineEnd) {
  std::string longText(400, 'x');
  MessageBox("%s", longText.c_str());
  ASSERT_EQ(plat::Notices().size(), 1u);
  const std::string& t = plat::Notices()[0].text;
  // 257 of the 400 characters stay, then the two-byte line end: 259 bytes, or 260 with the
  // terminating NUL.
  EXPECT_EQ(t.size(), 259u);
  EXPECT_EQ(t.substr(257), "\r\n");
  // A long error location is cut the same way, inside its 260 bytes.
  plat::ClearNotices();
  ErrorBox(longText.c_str(), "m", 0);
  EXPECT_EQ(plat::Notices()[0].text.size(), 259u);
}

class LogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/ko_log_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  // The old directory is restored before the removal, so later tests do not run inside a deleted
  // folder.
  void TearDown() override {
    (void)chdir(oldDir);
    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
    ShellTest::TearDown();
  }
  std::string dir;
  char oldDir[4096];
};

TEST_F(LogTest, AppendsOneLinePerCall) {
  Log("first %d", 1);
  Log("second %s", "line");
  std::ifstream in("DEBUG.TXT");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "first 1\nsecond line\n");
}

TEST_F(LogTest, UnwritableLogIsSkipped) {
  // Unlike a file without write permission, a directory refuses to be opened for writing even for
  // root.
  ASSERT_EQ(mkdir("DEBUG.TXT", 0755), 0);  // a folder in its place cannot be opened
  Log("nothing %d", 2);
  EXPECT_TRUE(plat::Notices().empty());
  EXPECT_EQ(errorRaised, 0);
}

TEST_F(ShellTest, ShutdownRunsOnceAndPostsTheClose) {
  EXPECT_EQ(Shutdown(), 1);
  EXPECT_EQ(shutdownDone, 1);
  EXPECT_EQ(closeState, 2);
  // Draining also empties the queue, so the later drain sees only what the second Shutdown posts.
  auto msgs = drain();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].message, plat::WM_CLOSE);
  EXPECT_EQ(Shutdown(), 1);
  EXPECT_TRUE(drain().empty()) << "a second call does nothing";
}

TEST_F(ShellTest, ShutdownIfError) {
  EXPECT_EQ(ShutdownIfError(), 0);
  EXPECT_EQ(shutdownDone, 0);
  ErrorBox("koSystem::X", "y", 0);
  EXPECT_EQ(ShutdownIfError(), 1);
  EXPECT_EQ(shutdownDone, 1);
}

TEST_F(ShellTest, ShutdownReleasesFontAndScreen) {
  // These asserts make sure there is a font and a screen to release; otherwise the null checks
  // below would pass without Shutdown doing anything.
  ASSERT_EQ(koDraw::Screen(16, 8, 1), 1);
  ASSERT_EQ(koDraw::directDraw, 1);
  ASSERT_NE(koDraw::fontRecord, nullptr);
  cursorClipped = 1;
  Shutdown();
  EXPECT_EQ(cursorClipped, 0);
  EXPECT_EQ(koDraw::fontRecord, nullptr);
  EXPECT_EQ(koDraw::directDraw, 0);
  EXPECT_EQ(koDraw::backBuffer, nullptr);
}
