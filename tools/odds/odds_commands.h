// The commands of zorvadek-odds beyond one hand and the game's return, and what they share.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/engine/game_state.h"
#include "game/odds/pay_table.h"

// Ends the program with a usage error (exit 2) and the message on standard error.
[[noreturn]] void FailUsage(const std::string& message);

// Five cards, none twice, at most two jokers; nullopt with the reason in `why`.
std::optional<std::array<Card, 5>> ParseHand(std::string_view text, std::string* why);

struct StrategyRequest {
  int discards = 5;
  int threads = 1;
  bool json = false;
  PayTable pays = GamePays();
  std::optional<std::string> hold;  // the hand whose hold is asked for; "-" for standard input
};

int RunStrategy(const StrategyRequest& request);
