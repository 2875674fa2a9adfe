// The odds program run as a user runs it, for the tests of its commands.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The program with `arguments` (as a shell reads them), `input` on its standard input.
inline ProgramRun RunProgram(const std::string& arguments, const std::string& input = "") {
  const ScratchFolder scratch("odds-test");
  const std::string inPath = scratch.Join("stdin");
  const std::string errPath = scratch.Join("stderr");
  std::ofstream(inPath) << input;
  const std::string command =
      std::string(ODDS_PROGRAM) + " " + arguments + " <" + inPath + " 2>" + errPath;
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errPath);
  run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  return run;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
