#include <string>
#include <vector>

#include "game/platform/console.h"
#include "game/platform/program_entry.h"
#include "game/shell/command_line.h"
#include "game/shell/main_loop.h"
#include "game/toolkit/shutdown.h"
#include "program_icon.h"

ProgramIdentity DescribeProgram() {
  // The name the table, the disk's group and its item give the game.
  return {"Zanbrel Poker", kZorvadekIcon};
}

int ProgramMain(const std::vector<std::string>& arguments) {
  SetCommandLine(arguments);
  // The window's close button ends the program the way every other exit does, at any moment.
  SetCloseHandler(ShutDown);
  RunGame();
}
