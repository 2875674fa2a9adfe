#include <gtest/gtest.h>

#include "game/platform/console.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/mouse.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/popup.h"
#include "host/host.h"
#include "tests/game/toolkit/headless_fixture.h"

namespace {

// One script for the whole sequence: an arrow key, then a click together with a key, then a key.
constexpr const char* kScript =
    "key Up\n"
    "wait 100\n"
    "click 10 10\n"
    "key A\n"
    "wait 100\n"
    "key B\n";

TEST(WaitForKeyOrClickTest, KeysClicksAndExtendedKeys) {
  StartHeadlessHost(kScript);
  FreshScreen();
  InstallMouse();
  ASSERT_TRUE(mouseInstalled);

  WaitForKeyOrClick(17);
  EXPECT_EQ(currentMessage, 17);
  EXPECT_EQ(currentKey, 0x48) << "the scan code replaces the 0 of an extended key";
  EXPECT_EQ(pointerState, -1);

  // The click ends the wait and leaves currentKey alone; the key pressed with it stays waiting.
  WaitForKeyOrClick(2);
  EXPECT_GE(host::NowMs(), 100u);
  EXPECT_EQ(currentKey, 0x48);
  EXPECT_EQ(mouseEvent.conditionMask, 0);
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'A');

  // A click still pending when the wait starts ends it at once.
  mouseEvent.conditionMask = 2;
  const uint64_t now = host::NowMs();
  WaitForKeyOrClick(2);
  EXPECT_EQ(host::NowMs(), now);
  EXPECT_EQ(mouseEvent.conditionMask, 0);

  WaitForKeyOrClick(17);
  EXPECT_EQ(currentKey, 'B');
  EXPECT_GE(host::NowMs(), 200u);
  EXPECT_EQ(pointerState, -1);
}

}  // namespace
