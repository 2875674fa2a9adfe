#include "game/engine/deck.h"

#include "game/cards/card_painters.h"
#include "game/engine/deck_order.h"
#include "game/engine/draw_and_score.h"
#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"
#include "game/screens/sounds.h"
#include "game/screens/table_pictures.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/mouse.h"
#include "game/toolkit/platform/console.h"
#include "game/toolkit/platform/dos.h"
#include "game/toolkit/platform/graphics.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/popup.h"
#include "game/toolkit/table_layout.h"

#include "game/toolkit/platform/forbidden.h"

namespace {

constexpr int16_t kReshuffleAt = 42;

void ReseedFromClock() {
  uint16_t hour = 0, minute = 0, second = 0, hundredths = 0;
  GetTime(hour, minute, second, hundredths);
  SeedRandom(TimeSeed(hour, minute, second, hundredths));
}

// The card a chooser key turns the card into; false when the key changes nothing.
bool ChosenCard(uint8_t key, Card& card) {
  constexpr uint8_t kDiamonds = 1;
  if (key >= '2' && key <= '9') {
    card = Card{kDiamonds, static_cast<uint8_t>(key - '0')};
    return true;
  }
  switch (key) {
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

void InitTable() {
  gameState.showOfferAtStart = false;
  FillReferenceCards();
  gameState.statistics = Statistics{};
  StoreTableLayout();
  closeRequested = 0;
  gameState.hand.fill(0);
  gameState.phase = GamePhase::AwaitingDeal;
  ReseedFromClock();
  gameState.score = 0;
  gameState.soundOn = 1;
  gameState.deckPos = 0;
  handTally.suitCount.fill(0);
  BuildStartingDeck();
  ShuffleDeck(54);
}

void ShuffleDeck(int16_t n) {
  ReseedFromClock();
  ShufflePasses(n);
}

void Deal() {
  if (gameState.phase != GamePhase::AwaitingDeal) {
    PlayErrorBuzz();
    ShowMessage(3);
    return;
  }
  gameState.firstJokerDealt = false;
  gameState.secondJokerDealt = false;
  gameState.firstJokerPos = 0;
  gameState.secondJokerPos = 0;
  SetFillStyle(SolidFill, 7);
  Bar(179, 80, 460, 91);
  PutTablePicture(TablePicture::NeutralFace, 130, 60);
  ResetTally();
  for (int16_t slot = 1; slot <= 5; ++slot) {
    PaintCardBack(TableLayout.slotX[slot], TableLayout.slotY);
  }
  if (gameState.deckPos >= kReshuffleAt) {
    ShuffleDeck(54);
    gameState.deckPos = 0;
  }
  for (int16_t slot = 1; slot <= 5; ++slot) gameState.hand[slot] = DealCardToSlot(slot);
  gameState.phase = GamePhase::Holding;
  ClearHolds();
  ShowMessage(7);
}

int16_t TakeNextCard() {
  ++gameState.deckPos;
  if (gameState.cheatMode) CheatChooseCard();
  return gameState.deckPos;
}

int16_t DealCardToSlot(int16_t slot) {
  const int16_t pos = TakeNextCard();
  ShowCardFace(slot, pos);
  return pos;
}

void ShowCardFace(int16_t slot, int16_t pos) {
  Delay(500);
  const Card card = gameState.deck[pos];
  PaintCard(card, TableLayout.slotX[slot], TableLayout.slotY);
  if (card.rank == JokerCard.rank) {
    if (gameState.firstJokerDealt) {
      gameState.secondJokerPos = pos;
      gameState.secondJokerDealt = true;
    } else {
      gameState.firstJokerDealt = true;
      gameState.firstJokerPos = pos;
    }
  }
  PlayClick();
}

void CheatChooseCard() {
  if (!gameState.cheatMode) return;
  SavedArea area;
  OpenPopup(15, 60, 65, 90, false, true, 7, "", area);
  Delay(500);
  PaintCard(gameState.deck[gameState.deckPos], 20, 65);
  PlayClick();
  ShowMessage(99);

  mouseEvent = MouseEvent{};
  while (!KeyPressed() && mouseEvent.conditionMask == 0) {
  }
  if (mouseEvent.conditionMask == 0) {
    uint8_t key = ReadKey();
    if (key == 0) {
      if (KeyPressed()) ReadKey();
      key = NoCommandKey;
    }
    Card chosen;
    if (ChosenCard(key, chosen)) {
      gameState.deck[gameState.deckPos] = chosen;
    } else if (key == 'c') {
      gameState.cheatMode = false;
    }
  }
  ClosePopup(15, 60, area);
}
