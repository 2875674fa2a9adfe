/*
 * Holds the table's button and control positions as fixed numbers in two places: the constant
 * button list, searched by letter, and TableLayout, which stays at its defaults until
 * StoreTableLayout runs. The nine button rectangles appear in both, so a button that moves must
 * change in both.
 */
#include "game/toolkit/table_layout.h"

TableLayoutType TableLayout;

namespace {

// The number after the label is the index of the button's letter in it: W is at 3 in Draw.
const std::array<ButtonRect, 9> kTableButtons = {{
    {'H', 103, 285, 45, 48, "Help", 0, 4},
    {'Q', 158, 285, 45, 48, "Quit", 0, 6},
    {'S', 213, 285, 45, 48, "Sound", 0, 11},
    {'T', 268, 285, 45, 48, "Stats", 1, 14},
    {'C', 323, 285, 45, 48, "Cash", 0, 3},
    {'B', 433, 285, 45, 48, "About", 1, 0},
    {'O', 488, 285, 45, 48, "Options", 0, 5},
    {'D', 480, 150, 45, 52, "Deal", 0, 1},
    {'W', 480, 207, 45, 52, "Draw", 3, 10},
}};

}  // namespace

const ButtonRect& TableButton(uint8_t letter) {
  for (const ButtonRect& b : kTableButtons) {
    if (b.letter == letter) return b;
  }
  // Static, so the returned reference outlives the call.
  static const ButtonRect none;
  return none;
}

void StoreTableLayout() {
  TableLayoutType& t = TableLayout;
  constexpr int16_t kSlotX[6] = {0, 120, 190, 260, 330, 400};
  // Slots lie 70 pixels apart, 13 more than a card's width.
  for (int slot = 1; slot <= 5; ++slot) {
    t.slotX[slot] = kSlotX[slot];
    t.holdX[slot] = kSlotX[slot];
  }
  t.slotY = 150;
  t.holdY = 240;
  t.resultLine = {179, 80, 281, 11};
  t.resultTextX = 193;
  t.resultTextY = 82;
  t.faceX = 130;
  t.faceY = 60;
  // The bottom row stands 55 pixels apart from Help; the place at x 378 stays empty.
  t.help = {103, 285, 45, 48};
  t.quit = {158, 285, 45, 48};
  t.sound = {213, 285, 45, 48};
  t.stats = {268, 285, 45, 48};
  t.cash = {323, 285, 45, 48};
  t.about = {433, 285, 45, 48};
  t.options = {488, 285, 45, 48};
  t.deal = {480, 150, 45, 52};
  t.draw = {480, 207, 45, 52};
  t.exitOk = {203, 193, 80, 30};
  t.exitCancel = {353, 193, 80, 30};
  t.optionsQuit = {170, 180, 60, 30};
  t.optionsSound = {170, 220, 60, 30};
  t.optionsMaxDiscards = {170, 260, 110, 30};
}
