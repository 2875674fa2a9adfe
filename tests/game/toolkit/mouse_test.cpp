#include "game/toolkit/mouse.h"

#include <gtest/gtest.h>

#include "game/platform/console.h"
#include "game/platform/dos.h"
#include "host/host.h"
#include "tests/game/toolkit/headless_fixture.h"

namespace {

constexpr const char* kScript =
    "rclick 100 100\n"
    "wait 100\n"
    "click 20 30\n";

TEST(MouseTest, InstallPointerCountingAndEvents) {
  StartHeadlessHost(kScript);
  FreshScreen();
  mouseEvent.conditionMask = 4;
  InstallMouse();
  ASSERT_TRUE(mouseInstalled);
  EXPECT_TRUE(mouseStatus.present);
  EXPECT_EQ(mouseStatus.buttonCount, 2);
  EXPECT_EQ(mouseEvent.conditionMask, 0);
  EXPECT_EQ(pointerState, -1);

  // Any number of hides is undone by one show.
  ShowPointer();
  HidePointer();
  HidePointer();
  EXPECT_EQ(pointerState, -1);
  ShowPointer();
  EXPECT_EQ(pointerState, 0);
  EXPECT_EQ(MousePointerCounter(), 0);
  ShowPointer();
  EXPECT_EQ(MousePointerCounter(), 0);

  // The right click at 0 gives no event; the left one at 100 does, with its place.
  Delay(50);
  EXPECT_EQ(mouseEvent.conditionMask, 0);
  Delay(100);
  EXPECT_EQ(mouseEvent.conditionMask, 2);
  EXPECT_EQ(mouseEvent.x, 20);
  EXPECT_EQ(mouseEvent.y, 30);

  // A reset hides the pointer and detaches the handler.
  MouseReset(mouseStatus);
  EXPECT_EQ(pointerState, -1);
  EXPECT_EQ(MousePointerCounter(), -1);
}

TEST(MouseTest, HandlerStoresTheFourRegisters) {
  Registers regs;
  regs.ax = 2;
  regs.bx = 1;
  regs.cx = 639;
  regs.dx = 479;
  regs.si = 7;
  MouseEventHandler(regs);
  EXPECT_EQ(mouseEvent.conditionMask, 2);
  EXPECT_EQ(mouseEvent.buttons, 1);
  EXPECT_EQ(mouseEvent.x, 639);
  EXPECT_EQ(mouseEvent.y, 479);
}

}  // namespace
