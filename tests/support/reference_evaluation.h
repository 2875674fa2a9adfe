// The evaluation step by step over handTally, substituting every card for each tracked joker in the
// deck itself: the yardstick the fast routines are measured against. Tests and benchmarks link it;
// the game does not.
#pragma once

#include <cstdint>

// The points of gameState.hand, natural cards only; the tally must have been cleared (ResetTally).
int16_t ReferenceEvaluateHand();
// The best points over every substitute for the tracked jokers, put in the deck one by one; the
// jokers are back in the deck afterwards.
int16_t ReferenceBestJokerPoints();
