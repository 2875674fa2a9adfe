#include "game/screens/table_play.h"

#include <cstdio>
#include <string>

#include "game/cards/card_painters.h"
#include "game/engine/deal_rules.h"
#include "game/engine/deck.h"
#include "game/engine/draw_and_score.h"
#include "game/engine/game_state.h"
#include "game/screens/advice.h"
#include "game/screens/sounds.h"
#include "game/screens/table_pictures.h"
#include "game/screens/table_screen.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/mouse.h"
#include "game/toolkit/platform/console.h"
#include "game/toolkit/platform/graphics.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/popup.h"
#include "game/toolkit/table_layout.h"

#include "game/toolkit/platform/forbidden.h"

namespace {

constexpr uint8_t kHoldReleased = LightGray;
constexpr uint8_t kHoldHeld = LightBlue;
constexpr uint8_t kHoldFrozen = LightRed;

void DrawHoldLabel(int16_t slot, uint8_t colour) {
  DrawRaisedButton(TableLayout.holdX[slot], TableLayout.holdY, kHoldWidth, kHoldHeight, colour,
                   "Hold", -1);
}

void ClearResultLine() {
  SetFillStyle(SolidFill, LightGray);
  Bar(179, 80, 460, 91);
}

}  // namespace

void Deal() {
  if (!StartDeal()) {
    PlayErrorBuzz();
    ShowMessage(kMessagePlayOutHand);
    return;
  }
  ClearResultLine();
  PutTablePicture(TablePicture::NeutralFace, 130, 60);
  if (gameState.adviseMode) ClearAdvice();
  for (int16_t slot = 1; slot <= 5; ++slot) {
    PaintCardBack(TableLayout.slotX[slot], TableLayout.slotY);
  }
  ReshuffleIfDue();
  for (int16_t slot = 1; slot <= 5; ++slot) gameState.hand[slot] = DealCardToSlot(slot);
  BeginHolding();
  ClearHolds();
  ShowMessage(kMessagePickHolds);
  if (gameState.adviseMode) ShowAdvice();
}

int16_t TakeNextCard() {
  const int16_t pos = NextDeckPosition();
  if (gameState.cheatMode) CheatChooseCard();
  return pos;
}

int16_t DealCardToSlot(int16_t slot) {
  const int16_t pos = TakeNextCard();
  ShowCardFace(slot, pos);
  return pos;
}

void ShowCardFace(int16_t slot, int16_t pos) {
  Delay(500);
  PaintCard(gameState.deck[pos], TableLayout.slotX[slot], TableLayout.slotY);
  RecordShownCard(pos);
  PlayClick();
}

void CheatChooseCard() {
  if (!gameState.cheatMode) return;
  SavedArea area;
  OpenPopup(15, 60, 65, 90, false, true, LightGray, "", area);
  Delay(500);
  PaintCard(gameState.deck[gameState.deckPos], 20, 65);
  PlayClick();
  ShowMessage(kMessageNone);

  mouseEvent = MouseEvent{};
  while (!KeyPressed() && mouseEvent.conditionMask == 0) {
  }
  if (mouseEvent.conditionMask == 0) {
    uint8_t key = ReadKey();
    if (key == 0) {
      if (KeyPressed()) ReadKey();
      key = NoCommandKey;
    }
    ApplyChooserKey(key);
  }
  ClosePopup(15, 60, area);
}

void ToggleHold(int16_t slot) {
  const HoldChange change = ToggleHeld(slot);
  if (change == HoldChange::Refused) {
    PlayErrorBuzz();
    ShowMessage(kMessageDealBeforeHold);
    return;
  }
  if (change == HoldChange::Ignored) return;
  StartTone();
  DrawHoldLabel(slot, change == HoldChange::Held ? kHoldHeld : kHoldReleased);
  StopTone();
}

void ClearHolds() {
  ReleaseHolds();
  DrawHoldLabels(kHoldReleased);
}

void DrawHoldLabels(uint8_t colour) {
  for (int16_t slot = 1; slot <= 5; ++slot) DrawHoldLabel(slot, colour);
}

void DrawCards() {
  switch (StartDraw()) {
    case DrawStart::NotHolding:
      PlayErrorBuzz();
      ShowMessage(kMessageDealBeforeDraw);
      return;
    case DrawStart::TooManyDiscards:
      PlayErrorBuzz();
      ShowMessage(kMessageTooManyDiscards);
      Delay(5000);
      ShowMessage(kMessagePickHolds);
      return;
    case DrawStart::Accepted:
      break;
  }
  for (int16_t slot = 1; slot <= 5; ++slot) {
    if (gameState.held[slot]) continue;
    DiscardFromSlot(slot);
    PaintCardBack(TableLayout.slotX[slot], TableLayout.slotY);
    gameState.hand[slot] = DealCardToSlot(slot);
  }
  DrawHoldLabels(kHoldFrozen);
  const int16_t points = ScoreHand();
  AnnounceResult(points);
  ShowScore();
  ShowMessage(kMessageDealNextHand);
}

void AnnounceResult(int16_t points) {
  const CountedResult result = CountResult(points);
  if (result.loser) PlayErrorBuzz();
  if (points > 0) {
    PlayWinTune();
  } else {
    PlayLoseBuzz();
  }
  ShowHandResult(points, result.name);
}

void ShowHandResult(int16_t points, std::string_view name) {
  ClearResultLine();
  char field[8];
  std::snprintf(field, sizeof field, "%4d", static_cast<int>(points));
  std::string text = "Hand Result:";
  text += field;
  text += "  ";
  text += name;
  SetColor(Black);
  OutTextXY(193, 82, text);
  PutTablePicture(points < 0 ? TablePicture::SadFace : TablePicture::SmilingFace, 130, 60);
}
