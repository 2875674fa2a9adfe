// The program's start as the platform gives it: the platform's own main brings the machine up
// (the window or its headless twin) and then calls ProgramMain, which the program defines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arguments without the program name; the result is the exit code.
int ProgramMain(const std::vector<std::string>& arguments);

// What the program shows of itself outside its picture: the window's title, and its icon as a
// built-in picture (one palette digit per pixel, one line per row, lines starting with '#'
// skipped). The program defines DescribeProgram; the platform hands both to the machine as it
// starts, before the window shows.
struct ProgramIdentity {
  std::string_view title;
  std::string_view iconHex;
};
ProgramIdentity DescribeProgram();
