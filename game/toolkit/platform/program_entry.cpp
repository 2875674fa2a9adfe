/*
 * Starts the machine before the program's own code runs and exits with what ProgramMain returns.
 */
#include "game/toolkit/platform/program_entry.h"

#include "game/toolkit/platform/machine.h"
#include "host/host.h"

int main(int argc, char** argv) {
  host::Options options;
  options.title = "zorvadek";
  StartMachine(ReadMachineEnvironment(options));
  host::Exit(ProgramMain(std::vector<std::string>(argv + 1, argv + argc)));
}
