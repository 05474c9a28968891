// SPDX-License-Identifier: Zlib
// The drawing module's reset: the screen, every object, the open text context and a running
// transition are gone, and the tables are back to their empty start.
#include <gtest/gtest.h>

#include "draw/fx_curtain.h"
#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/present.h"
#include "draw/reset.h"
#include "draw/screen.h"
#include "draw/text.h"
#include "platform/notices.h"

namespace {

using namespace koDraw;

TEST(DrawReset, ScreenObjectsTextAndTransitionGo) {
  plat::UseNoticeSink(true);
  ASSERT_EQ(Screen(64, 48, 1), 1);
  int32_t object = CreateObject(8, 8, 2);
  ASSERT_GE(object, kFirstUserObject);
  SetFont(1, 12, 0, 0, 0, 0);  // leaves the text context open on the back buffer
  ASSERT_NE(textContextOn, kTextClosed);
  transitionStep = 3;
  curtainPattern = 7;
  SetKeyFromCorner();

  ResetDrawModule();

  EXPECT_EQ(directDraw, 0);
  EXPECT_EQ(backBuffer, nullptr);
  EXPECT_EQ(primarySurface, nullptr);
  int32_t held = 0;
  for (const ImageObject& o : imageObjects) held += o.surface != nullptr || o.name[0] != 0;
  EXPECT_EQ(held, 0) << "image objects still held";
  EXPECT_EQ(ObjectSurface(object), nullptr);
  EXPECT_EQ(textContextOn, kTextClosed);
  EXPECT_EQ(textDC, nullptr);
  EXPECT_EQ(fontRecord, nullptr);
  EXPECT_EQ(fontCount, 0);
  EXPECT_EQ(transitionStep, 0);
  EXPECT_EQ(curtainPattern, 1);
  EXPECT_EQ(keyFromCorner, 0);
  EXPECT_EQ(screenWidth, 0);
  EXPECT_EQ(pixelFormat.greenMask, 0u);
  EXPECT_EQ(crossFadeTable[1][31][31][31], 0u);
}

}  // namespace
