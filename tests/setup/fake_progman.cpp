// A Program Manager for the installer's tests: serves PROGMAN, appends every command it receives to
// $FAKE_PROGMAN_LOG (one line each), accepts them unless $FAKE_PROGMAN_REFUSE is set, and leaves
// when its conversation ends, or after a few seconds without one.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "win16/include/dde_server.h"
#include "win16/kernel/win16_host.h"

int main() {
  StartStandIn(ReadWin16Environment("fake_progman"));  // where the sockets live
  const char* log = std::getenv("FAKE_PROGMAN_LOG");
  const bool refuse = std::getenv("FAKE_PROGMAN_REFUSE") != nullptr;
  std::string error;
  const bool registered = DdeServerRegister(
      "PROGMAN", {"PROGMAN"},
      [&](std::string_view, std::string_view command) {
        if (log) std::ofstream(log, std::ios::app) << command << "\n";
        return !refuse;
      },
      error);
  if (!registered) return 1;
  // The installer holds one conversation: once it has ended there is nothing left to serve, and
  // leaving at once lets a test's run end with the installer instead of seconds later.
  auto idleSince = std::chrono::steady_clock::now();
  bool served = false;
  while (std::chrono::steady_clock::now() - idleSince < std::chrono::seconds(3)) {
    DdeServerPoll(50);
    if (DdeServerConversationCount() > 0) {
      served = true;
      idleSince = std::chrono::steady_clock::now();
    } else if (served) {
      break;
    }
  }
  DdeServerUnregister();
  return 0;
}
