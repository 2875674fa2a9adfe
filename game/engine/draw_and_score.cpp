/*
 * Carries a hand from its holds to its score on gameState. StartDraw counts the unheld slots and,
 * when it accepts, moves the phase to AwaitingDeal, so ToggleHeld refuses from then on. The caller
 * then discards and refills the unheld slots, and passes the points from ScoreHand to CountResult,
 * which picks the counter and the name.
 */
#include "game/engine/draw_and_score.h"

#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"

HoldChange ToggleHeld(int16_t slot) {
  if (gameState.phase != GamePhase::Holding) return HoldChange::Refused;
  if (slot < 1 || slot > 5) return HoldChange::Ignored;
  gameState.held[slot] = !gameState.held[slot];
  return gameState.held[slot] ? HoldChange::Held : HoldChange::Released;
}

void ReleaseHolds() {
  gameState.held.fill(false);
}

DrawStart StartDraw() {
  if (gameState.phase != GamePhase::Holding) return DrawStart::NotHolding;
  int16_t discards = 0;
  for (int slot = 1; slot <= 5; ++slot) discards += gameState.held[slot] ? 0 : 1;
  // Tested before the phase changes, so a refused draw leaves the holds open to change. With
  // maxDiscards 3, one held slot means four discards and a refusal.
  if (discards > gameState.maxDiscards) return DrawStart::TooManyDiscards;
  gameState.phase = GamePhase::AwaitingDeal;
  return DrawStart::Accepted;
}

// Reads the slot's old deck position, so it has to run before the replacement is written to
// hand[slot].
void DiscardFromSlot(int16_t slot) {
  const int16_t pos = gameState.hand[slot];
  if (!(gameState.deck[pos] == JokerCard)) return;
  if (gameState.secondJokerDealt) {
    gameState.secondJokerDealt = false;
    if (pos == gameState.secondJokerPos) gameState.secondJokerPos = 0;
    // The remaining joker moves into the first place. With jokers at 3 and 7, discarding 3 leaves
    // firstJokerPos 7 and secondJokerPos 0; discarding 7 leaves 3 and 0.
    if (pos == gameState.firstJokerPos) {
      gameState.firstJokerPos = gameState.secondJokerPos;
      gameState.secondJokerPos = 0;
    }
  } else {
    gameState.firstJokerDealt = false;
    gameState.firstJokerPos = 0;
  }
}

int16_t ScoreHand() {
  // The evaluation finds the jokers in the hand itself: the tracking holds two, and a hand the card
  // chooser gave more keeps some untracked, every one of them wild all the same.
  const int16_t points = EvaluateHand();
  // A hand worth Nothing adds -5, so the score can fall below zero.
  gameState.score += points;
  return points;
}

CountedResult CountResult(int16_t points) {
  Statistics& counts = gameState.statistics;
  // The points name the category; any other value, Nothing's among them, is a loss.
  switch (static_cast<HandCategory>(points)) {
    case HandCategory::RoyalFlush:
      ++counts.royalFlush;
      return {"Royal Flush"};
    case HandCategory::StraightFlush:
      ++counts.straightFlush;
      return {"Straight Flush"};
    case HandCategory::FiveOfAKind:
      ++counts.fiveOfAKind;
      return {"Five of a Kind"};
    case HandCategory::FourOfAKind:
      ++counts.fourOfAKind;
      return {"Four of a Kind"};
    case HandCategory::FullHouse:
      ++counts.fullHouse;
      return {"Full House"};
    case HandCategory::Flush:
      ++counts.flush;
      return {"Flush"};
    case HandCategory::Straight:
      ++counts.straight;
      return {"Straight"};
    case HandCategory::ThreeOfAKind:
      ++counts.threeOfAKind;
      return {"Three of a Kind"};
    case HandCategory::TwoPairs:
      ++counts.twoPairs;
      return {"Two Pairs"};
    case HandCategory::OnePair:
      ++counts.onePair;
      return {"One Pair"};
    default:
      ++counts.loser;
      return {"You Lose", true};
  }
}
