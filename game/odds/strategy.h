// A strategy a player can carry in their head: a ranked list of hold rules in words, found from the
// exact value of every hold of every deal of a fresh shuffle. A deal is played by the first rule
// that fits one of its holds; when several of its holds fit that rule, by what a player sees
// (SightOrder), never by their values.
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

// The hold the list picks for a hand, from the cards alone.
StrategyChoice ChooseByStrategy(const Strategy& strategy, const std::array<Card, 5>& dealt);

// Of the holds a rule fits, the one with the larger number is kept: the natural cards held compared
// as hands are, the larger group first (a pair before a single card), then the higher card, an ace
// high; of cards of equal rank, spades first, then clubs, hearts, diamonds. Jokers do not count:
// the rule says how many there are.
uint32_t SightOrder(const std::array<Card, 5>& dealt, unsigned held);
// Every rule that truthfully describes the held cards (bit s: slot s + 1), most particular first.
std::vector<uint32_t> HoldRuleKeys(const std::array<Card, 5>& dealt, unsigned held);
std::string HoldRuleWords(uint32_t key);
