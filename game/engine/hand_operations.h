// The deal and the draw as whole operations on GameState. They neither draw, sound nor wait: they
// return what happened, for the table to show (game/screens/table_play.h) or a tool to count.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/engine/draw_and_score.h"
#include "game/engine/game_state.h"
#include "game/layer.h"

ZORVADEK_LAYER(ENGINE);

// The deck positions an operation put into slots 1..5; 0 for a slot that kept its card.
using SlotCards = std::array<int16_t, 6>;

// The card chooser of cheat mode, asked for each card as it is taken while cheatMode is on: taken
// holds the cards taken so far, the slot's own included; the key it returns is applied to that
// card (ApplyChooserKey).
using CardChooser = uint8_t (*)(const SlotCards& taken, int16_t slot);
// The seed of a shuffle: the game's reads the clock (ClockSeed, game/engine/deck.h).
using ShuffleSeed = uint32_t (*)();

struct DealRecord {
  bool refused = false;     // not AwaitingDeal: nothing changed
  bool reshuffled = false;  // the deck was shuffled before the first card (ReshuffleDue)
  SlotCards cards{};        // all five slots, dealt in slot order
};
// The Deal command: refused outside AwaitingDeal; otherwise the joker tracking and the tally are
// cleared, the deck is shuffled from seed() first when ReshuffleDue, five cards are taken into
// the slots, the holds are released and the phase is Holding.
DealRecord DealHand(ShuffleSeed seed, CardChooser chooser = nullptr);

struct DrawRecord {
  DrawStart start = DrawStart::NotHolding;  // anything but Accepted: nothing changed
  SlotCards cards{};                        // the unheld slots, drawn in slot order
  int16_t points = 0;                       // the final hand's, added to the score
  CountedResult result;                     // counted in the statistics
};
// The Draw command: StartDraw's refusals; otherwise each unheld slot's card is discarded and
// replaced, the final hand scored and its result counted.
DrawRecord DrawReplacements(CardChooser chooser = nullptr);

// The cards a draw can still bring: the deck after deckPos, in its order.
std::vector<Card> UndealtCards();
