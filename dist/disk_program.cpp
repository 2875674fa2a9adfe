// SETUP.EXE of the distribution disk: the installer, Program Manager and Notepad in one program,
// so that the disk carries everything the installation starts and still fits its floppy. The name
// it is started under picks the role: PROGMAN.EXE and NOTEPAD.EXE (as the installer starts them
// from itself), anything else the installer.
#include <errno.h>

#include <string_view>

#include "win16/include/ascii_case.h"
#include "win16/include/process_start.h"
#include "win16/include/windows.h"

int PASCAL SetupWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int nCmdShow);
int PASCAL ProgmanWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int nCmdShow);
int PASCAL NotepadWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int nCmdShow);

namespace {

// The name without its extension: "PROGMAN.EXE" and "progman" are the same role.
bool StartedAs(std::string_view name, std::string_view role) {
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return SameIgnoringCase(name, role);
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int nCmdShow) {
  const std::string_view name = program_invocation_short_name;
  if (StartedAs(name, "progman")) return ProgmanWinMain(instance, previous, commandLine, nCmdShow);
  if (StartedAs(name, "notepad")) return NotepadWinMain(instance, previous, commandLine, nCmdShow);
  ServeStandInsFromThisProgram();
  return SetupWinMain(instance, previous, commandLine, nCmdShow);
}
