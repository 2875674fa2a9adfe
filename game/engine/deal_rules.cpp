/*
 * Applies the deal's rules to gameState. StartDeal lets a deal begin only in AwaitingDeal; after
 * that each card is taken by advancing deckPos, may be replaced in the deck by a chooser key, and
 * is checked for a joker. ApplyChooserKey changes the card at deckPos, so it has to run after
 * NextDeckPosition and before RecordShownCard.
 */
#include "game/engine/deal_rules.h"

#include "game/engine/game_state.h"

namespace {

// The card a chooser key turns the card into; false when the key changes nothing.
bool ChosenCard(uint8_t key, Card& card) {
  constexpr uint8_t kDiamonds = 1;
  if (key >= '2' && key <= '9') {
    card = Card{kDiamonds, static_cast<uint8_t>(key - '0')};
    return true;
  }
  switch (key) {
    // The ten is chosen with '1', the first key of its two digits; '0' changes nothing.
    case '1':
      card = Card{kDiamonds, 10};
      return true;
    case 'J':
    case 'j':
      card = Card{kDiamonds, 'J'};
      return true;
    case 'Q':
    case 'q':
      card = Card{kDiamonds, 'Q'};
      return true;
    case 'K':
    case 'k':
      card = Card{kDiamonds, 'K'};
      return true;
    case 'A':
    case 'a':
      card = Card{kDiamonds, 'A'};
      return true;
    case 'F':
    case 'f':
      card = JokerCard;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool StartDeal() {
  if (gameState.phase != GamePhase::AwaitingDeal) return false;
  gameState.firstJokerDealt = false;
  gameState.secondJokerDealt = false;
  gameState.firstJokerPos = 0;
  gameState.secondJokerPos = 0;
  return true;
}

void BeginHolding() {
  gameState.phase = GamePhase::Holding;
}

int16_t NextDeckPosition() {
  // deckPos names the last card taken, so 0 means a full deck and the first card comes from
  // position 1.
  return ++gameState.deckPos;
}

void RecordShownCard(int16_t pos) {
  if (gameState.deck[pos].rank != JokerCard.rank) return;
  if (gameState.firstJokerDealt) {
    gameState.secondJokerPos = pos;
    gameState.secondJokerDealt = true;
  } else {
    gameState.firstJokerDealt = true;
    gameState.firstJokerPos = pos;
  }
}

void ApplyChooserKey(uint8_t key) {
  Card chosen;
  if (ChosenCard(key, chosen)) {
    gameState.deck[gameState.deckPos] = chosen;
  } else if (key == 'c') {
    gameState.cheatMode = false;
  }
}
