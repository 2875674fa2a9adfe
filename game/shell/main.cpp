#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "game/platform/console.h"
#include "game/platform/program_entry.h"
#include "game/shell/command_line.h"
#include "game/shell/main_loop.h"
#include "game/toolkit/shutdown.h"
#include "program_icon.h"

namespace {

constexpr std::array<char, kZorvadekIcon.size() + 1> CarriedIcon() {
  std::array<char, kZorvadekIcon.size() + 1> text{};
  for (size_t i = 0; i < kZorvadekIcon.size(); ++i) text[i] = kZorvadekIcon[i];
  return text;
}

}  // namespace

// The icon the program file carries, as a Windows program carries its icon resource: Program
// Manager reads this section (ExtractIcon) to show the game's item with the game's own picture.
// Kept by the linker's garbage collection and by the disk's strip.
[[gnu::used, gnu::retain,
  gnu::section(".zorvadek.icon")]] constexpr std::array<char, kZorvadekIcon.size() + 1>
    kCarriedIcon = CarriedIcon();

ProgramIdentity DescribeProgram() {
  // The name the table, the disk's group and its item give the game.
  return {"Zanbrel Poker", kZorvadekIcon};
}

int ProgramMain(const std::vector<std::string>& arguments) {
  SetCommandLine(arguments);
  // The window's close button ends the program the way every other exit does, at any moment.
  SetCloseHandler(ShutDown);
  RunGame();
}
