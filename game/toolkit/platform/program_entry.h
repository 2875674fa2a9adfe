// The program's start as the platform gives it: the platform's own main brings the machine up
// (the window or its headless twin) and then calls ProgramMain, which the program defines.
#pragma once

#include <string>
#include <vector>

// The arguments without the program name; the result is the exit code.
int ProgramMain(const std::vector<std::string>& arguments);
