#include <string>
#include <vector>

#include "game/shell/command_line.h"
#include "game/shell/main_loop.h"
#include "host/host.h"

int main(int argc, char** argv) {
  host::Options options;
  options.title = "zorvadek";
  host::Init(options);
  SetCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  RunGame();
}
