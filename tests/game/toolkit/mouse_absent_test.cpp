/*
 * Restarts the shared machine without a mouse and checks that InstallMouse leaves everything off
 * after a 3000 ms wait.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/platform/graphics.h"
#include "game/toolkit/mouse.h"
#include "host/host.h"
#include "tests/game/toolkit/headless_fixture.h"

namespace {

TEST(NoMouseTest, WithoutADriverNothingIsInstalled) {
  RestartHeadlessHost("", false);
  FreshScreen();
  const uint64_t start = host::NowMs();
  InstallMouse();
  EXPECT_FALSE(mouseInstalled);
  EXPECT_EQ(host::NowMs() - start, 3000u);
  // One lit pixel on this short diagonal is enough to show that something was written at the top
  // left.
  EXPECT_NE(GetPixel(1, 1) + GetPixel(2, 2) + GetPixel(3, 3) + GetPixel(4, 4), 0);
  ShowPointer();
  EXPECT_EQ(pointerState, -1);
}

}  // namespace
