/*
 * Values the possible holds of a dealt hand and writes the result into the strip, either as advice
 * before the draw or as a grade after it. Advice reads the current game state directly. Grading
 * works from a TrainerPosition instead, because the draw changes the hand and the deck:
 * CapturePosition has to run before the draw, and ShowGrade may then run after it. ShowGrade also
 * adds the result to a tally that lasts as long as the process. Both displays clear the strip
 * first, so the later one replaces the earlier.
 */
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
// Bar includes both corners, so rows 339 to 354 are 16 rows, exactly two of the trainer's 8-pixel
// lines.
constexpr int16_t kStripBottom = 354;
constexpr int16_t kTextX = 80;
constexpr int16_t kTextY = 343;
// The trainer's two lines in the small font, 8 pixels apart: no glyph of theirs reaches below
// its eighth row, so they neither touch nor leave the strip.
constexpr int16_t kGradeY = 339;
constexpr int16_t kTallyY = 347;

// " 1 3 (As Ad)" or " nothing".
std::string HeldText(const std::array<Card, 5>& dealt, uint8_t held) {
  std::string slots;
  std::vector<Card> kept;
  for (int slot = 1; slot <= 5; ++slot) {
    // Bit 0 stands for slot 1: held = 5 (binary 00101) lists slots 1 and 3 and keeps dealt[0] and
    // dealt[2].
    if ((held & (1u << (slot - 1))) == 0) continue;
    slots += ' ';
    slots += static_cast<char>('0' + slot);
    kept.push_back(dealt[slot - 1]);
  }
  if (kept.empty()) return " nothing";
  slots += " (";
  slots += CardsText(kept);
  slots += ')';
  return slots;
}

std::string Fixed(double value, int decimals) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

TrainerTally tally;

}  // namespace

std::string AdviceText() {
  const std::array<Card, 5> dealt = HandCards();
  return AdviceLine(dealt, BestFirst(ValueHolds(dealt, UndealtCards(), gameState.maxDiscards))[0]);
}

std::string AdviceLine(const std::array<Card, 5>& dealt, const HoldValue& hold) {
  // Tested before anything else, so a hold that the limit rules out is not shown with a value.
  if (!hold.allowed) return "Advice: the discard limit allows no draw";
  std::string text = "Advice: hold";
  text += HeldText(dealt, hold.held);
  text += "  ";
  text += Fixed(ExpectedPoints(hold), 6);
  text += " points";
  return text;
}

void ClearAdvice() {
  SetFillStyle(SolidFill, Cyan);  // the table frame's own teal
  Bar(kStripLeft, kStripTop, kStripRight, kStripBottom);
}

void ShowAdvice() {
  // The caller's drawing colour is put back at the end, but the fill style stays as ClearAdvice
  // set it.
  const uint8_t colour = GetColor();
  ClearAdvice();
  SetColor(White);
  OutTextXY(kTextX, kTextY, AdviceText());
  SetColor(colour);
}

TrainerPosition CapturePosition() {
  TrainerPosition position;
  position.dealt = HandCards();
  position.remaining = UndealtCards();
  position.maxDiscards = gameState.maxDiscards;
  for (int slot = 1; slot <= 5; ++slot) {
    // gameState.held counts slots from 1 and the mask counts bits from 0: slots 3 and 4 give 4 + 8
    // = 12.
    if (gameState.held[slot]) position.held |= static_cast<uint8_t>(1u << (slot - 1));
  }
  return position;
}

HoldGrade GradeHold(const TrainerPosition& position) {
  const std::array<HoldValue, kHoldCount> holds =
      ValueHolds(position.dealt, position.remaining, position.maxDiscards);
  HoldGrade grade;
  grade.best = BestFirst(holds)[0];
  // The mask is itself the index into holds, so this must read the array as ValueHolds returned
  // it, not the one sorted by BestFirst.
  grade.played = holds[position.held];
  // Points over draws, compared crosswise in integers: holds worth the same are equal exactly.
  grade.mistake = static_cast<__int128>(grade.played.points) * grade.best.draws <
                  static_cast<__int128>(grade.best.points) * grade.played.draws;
  // The subtraction is done in floating point, so it is left out for equal holds. 3 points over 4
  // draws against 6 over 8 compares 3 * 8 with 6 * 4, which is no mistake, and the cost is exactly
  // 0 with no rounding residue to build up in the tally.
  grade.cost = grade.mistake ? ExpectedPoints(grade.best) - ExpectedPoints(grade.played) : 0.0;
  return grade;
}

std::string GradeLine(const std::array<Card, 5>& dealt, const HoldGrade& grade) {
  std::string text = "Best: hold";
  text += HeldText(dealt, grade.best.held);
  text += ' ';
  text += Fixed(ExpectedPoints(grade.best), 6);
  text += "  Yours: ";
  text += Fixed(ExpectedPoints(grade.played), 6);
  text += "  Cost: ";
  text += Fixed(grade.cost, 6);
  return text;
}

std::string TallyLine(const TrainerTally& played) {
  std::string text = "So far: ";
  text += std::to_string(played.hands);
  text += played.hands == 1 ? " hand, " : " hands, ";
  text += std::to_string(played.mistakes);
  text += played.mistakes == 1 ? " mistake, cost " : " mistakes, cost ";
  text += Fixed(played.cost, 3);
  return text;
}

TrainerTally& Tally() {
  return tally;
}

void ShowGrade(const TrainerPosition& position) {
  const HoldGrade grade = GradeHold(position);
  // Counted before the lines are written, so the tally shown already includes this hand. Calling
  // this twice for one position counts it twice.
  ++tally.hands;
  tally.mistakes += grade.mistake ? 1 : 0;
  tally.cost += grade.cost;

  TextSettingsType saved;
  GetTextSettings(saved);
  const uint8_t colour = GetColor();
  ClearAdvice();
  // At size 4 one unit of the small font is one pixel, which the 8-pixel line spacing relies on.
  SetTextStyle(SmallFont, HorizDir, 4);
  SetColor(White);
  OutTextXY(kTextX, kGradeY, GradeLine(position.dealt, grade));
  OutTextXY(kTextX, kTallyY, TallyLine(tally));
  SetColor(colour);
  SetTextStyle(saved.font, saved.direction, 1);
}
