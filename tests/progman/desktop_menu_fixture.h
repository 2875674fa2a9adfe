// Scratch menu folders and a fresh stand-in machine with a drive C: for Program Manager, and a
// reader of what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "progman/desktop_menu.h"
#include "progman/progman_groups.h"
#include "tests/support/scratch_folder.h"
#include "win16/include/drive_map.h"
#include "win16/kernel/win16_host.h"

class ScratchMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    scratchFolder = std::make_unique<ScratchFolder>("progman-test");
    root = scratchFolder->Path();
    folders.dataHome = root + "/data";
    folders.configHome = root + "/config";
    driveC = root + "/c";
    std::filesystem::create_directories(driveC + "/GAMES");
    StartMachine({});
  }
  void TearDown() override {
    ResetStandIn();
    std::filesystem::remove_all(root);
  }

  // Ends the machine running and starts one with settings and the scratch drive C:.
  void StartMachine(Win16Settings settings) {
    ResetStandIn();
    settings.drives['C' - 'A'] = driveC;
    StartStandIn(Win16Options{{}, std::move(settings)});
  }

  bool Execute(const std::string& text) {
    std::string error;
    return ExecuteProgmanText(folders, state, text, error);
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Every file under the scratch root by its path from there, with its bytes.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) {
        files[std::filesystem::relative(entry.path(), root).string()] = Read(entry.path());
      }
    }
    return files;
  }

  // The launchers written, by file name.
  std::vector<std::string> Launchers() const {
    std::vector<std::string> names;
    std::string dir = folders.dataHome + "/applications";
    if (!std::filesystem::exists(dir)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The value of key in a desktop file, the file format's escapes undone.
  static std::string DesktopValue(const std::string& text, const std::string& key) {
    size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "<missing>";
    at += key.size() + 2;
    std::string raw = text.substr(at, text.find('\n', at) - at);
    std::string value;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '\\' || i + 1 == raw.size()) {
        value += raw[i];
        continue;
      }
      char c = raw[++i];
      value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return value;
  }

  // An Exec value split into its arguments by the quoting rules, %% read as %.
  static std::vector<std::string> ExecArguments(const std::string& exec) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < exec.size()) {
      if (exec[i] == ' ') {
        ++i;
        continue;
      }
      std::string arg;
      if (exec[i] == '"') {
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
          // A backslash escapes the next character; %% is a literal %.
          if (i + 1 < exec.size() && (exec[i] == '\\' || (exec[i] == '%' && exec[i + 1] == '%'))) {
            ++i;
          }
          arg += exec[i];
        }
        ++i;
      } else {
        for (; i < exec.size() && exec[i] != ' '; ++i) arg += exec[i];
      }
      args.push_back(arg);
    }
    return args;
  }

  // Every launcher and directory entry written passes desktop-file-validate, without a warning.
  void ExpectValidDesktopFiles() const {
    const char* validator = "/usr/bin/desktop-file-validate";
    ASSERT_EQ(::access(validator, X_OK), 0)
        << "desktop-file-validate is missing; scripts/bootstrap "
           "installs it (Debian package desktop-file-utils)";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folders.dataHome)) {
      const std::string path = entry.path().string();
      const std::string ext = entry.path().extension().string();
      if (ext != ".desktop" && ext != ".directory") continue;
      ++checked;
      std::string command = std::string(validator) + " '" + path + "' 2>&1";
      FILE* pipe = ::popen(command.c_str(), "r");
      ASSERT_NE(pipe, nullptr);
      std::string output;
      char chunk[512];
      while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
      const int status = ::pclose(pipe);
      EXPECT_EQ(status, 0) << path << ":\n" << output;
      // Hints are advice (the launchers have no main category on purpose: they belong in their
      // group's menu, not a second time in a category's); errors and warnings are faults.
      std::istringstream lines(output);
      for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find(": hint: "), std::string::npos) << line;
      }
    }
    EXPECT_GT(checked, 0);
  }

  std::unique_ptr<ScratchFolder> scratchFolder;  // removed with all it holds
  std::string root, driveC;
  MenuFolders folders;
  ProgmanState state;
};
