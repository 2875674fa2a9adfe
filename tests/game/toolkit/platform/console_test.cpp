/*
 * Drives the console calls through the headless host: a test writes a small script into a
 * HeadlessScratch, starts the host in a child process and compares what the calls return with what
 * the script fed in. Time there is virtual, so keys and clicks come due while Delay advances the
 * clock. The text-screen test needs no host and runs in the test process itself.
 */
#include "game/toolkit/platform/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/toolkit/platform/dos.h"
#include "tests/game/toolkit/platform/child_process.h"

namespace {

TEST(ConsoleTest, ExtendedKeyGivesZeroThenItsScanCode) {
  HeadlessScratch scratch("key Up\nkey a\nkey Enter\n");
  EXPECT_CHILD_PASSES({
    scratch.StartHost();
    InitConsole();
    CHILD_CHECK(KeyPressed());
    CHILD_CHECK(ReadKey() == 0);
    CHILD_CHECK(KeyPressed());  // the scan code is still waiting
    CHILD_CHECK(ReadKey() == 0x48);
    CHILD_CHECK(ReadKey() == 'a');
    CHILD_CHECK(ReadKey() == 13);
  });
}

// Seventeen letters are typed before anything is read. The first fifteen, A to O, survive, while P
// and Q find the buffer full and are dropped.
TEST(ConsoleTest, KeyBufferHoldsFifteenKeys) {
  HeadlessScratch scratch("type ABCDEFGHIJKLMNOPQ\n");
  EXPECT_CHILD_PASSES({
    scratch.StartHost();
    InitConsole();
    std::string read;
    while (KeyPressed()) read += static_cast<char>(ReadKey());
    CHILD_CHECK(read == "ABCDEFGHIJKLMNO");
  });
}

// The keys come due at 1000 and 2000 ms, both inside the single Delay(4800), so they must be
// waiting in order once it returns.
TEST(ConsoleTest, DelayRunsOnVirtualTimeAndQueuesKeys) {
  HeadlessScratch scratch("wait 1000\nkey x\nwait 1000\nkey y\n");
  EXPECT_CHILD_PASSES({
    scratch.StartHost();
    InitConsole();
    const auto start = std::chrono::steady_clock::now();
    Delay(4800);
    const auto real = std::chrono::steady_clock::now() - start;
    CHILD_CHECK(real < std::chrono::milliseconds(500));
    CHILD_CHECK(host::NowMs() == 4800);
    CHILD_CHECK(ReadKey() == 'x');
    CHILD_CHECK(ReadKey() == 'y');
  });
}

// The close comes due at 50 ms, halfway through the Delay. Exit code 42 can only come from the
// handler; were it not called, the child would reach _Exit(0) and fail the test.
TEST(ConsoleTest, CloseButtonCallsTheCloseHandler) {
  HeadlessScratch scratch("wait 50\nclose\n");
  EXPECT_EXIT(
      {
        scratch.StartHost();
        InitConsole();
        SetCloseHandler([] { std::_Exit(42); });
        Delay(100);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(42), "");
}

// Sound(18) leaves no line in the log, but its 30 ms still pass, so the 440 Hz tone starts at 30
// and lasts 100.
TEST(ConsoleTest, LowFrequenciesAreIgnored) {
  HeadlessScratch scratch("");
  EXPECT_CHILD_PASSES({
    scratch.StartHost();
    InitConsole();
    Sound(18);
    Delay(30);
    Sound(440);
    Delay(100);
    NoSound();
    host::Exit(0);
  });
  EXPECT_EQ(scratch.ReadOutput("sound.log"), "30 100 440\n");
}

// 12:34:56 plus 1230 ms is 12:34:57.23, hence 23 hundredths. The variable is set before StartHost
// so that it is in place when the host starts.
TEST(ConsoleTest, ClockFollowsTheHeadlessTimeOfDay) {
  HeadlessScratch scratch("");
  EXPECT_CHILD_PASSES({
    setenv("HEADLESS_TIME", "12:34:56", 1);
    scratch.StartHost();
    InitConsole();
    Delay(1230);
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t hundredths = 0;
    GetTime(hour, minute, second, hundredths);
    CHILD_CHECK(hour == 12 && minute == 34 && second == 57 && hundredths == 23);
  });
}

TEST(ConsoleTest, TextScreenKeepsWindowColoursAndCursor) {
  InitConsole();
  TextWindow(1, 1, 80, 25);
  TextColor(15);
  TextBackground(0);
  ClrScr();
  GotoXY(1, 25);
  const TextScreenState& text = TextScreen();
  EXPECT_EQ(text.colour, 15);
  EXPECT_EQ(text.background, 0);
  EXPECT_EQ(text.clearCount, 1u);
  EXPECT_EQ(text.cursorColumn, 1);
  EXPECT_EQ(text.cursorRow, 25);
  GotoXY(81, 1);  // outside the window: ignored
  EXPECT_EQ(text.cursorRow, 25);
}

// The error number doubles as the exit status. The anchors make the pattern cover all of the
// child's stderr, so an extra line would fail the test.
TEST(ConsoleTest, RunTimeErrorNamesFileAndErrorAndExitsWithIt) {
  HeadlessScratch scratch("");
  EXPECT_EXIT(
      {
        scratch.StartHost();
        RunTimeError(100, "zorvadek.dat");
      },
      ::testing::ExitedWithCode(100),
      "^zorvadek: run-time error 100 \\(disk read error\\) on zorvadek\\.dat\n$");
  EXPECT_EQ(RunTimeErrorText(5, "zorvadek.dat"),
            "zorvadek: run-time error 5 (file access denied) on zorvadek.dat");
}

}  // namespace
