/*
 * Sets gameState up for play and shuffles the deck with a generator seeded from the time of day.
 */
#include "game/engine/deck.h"

#include "game/engine/deck_order.h"
#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"
#include "game/platform/dos.h"

uint32_t ClockSeed() {
  uint16_t hour = 0, minute = 0, second = 0, hundredths = 0;
  GetTime(hour, minute, second, hundredths);
  return TimeSeed(hour, minute, second, hundredths);
}

void InitTable() {
  gameState.showOfferAtStart = false;
  FillReferenceCards();
  gameState.statistics = Statistics{};
  gameState.hand.fill(0);
  gameState.phase = GamePhase::AwaitingDeal;
  SeedRandom(ClockSeed());
  gameState.score = 0;
  gameState.soundOn = 1;
  gameState.deckPos = 0;
  // The deck has to be filled before the shuffle, which only exchanges cards already in it.
  BuildStartingDeck();
  ShuffleDeck(kDeckSize);
}

void ShuffleDeck(int16_t n) {
  SeedRandom(ClockSeed());
  ShufflePasses(n);
}
