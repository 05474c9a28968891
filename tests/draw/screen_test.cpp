// SPDX-License-Identifier: Zlib
// Screen set-up: sizes, surface placement by mode, the internal objects, pixel format and
// tables, failure messages, the release, the depth check and the small queries.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bmp_writer.h"
#include "draw/present.h"
#include "draw_fixture.h"
#include "ko/cp932.h"
#include "platform/notices.h"
#include "platform/present.h"
#include "platform/window.h"
#include "system/errors.h"
#include "system/options.h"
#include "system/shell.h"
#include "system/winproc.h"

using namespace drawtest;
using namespace koDraw;

namespace {

class ScreenSetUp : public ScreenTest {
 protected:
  void SetUp() override {
    plat::UseNoticeSink(true);
    plat::ClearNotices();
  }
  void TearDown() override {
    ScreenTest::TearDown();
    koSystem::fullScreen = 0;
    SetDepth(16, 0, 0);
    koSystem::shutdownDone = 0;
    koSystem::closeState = 0;
    plat::ClearMessageQueue();
    plat::UseNoticeSink(false);
  }
  static std::string LastText() {
    return plat::Notices().empty() ? std::string() : plat::Notices().back().text;
  }
};

TEST_F(ScreenSetUp, WindowSizeAndWhatItBuilds) {
  koSystem::windowWidth = 800;
  koSystem::windowHeight = 600;
  koSystem::clientOriginX = 30;
  koSystem::clientOriginY = 40;
  koSystem::errorRaised = 1;
  koSystem::captureWriter = nullptr;
  scrollPanelImage = 7;
  scrollTileImage = 8;
  ASSERT_EQ(Screen(-1, -1, 1), 1);
  EXPECT_EQ(koSystem::errorRaised, 0);
  EXPECT_EQ(screenWidth, 800);
  EXPECT_EQ(screenHeight, 600);
  EXPECT_EQ(clipRect.right, 800);
  EXPECT_EQ(clipRect.bottom, 600);
  EXPECT_EQ(backBuffer->width, 800);
  EXPECT_EQ(requestedDepth, 16);
  EXPECT_EQ(pixelFormat.green5Shift, 6);
  EXPECT_EQ(pixelFormat.whitePixel, 0xFFFFu);
  EXPECT_EQ(sineTable[90], 360);
  EXPECT_EQ(pixelComponents[0xFFFF][1], 31);
  EXPECT_EQ(stretchSupported, 1);
  EXPECT_EQ(koSystem::presentRect.left, 30);
  EXPECT_EQ(koSystem::presentRect.top, 40);
  EXPECT_EQ(koSystem::presentRect.right, 830);
  EXPECT_EQ(koSystem::presentRect.bottom, 640);
  EXPECT_EQ(presentSourceRect.right, 800);
  EXPECT_EQ(scrollPanelImage, 0);
  EXPECT_EQ(scrollTileImage, 0);
  EXPECT_NE(koSystem::captureWriter, nullptr);
  const char* names[4] = {KO_CP932("内部用１"), KO_CP932("内部用２"), KO_CP932("内部用３"), KO_CP932("内部用４")};
  for (int i = 0; i < 4; i++) {
    EXPECT_STREQ(imageObjects[i].name, names[i]);
    EXPECT_EQ(imageObjects[i].width, 800);
    EXPECT_EQ(imageObjects[i].height, 600);
    EXPECT_EQ(imageObjects[i].colorKey, 0);
    EXPECT_EQ(imageObjects[i].placement, 2);
    ASSERT_NE(imageObjects[i].surface, nullptr);
    EXPECT_TRUE(imageObjects[i].surface->hasKey);
    EXPECT_EQ(imageObjects[i].surface->key, 0);
  }
  EXPECT_EQ(DesktopBits(), 16);
  EXPECT_EQ(IsWindowed(), 1);
  EXPECT_EQ(OpenBackDC(), 0);
  EXPECT_NE(BackDc(), nullptr);
  EXPECT_EQ(CloseBackDC(), 0);
  EXPECT_EQ(BackDc(), nullptr);
  // Nothing open any more: the release reports its failure.
  EXPECT_EQ(CloseBackDC(), plat::DDERR_INVALIDPARAMS);
  EXPECT_TRUE(plat::Notices().empty());
}

TEST_F(ScreenSetUp, BackDcWithoutABackBufferFailsBothWays) {
  EXPECT_EQ(backBuffer, nullptr);
  EXPECT_NE(OpenBackDC(), 0);
  EXPECT_EQ(BackDc(), nullptr);
  EXPECT_NE(CloseBackDC(), 0);
}

TEST_F(ScreenSetUp, PlacementByMode) {
  const uint32_t kSys = plat::DDSCAPS_SYSTEMMEMORY;
  struct Case {
    int mode;
    uint32_t primary, back, objects01, objects23;
  } cases[] = {
      {1, 0x200, 0x40, 0x40, 0x840},
      {3, 0x200, 0x40, 0x840, 0x840},
      {0, 0x200 | kSys, 0x840, 0x840, 0x840},
      {2, 0x200 | kSys, 0x840, 0x840, 0x840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(Screen(16, 8, c.mode), 1);
    EXPECT_EQ(primarySurface->caps, c.primary);
    EXPECT_EQ(backBuffer->caps, c.back);
    EXPECT_EQ(imageObjects[0].surface->caps, c.objects01);
    EXPECT_EQ(imageObjects[1].surface->caps, c.objects01);
    EXPECT_EQ(imageObjects[2].surface->caps, c.objects23);
    EXPECT_EQ(imageObjects[3].surface->caps, c.objects23);
    Release();
  }
}

TEST_F(ScreenSetUp, EmptiesTheTableAndReleaseFreesEverySlot) {
  Open(16, 8);
  int32_t obj = CreateObject(4, 4, 2);
  ASSERT_EQ(obj, 4);
  plat::Surface* kept = ObjectSurface(obj);
  // A second set-up without a release forgets the user objects.
  ASSERT_EQ(Screen(16, 8, 1), 1);
  EXPECT_EQ(imageObjects[4].surface, nullptr);
  EXPECT_EQ(imageObjects[4].name[0], 0);
  EXPECT_EQ(CreateObject(4, 4, 2), 4);
  plat::ReleaseSurface(kept);
  Release();
  for (int i = 0; i < kImageObjectCount; i++) ASSERT_EQ(imageObjects[i].surface, nullptr) << i;
  EXPECT_EQ(imageObjects[0].name[0], 0);
  EXPECT_EQ(backBuffer, nullptr);
  EXPECT_EQ(primarySurface, nullptr);
  EXPECT_EQ(directDraw, 0);
  Release();  // a second release finds nothing to do
  // Without a back buffer drawing and presenting do nothing.
  Draw(0, 0, 4, 0, 0, 4, 4);
  Present();
  EXPECT_NE(Clear(), 0);
}

TEST_F(ScreenSetUp, FailuresReportAndStop) {
  // In a window the primary surface has no size of its own: an impossible size is the back
  // buffer's failure. In full screen the display mode refuses it first.
  struct SizeCase {
    int fullScreen, width, height;
    const char* text;
  } sizes[] = {
      {0, 0, 0, KO_CP932("koDraw::Screen : 裏画面が生成できません")},
      {0, -5, -5, KO_CP932("koDraw::Screen : 裏画面が生成できません")},
      {0, 40000, 600, KO_CP932("koDraw::Screen : 裏画面が生成できません")},
      {0, 800, -1, KO_CP932("koDraw::Screen : 裏画面が生成できません")},
      {1, 0, 0, KO_CP932("koDraw::Screen : 解像度が変更できません")},
      {1, -5, -5, KO_CP932("koDraw::Screen : 解像度が変更できません")},
      {1, 40000, 600, KO_CP932("koDraw::Screen : 解像度が変更できません")},
  };
  for (const SizeCase& c : sizes) {
    SCOPED_TRACE(testing::Message() << c.fullScreen << " " << c.width << "x" << c.height);
    koSystem::fullScreen = c.fullScreen;
    koSystem::captureWriter = nullptr;
    plat::ClearNotices();
    EXPECT_EQ(Screen(c.width, c.height, 1), 0);
    ASSERT_EQ(plat::Notices().size(), 1u);
    EXPECT_EQ(LastText(), c.text);
    EXPECT_EQ(plat::Notices().back().caption, KO_CP932("エラー発生"));
    EXPECT_EQ(koSystem::errorRaised, 1);
    EXPECT_EQ(backBuffer, nullptr);
    EXPECT_EQ(koSystem::captureWriter, nullptr);  // later steps did not run
    Release();
    EXPECT_EQ(primarySurface, nullptr);
  }
  koSystem::fullScreen = 0;

  // Full screen: only 16 bits is offered, so the fallbacks decide.
  koSystem::fullScreen = 1;
  SetDepth(32, 24, 16);
  EXPECT_EQ(Screen(16, 8, 1), 1);
  EXPECT_EQ(requestedDepth, 16);
  EXPECT_EQ(IsWindowed(), 0);
  Release();
  SetDepth(24, 32, 0);
  plat::ClearNotices();
  EXPECT_EQ(Screen(16, 8, 1), 0);
  EXPECT_EQ(LastText(), KO_CP932("koDraw::Screen : 解像度が変更できません"));
  EXPECT_EQ(requestedDepth, 32);
  EXPECT_EQ(backBuffer, nullptr);
}

TEST_F(ScreenSetUp, DepthCheck) {
  // The message box ends every text with a line break of its own.
  const std::string expected =
      KO_CP932("　ウィンドウ状態で実行しようとしていますが、画面が65536色以下に設定されています。\n"
      "正しく動作させるには、1670万色以上に設定するか、フルスクリーンで実行させて下さい。\r\n");
  // Nothing to say: the desktop's 16 bits suffice, an unknown depth, or full screen.
  for (int depth : {16, 15, 8}) {
    requestedDepth = depth;
    EXPECT_EQ(CheckDepth(""), 1);
  }
  requestedDepth = 24;
  koSystem::fullScreen = 1;
  EXPECT_EQ(CheckDepth(""), 1);
  koSystem::fullScreen = 0;
  EXPECT_TRUE(plat::Notices().empty());

  // "*" and Yes: full screen, nothing written.
  plat::QueueAnswer(1);
  EXPECT_EQ(CheckDepth("*"), 1);
  ASSERT_EQ(plat::Notices().size(), 2u);
  EXPECT_EQ(plat::Notices()[0].text, expected);
  EXPECT_EQ(plat::Notices()[1].text, KO_CP932("フルスクリーンに切り換えますか？\r\n"));
  EXPECT_EQ(koSystem::fullScreen, 1);
  EXPECT_EQ(koSystem::shutdownDone, 0);

  // A settings name and Yes: the choice is written there as 1.
  koSystem::fullScreen = 0;
  plat::ClearNotices();
  const std::string name = "depth" + std::to_string(getpid()) + ".txt";
  plat::QueueAnswer(1);
  EXPECT_EQ(CheckDepth(name.c_str()), 1);
  EXPECT_EQ(plat::Notices().back().text, KO_CP932("フルスクリーンに設定し直しますか？\r\n"));
  std::string written;
  std::ifstream(ExeDir() + "/" + name) >> written;
  EXPECT_EQ(written, "1");
  std::remove((ExeDir() + "/" + name).c_str());

  // No, or no settings name at all: the shutdown starts.
  koSystem::fullScreen = 0;
  plat::QueueAnswer(0);
  EXPECT_EQ(CheckDepth("*"), 0);
  EXPECT_EQ(koSystem::shutdownDone, 1);
  EXPECT_EQ(koSystem::fullScreen, 0);
  koSystem::shutdownDone = 0;
  plat::ClearNotices();
  EXPECT_EQ(CheckDepth(""), 0);
  EXPECT_EQ(plat::Notices().size(), 1u);
  EXPECT_EQ(koSystem::shutdownDone, 1);
}

}  // namespace
