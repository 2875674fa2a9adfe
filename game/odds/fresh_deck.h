// The first hand of a freshly shuffled deck: every hold of any deal valued at once from counts of
// the final hands that contain each set of up to four cards, and the return of the whole game
// under three ways of playing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/layer.h"
#include "game/odds/hold_values.h"
#include "game/odds/pay_table.h"

ZORVADEK_LAYER(ODDS);

struct FreshDeckCounts;

// Classifies every hand of the 54 cards once; `threads` share the work.
std::shared_ptr<const FreshDeckCounts> CountFreshDeck(int threads);
// The same counts paid by another table (the game's table when none is asked for).
std::shared_ptr<const FreshDeckCounts> WithPays(std::shared_ptr<const FreshDeckCounts> counts,
                                                const PayTable& pays);

// The points total of every hold of the dealt cards over all draws from the other 49 cards
// (index = held bits, as ValueHolds), and, when `finals` is given, the final hands by category.
std::array<int64_t, kHoldCount> FreshHoldPoints(const FreshDeckCounts& counts,
                                                const std::array<Card, 5>& dealt);
CategoryCounts FreshHoldFinals(const FreshDeckCounts& counts, const std::array<Card, 5>& dealt,
                               uint8_t held);
// The draws of a hold that discards `discards` cards of a fresh deal.
int64_t FreshDraws(int discards);

struct StrategyReturn {
  bool allowed = true;  // false when the limit forbids the strategy's holds
  double expected = 0;  // points per hand
  std::array<double, kCategoryCount> frequency{};  // share of final hands, kCategoriesBestFirst
};

struct GameReturn {
  StrategyReturn perfect;      // the best hold of every deal
  StrategyReturn holdNothing;  // NothingHold
  StrategyReturn holdScoring;  // ScoringHold
  int64_t dealClasses = 0;     // deals told apart once the suits' names are ignored
  int64_t deals = 0;           // the deals they stand for: every deal of 54 cards
};

GameReturn FreshGameReturn(const FreshDeckCounts& counts, int maxDiscards, int threads);
// The hold the perfect player makes of a fresh deal (the first of equal best, by BetterHold).
uint8_t BestFreshHold(const FreshDeckCounts& counts, const std::array<Card, 5>& dealt,
                      int maxDiscards);
