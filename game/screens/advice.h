// The advisor of /ADVISE: after a deal, the best hold and what it is worth, counted over the cards
// still in the deck, in the teal strip below the button row, where nothing else is drawn. The
// trainer of /TRAIN writes in the same strip, after the draw: the grade of the hold played.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/engine/game_state.h"
#include "game/layer.h"
#include "game/odds/hold_values.h"

ZORVADEK_LAYER(SCREENS);

// The advice for the dealt cards, the replacements drawn from deck positions deckPos + 1 to 54 and
// the limit of maxDiscards: "Advice: hold 1 3 (As Ad)  12.345678 points".
std::string AdviceText();
// The line for a hold of the dealt cards, as AdviceText writes the best one; a hold the discard
// limit does not allow says that no draw is allowed.
std::string AdviceLine(const std::array<Card, 5>& dealt, const HoldValue& hold);
// Paints the strip over, empty.
void ClearAdvice();
void ShowAdvice();

// What a hold is graded on, taken before the draw changes it: the cards as dealt, the cards the
// deck still held, the limit and the slots held (bit s: slot s + 1).
struct TrainerPosition {
  std::array<Card, 5> dealt{};
  std::vector<Card> remaining;
  int maxDiscards = 5;
  uint8_t held = 0;
};
TrainerPosition CapturePosition();

struct HoldGrade {
  HoldValue best;
  HoldValue played;
  bool mistake = false;  // worth less than the best, compared exactly: equal holds are no mistake
  double cost = 0;       // the best's expected points less the played hold's
};
HoldGrade GradeHold(const TrainerPosition& position);

struct TrainerTally {
  int hands = 0;
  int mistakes = 0;
  double cost = 0;
};

// "Best: hold 3 4 (6c 6h) 10.245332  Yours: 8.602041  Cost: 1.643291"
std::string GradeLine(const std::array<Card, 5>& dealt, const HoldGrade& grade);
// "So far: 12 hands, 3 mistakes, cost 4.210"
std::string TallyLine(const TrainerTally& tally);
// The hands graded since the program started.
TrainerTally& Tally();
// Grades the hold played from `position`, counts it in the tally and writes both lines.
void ShowGrade(const TrainerPosition& position);
