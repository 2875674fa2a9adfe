// The deal's decisions on GameState: whether it may start, the cards taken from the deck, the joker
// tracking, the card chooser's keys. Nothing here draws, sounds or waits; the table shows what
// these do (game/screens/table_play.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(ENGINE);

// A deal that finds this many cards or more taken since the shuffle shuffles first and deals from
// position 1: a deal starts at most at 41, and a hand takes ten cards at most.
constexpr int16_t kReshuffleAt = 42;
constexpr bool ReshuffleDue(std::size_t cardsGone) {
  return cardsGone >= static_cast<std::size_t>(kReshuffleAt);
}

// False outside AwaitingDeal, and nothing changes; otherwise the joker tracking is cleared for the
// new hand.
bool StartDeal();
// The dealt hand is in play: phase Holding.
void BeginHolding();
// The next card taken: deckPos advanced and returned.
int16_t NextDeckPosition();
// The card at deck position pos is shown in a slot: a joker is recorded as the hand's first, or
// as its second when the first is already recorded.
void RecordShownCard(int16_t pos);
// A key of the card chooser applied to the card at deckPos: it becomes a diamond of the chosen
// rank or a joker; 'c' ends cheat mode instead; any other key changes nothing.
void ApplyChooserKey(uint8_t key);
