#include <string>
#include <vector>

#include "game/shell/command_line.h"
#include "game/shell/main_loop.h"
#include "game/shell/shutdown.h"
#include "game/toolkit/platform/console.h"
#include "game/toolkit/platform/machine.h"
#include "host/host.h"

#include "game/toolkit/platform/forbidden.h"

int main(int argc, char** argv) {
  host::Options options;
  options.title = "zorvadek";
  StartMachine(ReadMachineEnvironment(options));
  SetCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // The window's close button ends the program the way every other exit does, at any moment.
  SetCloseHandler(ShutDown);
  RunGame();
}
