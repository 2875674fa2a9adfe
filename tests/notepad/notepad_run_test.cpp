// The program itself, headless: it opens the named file, scrolls by keys and clicks, and closes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

class NotepadRun : public ::testing::Test {
 protected:
  void SetUp() override {
    scratchFolder = std::make_unique<ScratchFolder>("notepad-test");
    dir = scratchFolder->Path();
    std::ofstream file(dir + "/README.TXT", std::ios::binary);
    file << "Zanbrel Poker\r\n\tread me\r\n";
    for (int i = 3; i <= 80; ++i) file << "line " << i << "\r\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  int Run(const std::string& script, const std::vector<std::string>& args) {
    std::ofstream(dir + "/script.txt") << script;
    std::vector<std::string> env{"HEADLESS_SCRIPT=" + dir + "/script.txt", "HEADLESS_OUT=" + dir};
    std::vector<char*> envp, argv{const_cast<char*>(NOTEPAD_BIN)};
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, NOTEPAD_BIN, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Log(const std::string& name) {
    std::ifstream in(dir + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::unique_ptr<ScratchFolder> scratchFolder;  // removed with all it holds
  std::string dir;
};

TEST_F(NotepadRun, ShowsTheFileScrollsAndCloses) {
  // PgDn and End by keys, then a click on the bar's up arrow (at the window's top right), then
  // Home and Escape.
  ASSERT_EQ(Run("key PgDn\nwait 50\nkey End\nwait 50\nclick 615 56\nwait 50\nkey Home\nwait 50\n"
                "key Escape\n",
                {dir + "/README.TXT"}),
            0);
  std::string ui = Log("ui.log");
  EXPECT_NE(ui.find("show window \"Notepad - README.TXT\""), std::string::npos) << ui;
  EXPECT_NE(ui.find("close window \"Notepad - README.TXT\""), std::string::npos) << ui;
  // The first line in view after each step: a page on, the last page, one line up, the top.
  std::vector<int> tops;
  for (size_t at = ui.find("notepad top="); at != std::string::npos;
       at = ui.find("notepad top=", at + 1)) {
    tops.push_back(std::atoi(ui.c_str() + at + 12));
  }
  ASSERT_EQ(tops.size(), 4u) << ui;
  const int visible = tops[0];  // PgDn moves by what is in view less one line
  EXPECT_GT(visible, 10);
  EXPECT_EQ(tops[1], 80 - visible + 1);
  EXPECT_EQ(tops[2], tops[1] - 1);
  EXPECT_EQ(tops[3], 1);
  std::string text = Log("text.log");
  EXPECT_NE(text.find(" Zanbrel Poker\n"), std::string::npos);
  EXPECT_NE(text.find("         read me\n"), std::string::npos);  // the tab to column 8
}

TEST_F(NotepadRun, EveryWayOfClosingTheWindowEndsIt) {
  struct Way {
    const char* name;
    const char* script;
  };
  // The system-menu box sits at the window's top left corner, inside its frame.
  const Way ways[] = {
      {"Escape", "wait 50\nkey Escape\n"},
      {"Alt+F4", "wait 50\nkey Alt+F4\n"},
      {"the close button", "wait 50\nclose\n"},
      {"a double click on the menu box", "wait 50\nclick 24 36\nclick 24 36\n"},
      {"the menu's Close", "wait 50\nclick 24 36\nwait 50\nkey c\n"},
      {"Alt+Space and Close", "wait 50\nkey Alt+Space\nwait 50\nkey Down\nkey Enter\n"}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    EXPECT_EQ(Run(way.script, {dir + "/README.TXT"}), 0);
    EXPECT_NE(Log("ui.log").find("close window \"Notepad - README.TXT\""), std::string::npos)
        << Log("ui.log");
  }
}

// A name that is no file to read (missing, a FIFO, which would wait for a writer for ever, or a
// directory) is reported in a box and ends it.
TEST_F(NotepadRun, AFileThatCannotBeReadIsReportedAndEndsIt) {
  ASSERT_EQ(::mkfifo((dir + "/PIPE.TXT").c_str(), 0644), 0);
  std::filesystem::create_directory(dir + "/FOLDER.TXT");
  for (const char* name : {"NOFILE.TXT", "PIPE.TXT", "FOLDER.TXT"}) {
    SCOPED_TRACE(name);
    ::alarm(20);  // a blocking open ends the test instead of hanging it
    EXPECT_EQ(Run("answer OK\n", {dir + "/" + name}), 1);
    ::alarm(0);
    EXPECT_NE(Log("ui.log").find(std::string("Cannot open ") + name + "."), std::string::npos)
        << Log("ui.log");
  }
  EXPECT_EQ(Run("", {}), 2);
}

}  // namespace
