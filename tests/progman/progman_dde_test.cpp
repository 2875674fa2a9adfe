// The real program, started on demand by a conversation as the installer starts it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/progman/desktop_menu_fixture.h"
#include "win16/dde/private/dde_transport.h"
#include "win16/include/ddeml.h"
#include "win16/include/process_start.h"

extern char** environ;

namespace {

HDDEDATA CALLBACK IgnoreNotices(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
  return nullptr;
}

class ProgmanOnDemand : public ScratchMenus {
 protected:
  void SetUp() override {
    ScratchMenus::SetUp();
    runtime = root + "/run";
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    // The program started on demand runs on this machine: its sockets, drive C:, menu folders.
    Win16Settings settings;
    settings.runtimeDirectory = runtime;
    settings.dataHome = folders.dataHome;
    settings.companionEnvironment = {"XDG_CONFIG_HOME=" + folders.configHome};
    settings.progmanProgram = PROGMAN_BIN;
    settings.progmanIdleMs = 300;
    StartMachine(settings);
    std::ofstream(driveC + "/GAMES/POKER.EXE") << "#!/bin/sh\n";
  }
  void TearDown() override {
    // The server quits once idle; its socket goes with it.
    std::string error, socket = DdeSocketPath("PROGMAN", error);
    for (int i = 0; i < 100 && std::filesystem::exists(socket); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
    ScratchMenus::TearDown();
  }

  std::string ListGroups() {
    std::string out = root + "/list.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>(PROGMAN_BIN), const_cast<char*>("--list"), nullptr};
    // The listing runs on this machine too: its settings come before the inherited environment.
    std::vector<std::string> environment = CompanionEnvironment();
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& entry : environment) envp.push_back(entry.data());
    for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
    envp.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, PROGMAN_BIN, &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return Read(out);
  }

  std::string runtime;
};

TEST_F(ProgmanOnDemand, AConversationStartsItAndItsCommandsReachTheMenus) {
  DWORD instance = 0;
  ASSERT_EQ(DdeInitialize(&instance, IgnoreNotices, APPCMD_CLIENTONLY, 0), 0u);
  HSZ service = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
  HSZ topic = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
  HCONV conversation = DdeConnect(instance, service, topic, nullptr);
  ASSERT_NE(conversation, nullptr);

  auto send = [&](std::string text) {
    DWORD result = 0;
    HDDEDATA answer = DdeClientTransaction(reinterpret_cast<LPBYTE>(text.data()),
                                           static_cast<DWORD>(text.size() + 1), conversation,
                                           nullptr, CF_TEXT, XTYP_EXECUTE, 5000, &result);
    return answer != nullptr && result == DDE_FACK;
  };
  EXPECT_TRUE(send("[CreateGroup(Zanbrel Poker)][AddItem(C:\\GAMES\\POKER.EXE,Zanbrel Poker)]"));
  EXPECT_FALSE(send("[AddItem(C:\\GAMES\\POKER.EXE,Broken"));
  EXPECT_FALSE(send("[Shutdown()]"));
  // The group chosen by the first text still takes items.
  EXPECT_TRUE(send("[AddItem(C:\\GAMES\\POKER.EXE /DEBUG,Debug)]"));
  DdeDisconnect(conversation);
  DdeUninitialize(instance);

  EXPECT_EQ(ListGroups(),
            "Zanbrel Poker\n  Zanbrel Poker = C:\\GAMES\\POKER.EXE\n"
            "  Debug = C:\\GAMES\\POKER.EXE /DEBUG\n");
  EXPECT_EQ(Launchers().size(), 2u);
}

// A client that connects and never speaks keeps the service alive no longer than the idle time
// (the fixture's tear-down waits for the service to end).
TEST_F(ProgmanOnDemand, ASilentClientDoesNotKeepTheServiceAlive) {
  DWORD instance = 0;
  ASSERT_EQ(DdeInitialize(&instance, IgnoreNotices, APPCMD_CLIENTONLY, 0), 0u);
  HSZ service = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
  HCONV conversation = DdeConnect(instance, service, service, nullptr);
  ASSERT_NE(conversation, nullptr);
  std::string error;
  const int silent = ConnectDdeSocket(DdeSocketPath("PROGMAN", error));
  ASSERT_GE(silent, 0) << error;
  DdeDisconnect(conversation);
  DdeUninitialize(instance);
  DdeFrame frame;
  EXPECT_EQ(ReceiveDdeFrame(silent, frame, 5000), DdeReceive::Closed);
  ::close(silent);
}

}  // namespace
