// The stand-in's own settings for one machine: where the drives lie, whether Program Manager comes
// up on demand, which companion programs to start and where the DDE sockets live. The entry reads
// them from the environment once at start-up (win16_host.h); a test fills them itself.
#pragma once

#include <array>
#include <string>
#include <vector>

struct Win16Settings {
  // The host directory of each drive by letter (index 0 is A:); empty takes the default: A: the
  // running executable's directory, C: <dataHome>/zorvadek-win16/drive_c, any other none
  // (WIN16_DRIVE_<LETTER>).
  std::array<std::string, 26> drives;
  // Where drive C: lies by default (XDG_DATA_HOME, else $HOME/.local/share); empty: no drive C:.
  std::string dataHome;
  // The directory that holds the DDE sockets' directory (XDG_RUNTIME_DIR); empty:
  // /tmp/zorvadek-dde-<uid>.
  std::string runtimeDirectory;
  // A DDE conversation with PROGMAN starts Program Manager when none answers (WIN16_PROGMAN=off
  // turns it off).
  bool startProgmanOnDemand = true;
  // The companions to start instead of the ones found beside the program (WIN16_PROGMAN_BIN,
  // WIN16_NOTEPAD_BIN); empty: look for them.
  std::string progmanProgram;
  std::string notepadProgram;
  // A headless Notepad runs only with a script of its own, writing its logs to childOut (empty:
  // notepad/ beside ours) (WIN16_CHILD_SCRIPT, WIN16_CHILD_OUT).
  std::string childScript;
  std::string childOut;
  // This Program Manager was started on demand to serve DDE (WIN16_PROGMAN_ON_DEMAND=1) and quits
  // after this long without a conversation (WIN16_PROGMAN_IDLE_MS, 100 to 3600000); the DDE
  // service also drops a conversation whose client stays silent for this long.
  bool progmanServesOnDemand = false;
  int progmanIdleMs = 10000;
  // NAME=value entries for the environment of every companion program the machine starts, beside
  // the settings above (CompanionEnvironment); the entry leaves it empty, as its companions inherit
  // the process's environment.
  std::vector<std::string> companionEnvironment;
};

// The settings of the running machine: those handed to StartStandIn, or the defaults before that
// and after ResetStandIn.
const Win16Settings& StandInSettings();
