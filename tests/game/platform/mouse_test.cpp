/*
 * Drives the mouse driver through interrupt 0x33 and checks its replies, its pointer counter and
 * the calls it makes to an installed handler. Scripted input arrives while Delay runs on the
 * virtual clock, and the handler appends what it sees to one shared list. The event tests
 * therefore start the machine, clear the list, reset the driver, install the handler and only then
 * wait. The last tests cover the video interrupt, the border port and far addresses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/platform/console.h"
#include "game/platform/dos.h"
#include "tests/game/support/headless_machine.h"

namespace {

// The registers as the handler received them, with the clock at that moment, so that a late
// delivery shows up as well as a wrong one.
struct HandlerCall {
  uint16_t ax, bx, cx, dx;
  uint64_t ms;
};
// Global because the handler is a plain function and gets nothing but the registers.
std::vector<HandlerCall> calls;

void RecordingHandler(const Registers& regs) {
  calls.push_back({regs.ax, regs.bx, regs.cx, regs.dx, host::NowMs()});
}

Registers CallDriver(uint16_t function) {
  Registers regs;
  regs.ax = function;
  Intr(0x33, regs);
  return regs;
}

// The handler's far address travels in two halves: 0x12345678 would go as ES 0x1234 and DX 0x5678.
// The bits of mask choose which events reach it.
void InstallHandler(uint16_t mask) {
  const uint32_t address = FarAddress(RecordingHandler);
  Registers regs;
  regs.ax = 0x0C;
  regs.cx = mask;
  regs.es = static_cast<uint16_t>(address >> 16);
  regs.dx = static_cast<uint16_t>(address & 0xFFFF);
  Intr(0x33, regs);
}

TEST(MouseDriverTest, ResetReportsTheDriver) {
  for (const bool present : {false, true}) {
    HeadlessMachine machine("");
    // Set before Start, which is when the machine takes its options.
    machine.options.host.mousePresent = present;
    machine.Start();
    calls.clear();
    const Registers regs = CallDriver(0);
    if (present) {
      EXPECT_TRUE(regs.ax == 0xFFFF && regs.bx == 2);
    } else {
      EXPECT_EQ(regs.ax, 0);
    }
  }
}

TEST(MouseDriverTest, ShowAndHideAreCounted) {
  HeadlessMachine machine("");
  machine.Start();
  calls.clear();
  CallDriver(0);
  EXPECT_EQ(MousePointerCounter(), -1);
  CallDriver(1);
  CallDriver(1);  // showing a shown pointer does not count up
  EXPECT_EQ(MousePointerCounter(), 0);
  // Hides do add up, unlike shows: the counter goes from 0 to -2, so it takes two shows to bring
  // the pointer back.
  CallDriver(2);
  CallDriver(2);
  CallDriver(1);
  EXPECT_EQ(MousePointerCounter(), -1);
  CallDriver(1);
  EXPECT_EQ(MousePointerCounter(), 0);
}

struct EventCase {
  const char* name;
  const char* script;
  // One bit for each condition: 1 move, 2 left press, 4 left release, 8 right press, 16 right
  // release. A mask of 6 thus asks for both left button events.
  uint16_t mask;
  std::vector<uint16_t> conditions;  // AX of each handler call, in order
};

class MouseEventTest : public ::testing::TestWithParam<EventCase> {};

// Events arrive 200 ms into a 500 ms delay; the handler must run at that moment.
TEST_P(MouseEventTest, HandlerSeesMaskedEventsWhenTheyArrive) {
  const EventCase& event = GetParam();
  HeadlessMachine machine(std::string("wait 200\n") + event.script + "\n");
  machine.Start();
  calls.clear();
  InitConsole();
  CallDriver(0);
  InstallHandler(event.mask);
  Delay(500);
  EXPECT_EQ(host::NowMs(), 500u);
  // Fatal on a mismatch, since the loop below indexes both lists with the same counter.
  ASSERT_EQ(calls.size(), event.conditions.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].ax, event.conditions[i]);
    EXPECT_TRUE(calls[i].cx == 30 && calls[i].dx == 40);
    EXPECT_EQ(calls[i].ms, 200u);
  }
  // The button state: held after a press, free after the release.
  for (const HandlerCall& call : calls) {
    if (call.ax == 2) {
      EXPECT_EQ(call.bx, 1);
    }
    if (call.ax == 8) {
      EXPECT_EQ(call.bx, 2);
    }
  }
  // In the cases with several calls the last one is a release; a single call is a press or a move
  // and has none to check.
  if (calls.size() > 1) {
    EXPECT_EQ(calls.back().bx, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, MouseEventTest,
    ::testing::Values(EventCase{"LeftPress", "click 30 40", 2, {2}},
                      EventCase{"RightClickUnmasked", "rclick 30 40", 2, {}},
                      EventCase{"LeftPressAndRelease", "click 30 40", 6, {2, 4}},
                      // A click in the script moves the pointer there first.
                      EventCase{"RightClickAll", "rclick 30 40", 0x7F, {1, 8, 16}},
                      EventCase{"Move", "move 30 40", 1, {1}},
                      EventCase{"MoveUnmasked", "move 30 40", 2, {}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST(MouseDriverTest, ResetRemovesTheHandler) {
  HeadlessMachine machine("wait 10\nclick 30 40\n");
  machine.Start();
  calls.clear();
  InitConsole();
  CallDriver(0);
  InstallHandler(2);
  // The second reset must drop the handler, so the click at 10 ms finds nobody to call.
  CallDriver(0);
  Delay(100);
  EXPECT_TRUE(calls.empty());
}

TEST(MouseDriverTest, NoDriverMeansNoEvents) {
  HeadlessMachine machine("wait 10\nclick 30 40\n");
  machine.options.host.mousePresent = false;
  machine.Start();
  calls.clear();
  InitConsole();
  CallDriver(0);
  InstallHandler(2);
  Delay(100);
  EXPECT_TRUE(calls.empty());
}

TEST(BiosTest, CursorShapeAndBorderAreKept) {
  Registers regs;
  regs.ax = 0x0100;
  regs.cx = 0x0D00;
  Intr(0x10, regs);
  EXPECT_EQ(TextCursorShape(), 0x0D00);
  // The function number is the high byte of AX, so this is function 2 with a different CX.
  regs.ax = 0x0200;  // another video function leaves the shape alone
  regs.cx = 0x0607;
  Intr(0x10, regs);
  EXPECT_EQ(TextCursorShape(), 0x0D00);
  PortWrite(0x3D9, 0);
  EXPECT_EQ(BorderColour(), 0);
  PortWrite(0x3D9, 4);
  EXPECT_EQ(BorderColour(), 4);
}

TEST(BiosTest, FarAddressesFindTheirRoutine) {
  const uint32_t address = FarAddress(RecordingHandler);
  EXPECT_NE(address, 0u);
  // Asking again must give the same address, not register the routine a second time.
  EXPECT_EQ(FarAddress(RecordingHandler), address);
  EXPECT_EQ(FarAddress(nullptr), 0u);
}

}  // namespace
