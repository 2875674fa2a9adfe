// The process around WinMain: the machine's settings are read from the environment, once, before
// WinMain runs; the command line is joined as Windows hands it over; WinMain's result is the exit
// code. The host is started only by the program's first USER call, so a program that never opens
// a window (a DDE service, a listing) never opens one on the host.
#include <string>
#include <string_view>

#include "win16/include/windows.h"
#include "win16/kernel/win16_host.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int nCmdShow);

namespace {

std::string_view ProgramName(const char* argv0) {
  std::string_view path = argv0 != nullptr ? argv0 : "";
  const size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return path.empty() ? std::string_view("win16") : path;
}

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  StartStandIn(ReadWin16Environment(ProgramName(argc > 0 ? argv[0] : nullptr)));
  host::Exit(WinMain(Win16ProgramInstance(), nullptr, commandLine.data(), SW_SHOWNORMAL));
}
