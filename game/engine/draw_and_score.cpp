#include "game/engine/draw_and_score.h"

#include <cstdio>
#include <string>

#include "game/cards/card_painters.h"
#include "game/engine/deck.h"
#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"
#include "game/screens/sounds.h"
#include "game/screens/table_pictures.h"
#include "game/screens/table_screen.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/platform/console.h"
#include "game/toolkit/platform/graphics.h"
#include "game/toolkit/table_layout.h"

#include "game/toolkit/platform/forbidden.h"

namespace {

constexpr uint8_t kHoldReleased = 7;
constexpr uint8_t kHoldHeld = 9;
constexpr uint8_t kHoldFrozen = 12;

void DrawHoldLabel(int16_t slot, uint8_t colour) {
  DrawRaisedButton(TableLayout.holdX[slot], TableLayout.holdY, kHoldWidth, kHoldHeight, colour,
                   "Hold", -1);
}

}  // namespace

void ToggleHold(int16_t slot) {
  if (gameState.phase != GamePhase::Holding) {
    PlayErrorBuzz();
    ShowMessage(5);
    return;
  }
  if (slot < 1 || slot > 5) return;
  StartTone();
  if (gameState.held[slot]) {
    DrawHoldLabel(slot, kHoldReleased);
    gameState.held[slot] = false;
  } else {
    DrawHoldLabel(slot, kHoldHeld);
    gameState.held[slot] = true;
  }
  StopTone();
}

void ClearHolds() {
  gameState.held.fill(false);
  DrawHoldLabels(kHoldReleased);
}

void DrawHoldLabels(uint8_t colour) {
  for (int16_t slot = 1; slot <= 5; ++slot) DrawHoldLabel(slot, colour);
}

void DrawCards() {
  if (gameState.phase != GamePhase::Holding) {
    PlayErrorBuzz();
    ShowMessage(4);
    return;
  }
  int16_t discards = 0;
  for (int slot = 1; slot <= 5; ++slot) discards += gameState.held[slot] ? 0 : 1;
  if (discards > gameState.maxDiscards) {
    PlayErrorBuzz();
    ShowMessage(41);
    Delay(5000);
    ShowMessage(7);
    return;
  }
  gameState.phase = GamePhase::AwaitingDeal;
  for (int16_t slot = 1; slot <= 5; ++slot) {
    if (gameState.held[slot]) continue;
    const int16_t pos = gameState.hand[slot];
    if (gameState.deck[pos] == JokerCard) {
      if (gameState.secondJokerDealt) {
        gameState.secondJokerDealt = false;
        if (pos == gameState.secondJokerPos) gameState.secondJokerPos = 0;
        if (pos == gameState.firstJokerPos) {
          gameState.firstJokerPos = gameState.secondJokerPos;
          gameState.secondJokerPos = 0;
        }
      } else {
        gameState.firstJokerDealt = false;
        gameState.firstJokerPos = 0;
      }
    }
    PaintCardBack(TableLayout.slotX[slot], TableLayout.slotY);
    gameState.hand[slot] = DealCardToSlot(slot);
  }
  DrawHoldLabels(kHoldFrozen);
  // The evaluation finds the jokers in the hand itself: the tracking holds two, and a hand the card
  // chooser gave more keeps some untracked, every one of them wild all the same.
  const int16_t points = EvaluateHand();
  gameState.score += points;
  AnnounceResult(points);
  ShowScore();
  ShowMessage(6);
}

void AnnounceResult(int16_t points) {
  Statistics& counts = gameState.statistics;
  std::string_view name = "You Lose";
  switch (points) {
    case 500:
      name = "Royal Flush";
      ++counts.royalFlush;
      break;
    case 200:
      name = "Straight Flush";
      ++counts.straightFlush;
      break;
    case 150:
      name = "Five of a Kind";
      ++counts.fiveOfAKind;
      break;
    case 100:
      name = "Four of a Kind";
      ++counts.fourOfAKind;
      break;
    case 75:
      name = "Full House";
      ++counts.fullHouse;
      break;
    case 50:
      name = "Flush";
      ++counts.flush;
      break;
    case 25:
      name = "Straight";
      ++counts.straight;
      break;
    case 15:
      name = "Three of a Kind";
      ++counts.threeOfAKind;
      break;
    case 10:
      name = "Two Pairs";
      ++counts.twoPairs;
      break;
    case 5:
      name = "One Pair";
      ++counts.onePair;
      break;
    default:
      PlayErrorBuzz();
      ++counts.loser;
      break;
  }
  if (points > 0) {
    PlayWinTune();
  } else {
    PlayLoseBuzz();
  }
  ShowHandResult(points, name);
}

void ShowHandResult(int16_t points, std::string_view name) {
  SetFillStyle(SolidFill, 7);
  Bar(179, 80, 460, 91);
  char field[8];
  std::snprintf(field, sizeof field, "%4d", static_cast<int>(points));
  std::string text = "Hand Result:";
  text += field;
  text += "  ";
  text += name;
  SetColor(0);
  OutTextXY(193, 82, text);
  PutTablePicture(points < 0 ? TablePicture::SadFace : TablePicture::SmilingFace, 130, 60);
}
