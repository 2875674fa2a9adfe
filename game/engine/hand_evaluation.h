// What five cards are worth, jokers wild.
#pragma once

#include <array>
#include <cstdint>

enum class HandCategory : int16_t {
  RoyalFlush = 500,
  StraightFlush = 200,
  FiveOfAKind = 150,
  FourOfAKind = 100,
  FullHouse = 75,
  Flush = 50,
  Straight = 25,
  ThreeOfAKind = 15,
  TwoPairs = 10,
  OnePair = 5,
  Nothing = -5,
};

struct HandTally {
  std::array<int16_t, 14> rankCount{};  // 1 ace, 2..10, 11 jack, 12 queen, 13 king
  std::array<int16_t, 6> value{};       // slots 1..5
  bool aceSeen = false;
  int16_t aceSlot = 0;
  bool fiveOfAKind = false, fourOfAKind = false, threeOfAKind = false, royal = false,
       straightFlush = false, fullHouse = false, flush = false, straight = false, pair = false,
       twoPairs = false;
  int16_t pairCount = 0;
  std::array<int16_t, 5> suitCount{};   // suits 1..4
};

extern HandTally handTally;

void ResetTally();
void TallyCard(int16_t pos, int16_t slot);
int16_t EvaluateHand();
int16_t BestJokerPoints();
