// The advisor of /ADVISE: after a deal, the best hold and what it is worth, counted over the cards
// still in the deck, in the teal strip below the button row, where nothing else is drawn.
#pragma once

#include <array>
#include <string>

#include "game/engine/game_state.h"
#include "game/layer.h"
#include "game/odds/hold_values.h"

ZORVADEK_LAYER(SCREENS);

// The advice for the dealt cards, the replacements drawn from deck positions deckPos + 1 to 54 and
// the limit of maxDiscards: "Advice: hold 1 3 (As Ad)  12.345678 points".
std::string AdviceText();
// The line for a hold of the dealt cards, as AdviceText writes the best one; a hold the discard
// limit does not allow says that no draw is allowed.
std::string AdviceLine(const std::array<Card, 5>& dealt, const HoldValue& hold);
void ClearAdvice();
void ShowAdvice();
