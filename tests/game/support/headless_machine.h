// The headless machine of the game's tests, built in the test's own process: its script and its
// logs live in a scratch folder of its own under TMPDIR, removed with the machine. A test makes
// one for itself, or a test program shares one (RestartSharedMachine) that lasts until the next
// restart or the program's end.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "game/platform/console.h"
#include "game/platform/machine.h"
#include "host/host.h"
#include "tests/support/scratch_folder.h"

class HeadlessMachine {
 public:
  explicit HeadlessMachine(std::string_view script = "", bool mousePresent = true) {
    options.host.headless = true;
    options.host.scriptText = std::string(script);
    options.host.outputDirectory = folder.Path();
    options.host.mousePresent = mousePresent;
  }
  // The machine's logs are closed before its folder goes.
  ~HeadlessMachine() { ResetMachine(); }
  HeadlessMachine(const HeadlessMachine&) = delete;
  HeadlessMachine& operator=(const HeadlessMachine&) = delete;

  // Starts the machine options describe (change them first where a test needs to); whatever
  // machine ran before is reset.
  void Start() const {
    ResetMachine();
    StartMachine(options);
  }

  const std::string& Folder() const { return folder.Path(); }
  std::string Output(std::string_view name) const { return folder.Join(name); }
  std::string ReadOutput(std::string_view name) const {
    std::ifstream in(Output(name));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  MachineOptions options;

 private:
  ScratchFolder folder;
};

// The machine a test program shares, null before the first start. Made before the host registers
// its own exit handler, so it goes after that handler has run.
inline std::unique_ptr<HeadlessMachine>& SharedMachine() {
  static std::unique_ptr<HeadlessMachine> machine;
  return machine;
}

// Replaces the shared machine (the old one and its folder go) with a fresh one running this
// script, and starts the console on it.
inline HeadlessMachine& RestartSharedMachine(std::string_view script, bool mousePresent) {
  auto& machine = SharedMachine();
  machine.reset();
  machine = std::make_unique<HeadlessMachine>(script, mousePresent);
  machine->Start();
  InitConsole();
  return *machine;
}
