// A fresh stand-in machine in this process with drives A: and C: over scratch directories, which
// are removed again afterwards.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "win16/include/drive_map.h"
#include "win16/kernel/win16_host.h"

class ScratchDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    scratchFolder = std::make_unique<ScratchFolder>("win16-kernel");
    root = scratchFolder->Path();
    driveA = root + "/a";
    driveC = root + "/c";
    std::filesystem::create_directories(driveA);
    std::filesystem::create_directories(driveC);
    StartMachine({});
  }
  void TearDown() override {
    ResetStandIn();
    std::filesystem::remove_all(root);
  }

  // Ends the machine running and starts one with settings and the scratch drives.
  void StartMachine(Win16Settings settings) {
    ResetStandIn();
    settings.drives['A' - 'A'] = driveA;
    settings.drives['C' - 'A'] = driveC;
    // The DDE sockets in the scratch folder too, not in the user's runtime directory.
    if (settings.runtimeDirectory.empty()) {
      settings.runtimeDirectory = root + "/run";
      std::filesystem::create_directories(settings.runtimeDirectory);
      std::filesystem::permissions(settings.runtimeDirectory, std::filesystem::perms::owner_all);
    }
    StartStandIn(Win16Options{{}, std::move(settings)});
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::unique_ptr<ScratchFolder> scratchFolder;  // removed with all it holds
  std::string root, driveA, driveC;
};

// Runs a program straight (no shell), stdin and stdout from and to files when given; the exit code.
inline int RunProgram(const std::vector<std::string>& argv, const std::string& in = {},
                      const std::string& out = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!in.empty()) posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  if (!out.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
