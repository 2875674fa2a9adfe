// A stand-in Program Manager for the DDE tests: serves PROGMAN, accepts commands that start with
// "[CreateGroup(" and refuses the rest, appends each command it sees to $DDE_TEST_LOG, and leaves
// once it has been idle for a while.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "win16/include/dde_server.h"
#include "win16/kernel/win16_host.h"

int main() {
  StartStandIn(ReadWin16Environment("dde_test_server"));  // where the sockets live
  const char* log = std::getenv("DDE_TEST_LOG");
  std::string error;
  bool registered = DdeServerRegister(
      "PROGMAN", {"PROGMAN"},
      [&](std::string_view, std::string_view command) {
        if (log) std::ofstream(log, std::ios::app) << command << "\n";
        return command.rfind("[CreateGroup(", 0) == 0;
      },
      error);
  if (!registered) return 1;
  auto idleSince = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - idleSince < std::chrono::seconds(3)) {
    DdeServerPoll(50);
    if (DdeServerConversationCount() > 0) idleSince = std::chrono::steady_clock::now();
  }
  DdeServerUnregister();
  return 0;
}
