// The window a person starts, headless: the groups drawn as titled boxes with their items, and a
// double-click on an item starting it.
#include <spawn.h>
#include <sys/wait.h>

#include "tests/progman/desktop_menu_fixture.h"

namespace {

class ProgmanWindow : public ScratchMenus {};

TEST_F(ProgmanWindow, ShowsTheGroupsAndStartsAnItemOnADoubleClick) {
  std::ofstream(driveC + "/GAMES/POKER.EXE") << "#!/bin/sh\n";
  ASSERT_TRUE(Execute("[CreateGroup(Card Games)][AddItem(C:\\GAMES\\POKER.EXE,Zanbrel Poker)]"));
  std::filesystem::create_directories(root + "/run");
  std::filesystem::permissions(root + "/run", std::filesystem::perms::owner_all);
  std::ofstream(root + "/script.txt")
      << "wait 100\nclick 50 70\nwait 1000\nclick 50 70\nwait 100\nclick 50 70\nclick 50 70\n"
         "wait 100\nclose\n";
  std::vector<std::string> env{
      "HEADLESS_SCRIPT=" + root + "/script.txt", "HEADLESS_OUT=" + root,
      "XDG_DATA_HOME=" + folders.dataHome,       "XDG_CONFIG_HOME=" + folders.configHome,
      "XDG_RUNTIME_DIR=" + root + "/run",        "WIN16_DRIVE_C=" + driveC};
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(PROGMAN_BIN), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, PROGMAN_BIN, nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  std::string ui = Read(root + "/ui.log");
  EXPECT_NE(ui.find("show window \"Program Manager\""), std::string::npos) << ui;
  // Clicks a second apart are single; two within half a second make one double-click, and the
  // click after a double-click starts counting anew.
  const size_t exec = ui.find("exec C:\\GAMES\\POKER.EXE");
  EXPECT_NE(exec, std::string::npos) << ui;
  EXPECT_EQ(ui.find("exec", exec + 1), std::string::npos) << ui;
  std::string text = Read(root + "/text.log");
  EXPECT_NE(text.find(" Card Games"), std::string::npos) << text;
  EXPECT_NE(text.find(" Zanbrel"), std::string::npos) << text;
}

}  // namespace
