// Message boxes answered by a headless script: the demo program shows one box of each button set
// and reports what MessageBox returned.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct DemoRun {
  int exitCode = -1;
  std::string uiLog;
};

DemoRun RunDemo(const std::string& name, const std::string& script) {
  // The process id keeps two test runs at once (two build trees) out of each other's way.
  const fs::path dir =
      fs::temp_directory_path() / ("win16_msgbox_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;
  const std::string command = "HEADLESS_SCRIPT='" + (dir / "script.txt").string() +
                              "' HEADLESS_OUT='" + dir.string() +
                              "' '" WIN16_DEMO_BIN "' > /dev/null 2>&1";
  DemoRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream log;
  log << std::ifstream(dir / "ui.log").rdbuf();
  run.uiLog = log.str();
  fs::remove_all(dir);
  return run;
}

// Through the two dialogs to the copying; the answers after it wait for their boxes.
std::string Preamble() {
  return "wait 10\npress Continue\nwait 10\npress Continue\nwait 10\n";
}

struct Case {
  const char* name;
  const char* answers;  // the script's lines for the four boxes
  const char* expected[4];
};

class MessageBoxAnswers : public ::testing::TestWithParam<Case> {};

TEST_P(MessageBoxAnswers, EachButtonReturnsItsValue) {
  const Case& c = GetParam();
  const DemoRun run = RunDemo(c.name, Preamble() + c.answers);
  ASSERT_EQ(run.exitCode, 0) << run.uiLog;
  for (const char* line : c.expected)
    EXPECT_NE(run.uiLog.find(line), std::string::npos) << line << "\n" << run.uiLog;
}

INSTANTIATE_TEST_SUITE_P(
    ButtonSets, MessageBoxAnswers,
    ::testing::Values(
        Case{"press",
             "answer OK\nwait 10\nanswer OK\nwait 10\nanswer Yes\nwait 10\nanswer OK\n",
             {"demo ok=1", "demo okcancel=1", "demo yesno=6", "demo exclamation=1"}},
        Case{"other",
             "answer ok\nwait 10\nanswer Cancel\nwait 10\nanswer No\nwait 10\nanswer OK\n",
             {"demo ok=1", "demo okcancel=2", "demo yesno=7",
              "answer \"Cancel\" msgbox=\"New Disk Needed\""}},
        // Enter takes the default (first) button; Escape takes Cancel, else No, else OK. Keys
        // do not wait for a box as the verbs do: the first answer waits out the copying.
        Case{"keys",
             "answer OK\nwait 10\nkey Enter\nwait 10\nkey Escape\nwait 10\nkey Enter\n",
             {"demo ok=1", "demo okcancel=1", "demo yesno=7", "demo exclamation=1"}},
        Case{"escape",
             "answer OK\nwait 10\nkey Escape\nwait 10\nkey Enter\nwait 10\nkey Escape\n",
             {"demo ok=1", "demo okcancel=2", "demo yesno=6", "demo exclamation=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxAnswers, LogShowsEachBoxWithItsIconTextAndButtons) {
  const DemoRun run =
      RunDemo("log", Preamble() +
                         "answer OK\nwait 10\nanswer OK\nwait 10\nanswer No\nwait 10\nanswer OK\n");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_NE(run.uiLog.find("msgbox \"New Disk Needed\" icon=stop text=\"Please insert disk #2\" "
                           "buttons=\"OK|Cancel\""),
            std::string::npos)
      << run.uiLog;
  EXPECT_NE(run.uiLog.find("msgbox \"File Already Exists\" icon=question"), std::string::npos);
  EXPECT_NE(run.uiLog.find("msgbox \"Demo\" icon=information"), std::string::npos);
  EXPECT_NE(run.uiLog.find("msgbox \"Setup\" icon=exclamation"), std::string::npos);
  EXPECT_NE(run.uiLog.find("show dialog \"Demo Setup\" texts=\"Welcome to Demo Setup.|"),
            std::string::npos);
  EXPECT_NE(run.uiLog.find("command dialog=\"Demo Setup\" id=1"), std::string::npos);
  EXPECT_NE(run.uiLog.find("close dialog \"Destination Directory\""), std::string::npos);
}

TEST(MessageBoxAnswers, AnsweringWhenNoBoxIsUpIsReportedNotObeyed) {
  const DemoRun run =
      RunDemo("nobox", "wait 10\nanswer Continue\nwait 10\npress Exit\nwait 10\nanswer Yes\n");
  EXPECT_NE(run.uiLog.find("answer \"Continue\" failed: no message box is active"),
            std::string::npos)
      << run.uiLog;
  EXPECT_NE(run.uiLog.find("demo welcome=1"), std::string::npos) << run.uiLog;
}

}  // namespace
