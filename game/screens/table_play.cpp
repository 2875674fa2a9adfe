#include "game/screens/table_play.h"

#include <cstdio>
#include <string>

#include "game/cards/card_painters.h"
#include "game/engine/deck.h"
#include "game/engine/game_state.h"
#include "game/engine/hand_operations.h"
#include "game/platform/console.h"
#include "game/platform/graphics.h"
#include "game/screens/advice.h"
#include "game/screens/sounds.h"
#include "game/screens/table_pictures.h"
#include "game/screens/table_screen.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/mouse.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/popup.h"
#include "game/toolkit/table_layout.h"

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
  const ScreenRect& line = TableLayout.resultLine;
  Bar(line.x, line.y, line.x + line.width, line.y + line.height);
}

}  // namespace

namespace {

// How far the table has shown the deal or the draw under way. The engine runs the whole operation
// and the table shows its record afterwards; only cheat mode's chooser, asked while the engine
// takes the cards, needs the cards before it on the table by then, as they come one by one.
struct Showing {
  bool draw = false;           // a draw: a replaced slot shows its card back before its face
  bool dealReadied = false;    // the strip is cleared; on a deal the result line, face and backs
                               // are painted too
  int16_t nextSlot = 1;        // the slots before it are shown
  bool nextBackShown = false;  // the back in nextSlot is painted already
};
Showing showing;

void ReadyDeal() {
  if (showing.dealReadied) return;
  showing.dealReadied = true;
  // The strip names cards of the hand on the table: it goes as soon as they change.
  if (gameState.adviseMode || gameState.trainMode) ClearAdvice();
  if (showing.draw) return;
  ClearResultLine();
  PutTablePicture(TablePicture::NeutralFace, TableLayout.faceX, TableLayout.faceY);
  for (int16_t slot = 1; slot <= 5; ++slot) {
    PaintCardBack(TableLayout.slotX[slot], TableLayout.slotY);
  }
}

// Shows the cards taken into the slots before limit that are not on the table yet.
void ShowTakenBefore(const SlotCards& taken, int16_t limit) {
  ReadyDeal();
  for (int16_t slot = showing.nextSlot; slot < limit; ++slot) {
    if (taken[slot] == 0) continue;
    if (showing.draw && !(slot == showing.nextSlot && showing.nextBackShown)) {
      PaintCardBack(TableLayout.slotX[slot], TableLayout.slotY);
    }
    ShowCardFace(slot, taken[slot]);
  }
  showing.nextSlot = limit;
  showing.nextBackShown = false;
}

uint8_t ChooseOnTable(const SlotCards& taken, int16_t slot) {
  ShowTakenBefore(taken, slot);
  if (showing.draw) {
    PaintCardBack(TableLayout.slotX[slot], TableLayout.slotY);
    showing.nextBackShown = true;
  }
  return CheatChooseCard();
}

}  // namespace

void Deal() {
  showing = Showing{};
  const DealRecord dealt = DealHand(ClockSeed, ChooseOnTable);
  if (dealt.refused) {
    PlayErrorBuzz();
    ShowMessage(kMessagePlayOutHand);
    return;
  }
  ShowTakenBefore(dealt.cards, 6);
  DrawHoldLabels(kHoldReleased);
  ShowMessage(kMessagePickHolds);
  if (gameState.adviseMode) ShowAdvice();
}

void ShowCardFace(int16_t slot, int16_t pos) {
  Delay(500);
  PaintCard(gameState.deck[pos], TableLayout.slotX[slot], TableLayout.slotY);
  PlayClick();
}

uint8_t CheatChooseCard() {
  SavedArea area;
  OpenPopup(15, 60, 65, 90, false, true, LightGray, "", area);
  Delay(500);
  PaintCard(gameState.deck[gameState.deckPos], 20, 65);
  PlayClick();
  ShowMessage(kMessageNone);

  mouseEvent = MouseEvent{};
  while (!KeyPressed() && mouseEvent.conditionMask == 0) {
  }
  uint8_t key = NoCommandKey;  // a click leaves the card as it is
  if (mouseEvent.conditionMask == 0) {
    key = ReadKey();
    if (key == 0) {
      if (KeyPressed()) ReadKey();
      key = NoCommandKey;
    }
  }
  ClosePopup(15, 60, area);
  return key;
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

void DrawHoldLabels(uint8_t colour) {
  for (int16_t slot = 1; slot <= 5; ++slot) DrawHoldLabel(slot, colour);
}

void DrawCards() {
  showing = Showing{.draw = true};
  // The grade counts over the hand as dealt and the deck before the draw takes from it.
  TrainerPosition position;
  if (gameState.trainMode) position = CapturePosition();
  const DrawRecord drawn = DrawReplacements(ChooseOnTable);
  switch (drawn.start) {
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
  ShowTakenBefore(drawn.cards, 6);
  if (gameState.trainMode) ShowGrade(position);
  DrawHoldLabels(kHoldFrozen);
  AnnounceResult(drawn.points, drawn.result);
  ShowScore();
  ShowMessage(kMessageDealNextHand);
}

void AnnounceResult(int16_t points, const CountedResult& result) {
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
  OutTextXY(TableLayout.resultTextX, TableLayout.resultTextY, text);
  PutTablePicture(points < 0 ? TablePicture::SadFace : TablePicture::SmilingFace, TableLayout.faceX,
                  TableLayout.faceY);
}
