// A fresh headless machine for one test, built in the test's own process: whatever machine ran
// before is reset, the script and the outputs live in a scratch directory of the test's own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/platform/machine.h"
#include "host/host.h"

class FreshMachine {
 public:
  explicit FreshMachine(const std::string& script) {
    char pattern[] = "/tmp/platform_test_XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    scratchDir = pattern;
    options.host.headless = true;
    options.host.scriptText = script;
    options.host.outputDirectory = scratchDir.string();
  }
  ~FreshMachine() {
    ResetMachine();
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir, ignored);
  }
  FreshMachine(const FreshMachine&) = delete;
  FreshMachine& operator=(const FreshMachine&) = delete;

  // Starts the machine options describe (change them first where a test needs to).
  void Start() const {
    ResetMachine();
    StartMachine(options);
  }

  std::string ReadOutput(const std::string& name) const {
    std::ifstream in(scratchDir / name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  MachineOptions options;

 private:
  std::filesystem::path scratchDir;
};
