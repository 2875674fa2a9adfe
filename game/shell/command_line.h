// The command line.
#pragma once

#include <string>
#include <vector>

#include "game/layer.h"

ZORVADEK_LAYER(SHELL);

// The program's arguments (without the program name), set once by main.
void SetCommandLine(const std::vector<std::string>& arguments);
std::string FirstArgument();
void ParseCommandLine();
