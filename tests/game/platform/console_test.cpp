#include "game/platform/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/platform/dos.h"
#include "game/platform/graphics.h"
#include "tests/game/support/headless_machine.h"

namespace {

TEST(ConsoleTest, ExtendedKeyGivesZeroThenItsScanCode) {
  HeadlessMachine machine("key Up\nkey a\nkey Enter\n");
  machine.Start();
  InitConsole();
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the scan code is still waiting
  EXPECT_EQ(ReadKey(), 0x48);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 13);
}

TEST(ConsoleTest, KeyBufferHoldsFifteenKeys) {
  HeadlessMachine machine("type ABCDEFGHIJKLMNOPQ\n");
  machine.Start();
  InitConsole();
  std::string read;
  while (KeyPressed()) read += static_cast<char>(ReadKey());
  EXPECT_EQ(read, "ABCDEFGHIJKLMNO");
}

TEST(ConsoleTest, DelayRunsOnVirtualTimeAndQueuesKeys) {
  HeadlessMachine machine("wait 1000\nkey x\nwait 1000\nkey y\n");
  machine.Start();
  InitConsole();
  const auto start = std::chrono::steady_clock::now();
  Delay(4800);
  const auto real = std::chrono::steady_clock::now() - start;
  EXPECT_LT(real, std::chrono::milliseconds(500));
  EXPECT_EQ(host::NowMs(), 4800u);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ReadKey(), 'y');
}

TEST(ConsoleTest, CloseButtonCallsTheCloseHandler) {
  HeadlessMachine machine("wait 50\nclose\n");
  machine.Start();
  InitConsole();
  static uint64_t closedAtMs = 0;
  SetCloseHandler([] { closedAtMs = host::NowMs(); });
  Delay(100);
  EXPECT_EQ(closedAtMs, 50u);
}

TEST(ConsoleTest, LowFrequenciesAreIgnored) {
  HeadlessMachine machine("");
  machine.Start();
  InitConsole();
  Sound(18);
  Delay(30);
  Sound(440);
  Delay(100);
  NoSound();
  EXPECT_EQ(machine.ReadOutput("sound.log"), "30 100 440\n");
}

TEST(ConsoleTest, ClockFollowsTheHeadlessTimeOfDay) {
  HeadlessMachine machine("");
  machine.options.host.startTimeOfDayMs = ((12 * 60 + 34) * 60 + 56) * 1000;
  machine.Start();
  InitConsole();
  Delay(1230);
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t hundredths = 0;
  GetTime(hour, minute, second, hundredths);
  EXPECT_TRUE(hour == 12 && minute == 34 && second == 57 && hundredths == 23);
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

TEST(ConsoleTest, RunTimeErrorNamesFileAndErrorAndExitsWithIt) {
  HeadlessMachine machine("");
  EXPECT_EXIT(
      {
        machine.Start();
        RunTimeError(100, "zorvadek.dat");
      },
      ::testing::ExitedWithCode(100),
      "^zorvadek: run-time error 100 \\(disk read error\\) on zorvadek\\.dat\n$");
  EXPECT_EQ(RunTimeErrorText(5, "zorvadek.dat"),
            "zorvadek: run-time error 5 (file access denied) on zorvadek.dat");
}

// What the text screen's rows put into text.log, one row of 8 pixels after another.
std::string TextScreenLog(const std::vector<std::string>& rows) {
  std::string log;
  for (size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].empty()) continue;
    log += "0 0 ";
    log += std::to_string(row * 8);
    log += " 7 default ";
    log += rows[row];
    log += '\n';
  }
  return log;
}

// Opens the graphics screen and fails with a run-time error while working in folder.
[[noreturn]] void FailIn(const HeadlessMachine& machine, const std::filesystem::path& folder,
                         uint16_t code, const std::string& name) {
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  machine.Start();
  int16_t driver = VGA;
  int16_t mode = VGAHi;
  InitGraph(driver, mode, "");
  SetFillStyle(SolidFill, 14);
  Bar(0, 0, 639, 479);
  RunTimeError(code, name);
}

// Over the graphics screen the error is shown on the text screen until Enter or the close button;
// other keys, clicks and a pointer move are no answer. The snap exists only if the program was
// still waiting after them.
class RunTimeErrorScreenTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RunTimeErrorScreenTest, StaysUntilAnsweredThenExitsWithTheError) {
  HeadlessMachine machine(
      std::string("move 100 100\nkey Space\nkey Escape\nkey F1\nclick 10 10\nrclick 10 10\n"
                  "wait 500\nsnap shown.png\n") +
      GetParam() + "\n");
  const std::filesystem::path folder = machine.options.host.outputDirectory;
  EXPECT_EXIT(FailIn(machine, folder, 5, "zorvadek.dat"), ::testing::ExitedWithCode(5),
              "^zorvadek: run-time error 5 \\(file access denied\\) on zorvadek\\.dat\n$");
  EXPECT_TRUE(std::filesystem::exists(folder / "shown.png"));
  EXPECT_EQ(machine.ReadOutput("text.log"),
            TextScreenLog({"zorvadek: run-time error 5 (file access denied) on zorvadek.dat", "",
                           "zorvadek looked for the file in this folder:", folder.string(), "",
                           "Press Enter to end zorvadek."}));
}

INSTANTIATE_TEST_SUITE_P(Answers, RunTimeErrorScreenTest, ::testing::Values("key Enter", "close"));

// Rows of 80 columns: a long name goes on in the next row, a long folder breaks after a '/', and a
// character the 8x8 font lacks is shown as '?' (a UTF-8 sequence as one), with a word on what the
// '?' means.
TEST(ConsoleTest, RunTimeErrorScreenWrapsAndShowsWhatItCan) {
  HeadlessMachine machine("key Enter\n");
  const std::string name(100, 'n');
  const std::filesystem::path base = machine.options.host.outputDirectory;
  const std::string deep(70, 'd');
  const std::filesystem::path folder = base / "J\xC3\xB6rg \xE2\x99\xA3" / deep / deep;
  ASSERT_LT(base.string().size(), 60u);
  EXPECT_EXIT(FailIn(machine, folder, 100, name), ::testing::ExitedWithCode(100), "");
  const std::string text = RunTimeErrorText(100, name);
  ASSERT_EQ(text.size(), 150u);
  EXPECT_EQ(
      machine.ReadOutput("text.log"),
      TextScreenLog({text.substr(0, 80), text.substr(80), "",
                     "zorvadek looked for the file in this folder:", base.string() + "/J?rg ?/",
                     deep + "/", deep, "(? stands for a character this screen cannot show.)", "",
                     "Press Enter to end zorvadek."}));
}

}  // namespace
