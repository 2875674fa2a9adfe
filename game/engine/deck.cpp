#include "game/engine/deck.h"

#include "game/engine/deck_order.h"
#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"
#include "game/toolkit/platform/dos.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/table_layout.h"

#include "game/toolkit/platform/forbidden.h"

namespace {

constexpr int16_t kReshuffleAt = 42;

void ReseedFromClock() {
  uint16_t hour = 0, minute = 0, second = 0, hundredths = 0;
  GetTime(hour, minute, second, hundredths);
  SeedRandom(TimeSeed(hour, minute, second, hundredths));
}

}  // namespace

void InitTable() {
  gameState.showOfferAtStart = false;
  FillReferenceCards();
  gameState.statistics = Statistics{};
  StoreTableLayout();
  closeRequested = 0;
  gameState.hand.fill(0);
  gameState.phase = GamePhase::AwaitingDeal;
  ReseedFromClock();
  gameState.score = 0;
  gameState.soundOn = 1;
  gameState.deckPos = 0;
  handTally.suitCount.fill(0);
  BuildStartingDeck();
  ShuffleDeck(54);
}

void ShuffleDeck(int16_t n) {
  ReseedFromClock();
  ShufflePasses(n);
}

void ReshuffleIfDue() {
  if (gameState.deckPos < kReshuffleAt) return;
  ShuffleDeck(54);
  gameState.deckPos = 0;
}
