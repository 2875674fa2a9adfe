// What each of the 32 holds of a dealt hand is worth, counted exactly: for every hold, how many of
// the equally likely draws end in each category.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"
#include "game/layer.h"

ZORVADEK_LAYER(ODDS);

constexpr int kCategoryCount = 11;
constexpr int kHoldCount = 32;
// From the best down, the order of the statistics.
constexpr std::array<HandCategory, kCategoryCount> kCategoriesBestFirst = {
    HandCategory::RoyalFlush,  HandCategory::StraightFlush, HandCategory::FiveOfAKind,
    HandCategory::FourOfAKind, HandCategory::FullHouse,     HandCategory::Flush,
    HandCategory::Straight,    HandCategory::ThreeOfAKind,  HandCategory::TwoPairs,
    HandCategory::OnePair,     HandCategory::Nothing};

// The index into kCategoriesBestFirst of the category the points name; any other value is Nothing.
int CategoryIndex(int16_t points);
int16_t CategoryPoints(int index);

using CategoryCounts = std::array<int64_t, kCategoryCount>;

struct HoldValue {
  uint8_t held = 0;  // bit s: the card of slot s + 1 is kept
  int discards = 0;
  bool allowed = true;      // the discard limit lets it draw
  int64_t draws = 0;        // the equally likely draws
  CategoryCounts finals{};  // final hands of each category over all draws
  int64_t points = 0;       // the points of all those final hands together
};

double ExpectedPoints(const HoldValue& hold);
// Strictly better: more expected points (compared exactly); then fewer discards; then more final
// hands of the higher categories, the royal flush first.
bool BetterHold(const HoldValue& a, const HoldValue& b);

// The 54 cards of a whole deck, suit by suit from the two up, the two jokers last.
std::vector<Card> FullDeck();

// Every hold of the dealt cards (index = its held bits), the replacements drawn from `remaining`:
// the cards still in the deck, each listed once (a deck that holds a card twice lists it twice).
std::array<HoldValue, kHoldCount> ValueHolds(const std::array<Card, 5>& dealt,
                                             std::span<const Card> remaining, int maxDiscards);
// The holds best first: those the limit allows, then those it refuses, each by BetterHold.
std::array<HoldValue, kHoldCount> BestFirst(std::array<HoldValue, kHoldCount> holds);

// The hold of a player who keeps what already scores: all five cards of a straight, flush, full
// house or better; for four or three of a kind, two pairs or a pair the jokers and the natural
// cards whose rank repeats (the highest natural card when none repeats); nothing for a losing
// hand. When that discards more than the limit allows, the highest cards left are kept too, a
// joker above the ace; among cards of equal rank, the choice with the larger points total.
// `points` holds the points total of every hold (index = held bits).
uint8_t ScoringHold(const std::array<Card, 5>& dealt, std::span<const int64_t, kHoldCount> points,
                    int maxDiscards);
// Hold nothing, or when the limit forbids it, the fewest highest cards it demands (as above).
uint8_t NothingHold(const std::array<Card, 5>& dealt, std::span<const int64_t, kHoldCount> points,
                    int maxDiscards);
