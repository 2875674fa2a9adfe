// The holds, the draw's decisions, scoring and the statistics on GameState. Nothing here draws,
// sounds or waits; the table shows what these return (game/screens/table_play.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "game/layer.h"

ZORVADEK_LAYER(ENGINE);

enum class HoldChange : uint8_t {
  Refused,   // no hand in play
  Ignored,   // not a slot
  Held,      // the slot is held now
  Released,  // the slot is no longer held
};
HoldChange ToggleHeld(int16_t slot);
void ReleaseHolds();

enum class DrawStart : uint8_t {
  NotHolding,       // no hand in play
  TooManyDiscards,  // more unheld slots than maxDiscards; the hand stays in play
  Accepted,         // phase AwaitingDeal; the unheld slots are to be replaced
};
DrawStart StartDraw();
// The card in an unheld slot is discarded: a joker leaves the joker tracking.
void DiscardFromSlot(int16_t slot);
// The points of the final hand, added to the score.
int16_t ScoreHand();

// A result counted in the statistics, and the name the result line shows: "You Lose" for points
// that name no winning category, which count as a loser.
struct CountedResult {
  std::string_view name;
  bool loser = false;
};
CountedResult CountResult(int16_t points);
