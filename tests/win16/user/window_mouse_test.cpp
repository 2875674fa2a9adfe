// The mouse as the window manager delivers it: presses, and double clicks for the classes that ask
// for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win16/include/user.h"
#include "win16/user/private/window_internal.h"

namespace {

// Feeds made-up mouse events into the window manager and checks which messages and window order
// come out. Feed queues a host event and Pump then dispatches until the queue is empty, so nothing
// is checked before a Pump. RecordingWndProc appends to seenEvents, which all click cases share
// and each clears before its presses. The second test looks at activation and stacking instead, so
// its window procedure records nothing.
std::vector<std::string> seenEvents;

LRESULT CALLBACK RecordingWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) seenEvents.push_back("down");
  if (message == WM_LBUTTONDBLCLK) seenEvents.push_back("double");
  if (message == WM_LBUTTONUP) seenEvents.push_back("up");
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void Feed(host::EventType type, int x, int y) {
  host::Event e;
  e.type = type;
  e.x = static_cast<int16_t>(x);
  e.y = static_cast<int16_t>(y);
  e.button = host::MouseButton::Left;
  QueueHostEvent(e);
}

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// One row of the table below; name also ends the window class name and names the test, so it must
// be unique and made of letters, digits or underscores.
struct ClickCase {
  const char* name;
  UINT classStyle;
  std::vector<POINT> presses;  // each a press and a release at that point
  std::vector<std::string> expected;
};

class DoubleClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(DoubleClicks, TheSecondPressNearTheFirstIsADoubleClickOnlyWhereTheClassAsks) {
  const ClickCase& c = GetParam();
  const std::string className = std::string("Clicks ") + c.name;
  WNDCLASS wc;
  wc.style = c.classStyle;
  wc.lpfnWndProc = RecordingWndProc;
  wc.lpszClassName = className.c_str();
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND window = CreateWindow(className.c_str(), "Clicks", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                             nullptr, nullptr, Win16ProgramInstance(), nullptr);
  ASSERT_NE(window, nullptr);
  Pump();
  // Drops whatever was recorded while the window was being created and shown.
  seenEvents.clear();
  for (const POINT& p : c.presses) {
    Feed(host::EventType::MouseDown, p.x, p.y);
    Feed(host::EventType::MouseUp, p.x, p.y);
    Pump();
  }
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  DestroyWindow(window);
  UnregisterClass(className.c_str(), nullptr);
  std::vector<std::string> presses;
  for (const std::string& m : seenEvents) {
    // Releases are left out, so expected lists just how each press arrived.
    if (m != "up") presses.push_back(m);
  }
  EXPECT_EQ(presses, c.expected);
}

// All points lie inside the window, which spans 100 to 299 across and 100 to 199 down. "thrice"
// shows that a press 2 pixels right and 1 up still pairs with the first, and that a third starts
// afresh as "down". "apart" moves 10 pixels, too far to pair; "plain" repeats the spot without
// CS_DBLCLKS.
INSTANTIATE_TEST_SUITE_P(
    Presses, DoubleClicks,
    ::testing::Values(ClickCase{"twice", CS_DBLCLKS, {{150, 150}, {150, 150}}, {"down", "double"}},
                      ClickCase{"thrice",
                                CS_DBLCLKS,
                                {{150, 150}, {152, 149}, {150, 150}},
                                {"down", "double", "down"}},
                      ClickCase{"apart", CS_DBLCLKS, {{150, 150}, {160, 150}}, {"down", "down"}},
                      ClickCase{"plain", 0, {{150, 150}, {150, 150}}, {"down", "down"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

LRESULT CALLBACK PlainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(OwnedWindows, StayInFrontOfTheirOwnerWhenTheOwnerIsClicked) {
  WNDCLASS wc;
  wc.lpfnWndProc = PlainWndProc;
  wc.lpszClassName = "Owned test";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND owner = CreateWindow("Owned test", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                            nullptr, Win16ProgramInstance(), nullptr);
  HWND owned = CreateWindow("Owned test", "Owned", WS_POPUP | WS_VISIBLE, 200, 200, 100, 100, owner,
                            nullptr, Win16ProgramInstance(), nullptr);
  HWND other = CreateWindow("Owned test", "Other", WS_POPUP | WS_VISIBLE, 250, 250, 100, 100,
                            nullptr, nullptr, Win16ProgramInstance(), nullptr);
  Pump();
  // (10, 10) lies in the owner alone, so the click can raise the owned window just through its
  // owner.
  Feed(host::EventType::MouseDown, 10, 10);
  Feed(host::EventType::MouseUp, 10, 10);
  Pump();
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(WindowFromPoint({220, 220}), owned);
  // This point is in all three windows. "Other" was created last, so "Owned" must have come up
  // over it with the click.
  EXPECT_EQ(WindowFromPoint({260, 260}), owned) << "the owner and what it owns rise together";
  DestroyWindow(other);
  DestroyWindow(owner);
  // Destroying the owner takes its owned windows along, so this one is not destroyed by hand.
  EXPECT_FALSE(IsWindow(owned));
  UnregisterClass("Owned test", nullptr);
}

}  // namespace
