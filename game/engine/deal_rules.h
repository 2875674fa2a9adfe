// The deal's decisions on GameState: whether it may start, the cards taken from the deck, the joker
// tracking, the card chooser's keys. Nothing here draws, sounds or waits; the table shows what
// these do (game/screens/table_play.h).
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(ENGINE);

// False outside AwaitingDeal, and nothing changes; otherwise the joker tracking and the evaluator's
// tally are cleared for the new hand.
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
