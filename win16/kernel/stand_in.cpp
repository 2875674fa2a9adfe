// One machine of the stand-in: its settings, read from the environment once at start-up, and the
// reset that returns every part to its start state.
#include <cstdlib>
#include <cstring>
#include <string>

#include "win16/include/ascii_case.h"
#include "win16/include/dde_server.h"
#include "win16/include/drive_map.h"
#include "win16/include/process_start.h"
#include "win16/kernel/win16_host.h"
#include "win16/private/module_reset.h"

namespace {

Win16Settings settings;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Takes whole decimal numbers from 100 to 3600000: "5000" gives 5000, while "50" and "500ms" give
// the fallback. A number too big for a long comes back from strtol as its limit and fails the
// range check.
int IdleMsFrom(const std::string& text, int fallback) {
  if (text.empty()) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < 100 || value > 3600000) return fallback;
  return static_cast<int>(value);
}

}  // namespace

// A reference to the one settings object, so a later SetStandInSettings shows through it.
const Win16Settings& StandInSettings() {
  return settings;
}

void SetStandInSettings(const Win16Settings& next) {
  settings = next;
}

// Turns the settings back into variables that ReadWin16Environment reads, so a changed name or
// encoding must change in both: WIN16_PROGMAN, for one, is written as "off" or empty and read back
// by comparing with "off".
std::vector<std::string> CompanionEnvironment() {
  std::vector<std::string> entries = settings.companionEnvironment;
  for (int i = 0; i < 26; ++i) {
    if (settings.drives[i].empty()) continue;
    entries.push_back(std::string("WIN16_DRIVE_") + static_cast<char>('A' + i) + "=" +
                      settings.drives[i]);
  }
  if (!settings.dataHome.empty()) entries.push_back("XDG_DATA_HOME=" + settings.dataHome);
  entries.push_back("XDG_RUNTIME_DIR=" + settings.runtimeDirectory);
  entries.push_back(std::string("WIN16_PROGMAN=") + (settings.startProgmanOnDemand ? "" : "off"));
  entries.push_back("WIN16_PROGMAN_BIN=" + settings.progmanProgram);
  entries.push_back("WIN16_NOTEPAD_BIN=" + settings.notepadProgram);
  entries.push_back("WIN16_PROGMAN_IDLE_MS=" + std::to_string(settings.progmanIdleMs));
  return entries;
}

Win16Options ReadWin16Environment(std::string_view title) {
  Win16Options options;
  options.host.title = std::string(title);
  // Each program its own class, even when one multi-call file plays every part under another
  // name: PROGMAN.EXE is "progman".
  std::string appName(title);
  // The test for more than 4 keeps a title of just ".exe" from ending up empty.
  if (appName.size() > 4 && SameIgnoringCase(appName.substr(appName.size() - 4), ".exe")) {
    appName.resize(appName.size() - 4);
  }
  for (char& c : appName) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  options.host.appName = appName;
  // Title and appName are filled in before this, as ReadEnvironment takes the options so far and
  // its result replaces them.
  options.host = host::ReadEnvironment(options.host);
  Win16Settings& s = options.win16;
  for (int i = 0; i < 26; ++i) {
    const std::string name = std::string("WIN16_DRIVE_") + static_cast<char>('A' + i);
    s.drives[i] = Variable(name.c_str());
  }
  s.dataHome = Variable("XDG_DATA_HOME");
  if (s.dataHome.empty()) {
    const std::string home = Variable("HOME");
    if (!home.empty()) s.dataHome = home + "/.local/share";
  }
  s.runtimeDirectory = Variable("XDG_RUNTIME_DIR");
  // On by default: only the exact text "off" turns it off; unset or empty leaves it on.
  s.startProgmanOnDemand = Variable("WIN16_PROGMAN") != "off";
  s.progmanProgram = Variable("WIN16_PROGMAN_BIN");
  s.notepadProgram = Variable("WIN16_NOTEPAD_BIN");
  s.childScript = Variable("WIN16_CHILD_SCRIPT");
  s.childOut = Variable("WIN16_CHILD_OUT");
  s.progmanServesOnDemand = Variable("WIN16_PROGMAN_ON_DEMAND") == "1";
  // The value already in the settings serves as the fallback.
  s.progmanIdleMs = IdleMsFrom(Variable("WIN16_PROGMAN_IDLE_MS"), s.progmanIdleMs);
  return options;
}

// The settings go in before the drive map is reset, the order ResetStandIn keeps too.
void StartStandIn(const Win16Options& options) {
  SetStandInSettings(options.win16);
  ResetDriveMap();
  StartHostOnFirstUse(options.host);
}

void ResetStandIn() {
  // What holds a file or a socket first: the conversations, the service, the expanders (they hold
  // DOS handles), then the DOS handles themselves.
  ResetDdeml();
  DdeServerUnregister();
  ResetLzFiles();
  // This also drops the cached profile.
  ResetDosHandles();
  ResetDosRuntime();
  ResetWindows();
  ResetMessageQueue();
  ResetIcons();
  ResetGdiObjects();
  // Clears the servesStandIns flag alone; the table of started children is kept, so they are still
  // reaped.
  ResetProcessStart();
  SetStandInSettings(Win16Settings{});
  ResetDriveMap();
  host::Reset();
}
