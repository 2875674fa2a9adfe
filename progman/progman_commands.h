// The execute strings Program Manager understands: one or more [Command(arg,arg,...)].
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ProgmanCommand {
  std::string name;  // as written; compared without regard to case
  std::vector<std::string> arguments;
};

// Splits a whole execute text into its commands. Arguments may be double-quoted ("" inside stands
// for one quote); unquoted ones lose their surrounding blanks and may not hold brackets,
// parentheses or quotes. False, with a reason and no commands, when any part is malformed.
bool ParseProgmanCommands(std::string_view text, std::vector<ProgmanCommand>& commands,
                          std::string& error);
