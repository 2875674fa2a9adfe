#include "game/screens/advice.h"

#include <cstdio>
#include <vector>

#include "game/engine/hand_evaluation.h"
#include "game/engine/hand_operations.h"
#include "game/odds/card_text.h"
#include "game/odds/hold_values.h"
#include "game/platform/graphics.h"

namespace {

// The teal strip between the button row's panel and the table frame's lower edge.
constexpr int16_t kStripLeft = 71;
constexpr int16_t kStripTop = 339;
constexpr int16_t kStripRight = 569;
constexpr int16_t kStripBottom = 354;
constexpr int16_t kTextX = 80;
constexpr int16_t kTextY = 343;

}  // namespace

std::string AdviceText() {
  const std::array<Card, 5> dealt = HandCards();
  return AdviceLine(dealt, BestFirst(ValueHolds(dealt, UndealtCards(), gameState.maxDiscards))[0]);
}

std::string AdviceLine(const std::array<Card, 5>& dealt, const HoldValue& hold) {
  if (!hold.allowed) return "Advice: the discard limit allows no draw";
  std::string slots;
  std::vector<Card> kept;
  for (int slot = 1; slot <= 5; ++slot) {
    if ((hold.held & (1u << (slot - 1))) == 0) continue;
    slots += ' ';
    slots += static_cast<char>('0' + slot);
    kept.push_back(dealt[slot - 1]);
  }
  char value[32];
  std::snprintf(value, sizeof value, "  %.6f points", ExpectedPoints(hold));
  std::string text = "Advice: hold";
  if (kept.empty()) {
    text += " nothing";
  } else {
    text += slots;
    text += " (";
    text += CardsText(kept);
    text += ')';
  }
  text += value;
  return text;
}

void ClearAdvice() {
  SetFillStyle(SolidFill, Cyan);  // the table frame's own teal
  Bar(kStripLeft, kStripTop, kStripRight, kStripBottom);
}

void ShowAdvice() {
  const uint8_t colour = GetColor();
  ClearAdvice();
  SetColor(White);
  OutTextXY(kTextX, kTextY, AdviceText());
  SetColor(colour);
}
