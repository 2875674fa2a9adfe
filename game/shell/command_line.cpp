#include "game/shell/command_line.h"

#include "game/engine/game_state.h"

namespace {

std::vector<std::string> commandLine;

}  // namespace

void SetCommandLine(const std::vector<std::string>& arguments) {
  commandLine = arguments;
}

std::string FirstArgument() {
  return commandLine.empty() ? std::string() : commandLine.front();
}

void ParseCommandLine() {
  // Only the first argument counts, compared exactly, case and length included.
  const std::string argument = FirstArgument();
  if (argument.size() == 6) {
    gameState.debugMode = argument == "/DEBUG";
    gameState.cheatMode = argument == "/CHEAT";
  } else {
    gameState.debugMode = false;
    gameState.cheatMode = false;
  }
  // Beyond the three switches of old, the advisor and the trainer, and like them only as the first
  // argument, exactly.
  gameState.adviseMode = argument == "/ADVISE";
  gameState.trainMode = argument == "/TRAIN";
}
