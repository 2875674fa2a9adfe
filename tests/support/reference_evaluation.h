// The evaluation step by step over handTally, substituting every card for each tracked joker in the
// deck itself: the yardstick the fast routines are measured against. Tests and benchmarks link it;
// the game does not.
#pragma once

#include <array>
#include <cstdint>

// The evaluator's working counts of the hand, cleared by ResetTally and filled card by card.
struct HandTally {
  std::array<int16_t, 14> rankCount{};  // 1 ace, 2..10, 11 jack, 12 queen, 13 king
  std::array<int16_t, 6> value{};       // slots 1..5
  bool aceSeen = false;
  int16_t aceSlot = 0;
  bool fiveOfAKind = false, fourOfAKind = false, threeOfAKind = false, royal = false,
       straightFlush = false, fullHouse = false, flush = false, straight = false, pair = false,
       twoPairs = false;
  int16_t pairCount = 0;
  std::array<int16_t, 5> suitCount{};  // suits 1..4
};

extern HandTally handTally;

void ResetTally();
void TallyCard(int16_t pos, int16_t slot);

// The points of gameState.hand, natural cards only; the tally must have been cleared (ResetTally).
int16_t ReferenceEvaluateHand();
// The best points over every substitute for the tracked jokers, put in the deck one by one; the
// jokers are back in the deck afterwards.
int16_t ReferenceBestJokerPoints();
