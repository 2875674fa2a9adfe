// A strategy a player can carry in their head: a ranked list of hold rules in words, found from the
// exact value of every hold of every deal of a fresh shuffle. A deal is played by the first rule
// that fits one of its holds; when several of its holds fit that rule, by the one worth most.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/engine/game_state.h"
#include "game/layer.h"
#include "game/odds/fresh_deck.h"
#include "game/odds/hold_values.h"

ZORVADEK_LAYER(ODDS);

// At most this many rules, the last one being "anything else".
constexpr int kMostStrategyRules = 50;

struct StrategyRule {
  uint32_t key = 0;    // what the rule asks of the held cards (HoldRuleWords)
  std::string words;   // "four to a royal flush with one joker"
  double decides = 0;  // the share of deals whose hold it picks
  double cost = 0;     // points a hand lost there against the best holds
};

struct Strategy {
  int maxDiscards = 5;
  std::vector<StrategyRule> rules;  // best first; the last fits every deal
  double listReturn = 0;            // points a hand, playing by the list
  double perfect = 0;               // points a hand with the best hold of every deal
  int64_t dealClasses = 0;
};

Strategy DeriveStrategy(const FreshDeckCounts& counts, int maxDiscards, int threads);

struct StrategyChoice {
  uint8_t held = 0;  // slot bits, as ValueHolds
  int rule = 0;      // index into Strategy::rules
};

// The hold the list picks for a hand; `points` the points total of every hold (index = held
// bits) and `draws` the draws of a hold by its discards.
StrategyChoice ChooseByStrategy(const Strategy& strategy, const std::array<Card, 5>& dealt,
                                std::span<const int64_t, kHoldCount> points,
                                std::span<const int64_t, 6> draws);

// Every rule that truthfully describes the held cards (bit s: slot s + 1), most particular first.
std::vector<uint32_t> HoldRuleKeys(const std::array<Card, 5>& dealt, unsigned held);
std::string HoldRuleWords(uint32_t key);
