/*
 * Plays a whole deal or draw on gameState and returns a record of it. Both go through TakeCard for
 * their cards, and both stop early, with the hand unchanged, when the phase does not allow them.
 */
#include "game/engine/hand_operations.h"

#include "game/engine/deal_rules.h"
#include "game/engine/deck_order.h"
#include "game/engine/game_state.h"

namespace {

// The next card of the deck into a slot; the chooser sees it before its joker is recorded.
void TakeCard(SlotCards& taken, int16_t slot, CardChooser chooser) {
  const int16_t pos = NextDeckPosition();
  gameState.hand[slot] = pos;
  taken[slot] = pos;
  // cheatMode is read again for each card, so 'c' at one card also ends the choosing for the cards
  // after it.
  if (gameState.cheatMode && chooser != nullptr) ApplyChooserKey(chooser(taken, slot));
  RecordShownCard(pos);
}

}  // namespace

DealRecord DealHand(ShuffleSeed seed, CardChooser chooser) {
  DealRecord record;
  if (!StartDeal()) {
    record.refused = true;
    return record;
  }
  if (ReshuffleDue(gameState.deckPos)) {
    // The seed is asked for only when a shuffle is due.
    SeedRandom(seed());
    ShufflePasses(kDeckSize);
    gameState.deckPos = 0;
    record.reshuffled = true;
  }
  for (int16_t slot = 1; slot <= 5; ++slot) TakeCard(record.cards, slot, chooser);
  BeginHolding();
  ReleaseHolds();
  return record;
}

DrawRecord DrawReplacements(CardChooser chooser) {
  DrawRecord record;
  record.start = StartDraw();
  if (record.start != DrawStart::Accepted) return record;
  for (int16_t slot = 1; slot <= 5; ++slot) {
    if (gameState.held[slot]) continue;
    // The discard needs the old position in hand[slot], which TakeCard overwrites.
    DiscardFromSlot(slot);
    TakeCard(record.cards, slot, chooser);
  }
  record.points = ScoreHand();
  record.result = CountResult(record.points);
  return record;
}

std::vector<Card> UndealtCards() {
  // Skips element 0 and the cards taken: with deckPos 10 it returns positions 11 to 54, 44 cards.
  return {gameState.deck.begin() + gameState.deckPos + 1, gameState.deck.end()};
}
