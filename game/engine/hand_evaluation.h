// What five cards are worth, jokers wild.
#pragma once

#include <array>
#include <cstdint>

#include "game/engine/game_state.h"
#include "game/layer.h"

ZORVADEK_LAYER(ENGINE);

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

// The points of the hand in gameState.hand; the deck is not touched, a joker in the hand is wild.
int16_t EvaluateHand();
// The best points the hand's jokers can make: the same as EvaluateHand, which finds them itself;
// the deck is not touched.
int16_t BestJokerPoints();

// The points of five given cards with any number of jokers: each joker stands for a different card
// of the 52, which may repeat a natural card.
int16_t BestCardsPoints(const std::array<Card, 5>& cards);

// The five cards of gameState.hand.
std::array<Card, 5> HandCards();
