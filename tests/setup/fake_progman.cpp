// A Program Manager for the installer's tests: serves PROGMAN, appends every command it receives to
// $FAKE_PROGMAN_LOG (one line each), accepts them unless $FAKE_PROGMAN_REFUSE is set, and leaves
// once it has been idle for a while.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "win16/dde_server.h"

int main() {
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
  auto idleSince = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - idleSince < std::chrono::seconds(3)) {
    DdeServerPoll(50);
    if (DdeServerConversationCount() > 0) idleSince = std::chrono::steady_clock::now();
  }
  DdeServerUnregister();
  return 0;
}
