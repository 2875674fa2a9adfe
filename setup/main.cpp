// The host process around WinMain: the machine is started, WinMain runs, its result is the exit
// code.
#include "host/host.h"
#include "win16/windows.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int nCmdShow);

namespace {

// The one instance of the program; only its identity matters.
char InstanceTag;

}  // namespace

int main() {
  host::Init(Win16HostOptions("Setup"));
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(&InstanceTag);
  char commandLine[] = "";
  host::Exit(WinMain(instance, nullptr, commandLine, SW_SHOWNORMAL));
}
