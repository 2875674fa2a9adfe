// progman: Program Manager for the Windows stand-in.
//
//   progman              the window of groups and icons (and the DDE service while it is open)
//   progman --dde        the DDE service alone, headless; quits once idle (as started on demand)
//   progman --list       prints the groups and their items
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "progman/desktop_menu.h"
#include "progman/progman_groups.h"
#include "progman/progman_window.h"
#include "win16/include/dde_server.h"
#include "win16/include/settings.h"
#include "win16/include/windows.h"

namespace {

// The idle limit of a service started on demand is real time, also in a headless run, whose
// GetTickCount moves only by the program's own waits (win16/include/forbidden.h).
#undef clock_gettime
uint64_t MonotonicMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

int IdleLimitMs() {
  return StandInSettings().progmanIdleMs;
}

int ServeOnDemand(const MenuFolders& folders) {
  ProgmanState state;
  std::string error;
  bool registered = DdeServerRegister(
      "PROGMAN", {"PROGMAN"},
      [&](std::string_view, std::string_view command) {
        std::string failure;
        const bool done = ServeExecuteText(folders, state, command, failure, DdeServerStillWorking);
        if (!done) std::fprintf(stderr, "progman: %s\n", failure.c_str());
        return done;
      },
      error);
  if (!registered) {
    std::fprintf(stderr, "progman: %s\n", error.c_str());
    return 1;
  }
  const int idleLimit = IdleLimitMs();
  uint64_t idleSince = MonotonicMs();
  for (;;) {
    DdeServerPoll(100);
    if (DdeServerConversationCount() > 0) {
      idleSince = MonotonicMs();
      continue;
    }
    if (state.exitRequested || MonotonicMs() - idleSince >= static_cast<uint64_t>(idleLimit)) {
      break;
    }
  }
  DdeServerUnregister();
  return 0;
}

int Usage(FILE* out, int code) {
  std::fputs("usage: progman [--dde | --list]\n", out);
  return code;
}

}  // namespace

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  const std::string argument = commandLine != nullptr ? commandLine : "";
  MenuFolders folders;
  std::string error;
  if (!FindMenuFolders(folders, error)) {
    std::fprintf(stderr, "progman: %s\n", error.c_str());
    return 1;
  }
  if (argument.empty() && StandInSettings().progmanServesOnDemand) {
    return ServeOnDemand(folders);
  }
  if (argument.empty()) return RunProgmanWindow(folders, true);
  if (argument == "--dde") return ServeOnDemand(folders);
  if (argument == "--list") {
    ProgmanState state;
    if (!LoadProgmanState(folders, state, error)) {
      std::fprintf(stderr, "progman: %s\n", error.c_str());
      return 1;
    }
    std::fputs(ListingOf(state).c_str(), stdout);
    return 0;
  }
  if (argument == "--help") return Usage(stdout, 0);
  return Usage(stderr, 2);
}
