// The advisor of /ADVISE on the headless table: after a deal it names the best hold over the cards
// the deck still holds, as drawing every one of them finds it, and writes it in the teal strip.
#include "game/screens/advice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/cards/card_images.h"
#include "game/engine/deck.h"
#include "game/engine/game_state.h"
#include "game/odds/hold_values.h"
#include "game/platform/graphics.h"
#include "game/screens/table_pictures.h"
#include "game/screens/table_play.h"
#include "game/toolkit/table_layout.h"
#include "tests/game/engine/headless_world.h"
#include "tests/game/odds/odds_support.h"

namespace {

class Advice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_world::RestartHeadless("");
    int16_t driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    InitCardImages();
    InitTablePictures();
    StoreTableLayout();
  }
  void SetUp() override {
    gameState = GameState{};
    InitTable();
  }
};

// The best hold by drawing every card still in the deck, in the advice's words.
std::string BruteForceAdvice() {
  std::array<Card, 5> dealt{};
  for (int slot = 1; slot <= 5; ++slot) dealt[slot - 1] = gameState.deck[gameState.hand[slot]];
  const std::vector<Card> remaining(gameState.deck.begin() + gameState.deckPos + 1,
                                    gameState.deck.end());
  HoldValue best;
  bool found = false;
  for (unsigned held = 0; held < kHoldCount; ++held) {
    const HoldValue v =
        DrawnHoldValue(dealt, static_cast<uint8_t>(held), remaining, gameState.maxDiscards);
    if (!v.allowed) continue;
    if (!found || BetterHold(v, best)) best = v;
    found = true;
  }
  if (!found) best.allowed = false;
  return AdviceLine(dealt, best);
}

TEST_F(Advice, NamesTheBestHoldOverTheCardsLeftAfterEarlierHands) {
  gameState.adviseMode = true;
  for (int16_t limit : {5, 2, 0, -1}) {
    SCOPED_TRACE(limit);
    gameState.maxDiscards = limit;
    // Hands played down the deck, each drawing what the limit lets it, until one is dealt from a
    // deck with cards gone.
    for (int hand = 0; hand < 4; ++hand) {
      Deal();
      ASSERT_EQ(AdviceText(), BruteForceAdvice()) << "hand " << hand;
      for (int16_t slot = 1; slot <= 5 - std::max<int16_t>(0, limit); ++slot) ToggleHold(slot);
      if (limit >= 0) DrawCards();
      if (limit < 0) gameState.phase = GamePhase::AwaitingDeal;
    }
  }
}

TEST_F(Advice, IsWrittenInTheTealStripAndNowhereElse) {
  const GameState start = gameState;
  gameState.adviseMode = true;
  Deal();
  const std::vector<uint8_t> advised(ScreenPixels(), ScreenPixels() + 640 * 480);
  EXPECT_NE(AdviceText().find("Advice: hold"), std::string::npos);
  // The same deal from the same deck without the switch.
  gameState = start;
  Deal();
  const std::vector<uint8_t> plain(ScreenPixels(), ScreenPixels() + 640 * 480);
  int lit = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const size_t at = static_cast<size_t>(y) * 640 + x;
      if (x >= 71 && x <= 569 && y >= 339 && y <= 354) {
        ASSERT_TRUE(advised[at] == 3 || advised[at] == 15) << x << ' ' << y;  // teal and white
        lit += advised[at] == 15;
        continue;
      }
      ASSERT_EQ(plain[at], advised[at]) << x << ' ' << y;
    }
  }
  EXPECT_GT(lit, 100);
}

// The trainer grades the hold played after its draw, against the best over the deck as it stood
// before the draw, and writes only in the strip.
TEST_F(Advice, TrainerGradesTheHoldPlayedInTheStripAlone) {
  const GameState start = gameState;
  gameState.trainMode = true;
  Tally() = TrainerTally{};
  Deal();
  ToggleHold(1);
  const TrainerPosition position = CapturePosition();
  // Every draw of the cards left, for the best hold and for holding the first card alone.
  HoldValue best;
  for (unsigned held = 0; held < kHoldCount; ++held) {
    const HoldValue v = DrawnHoldValue(position.dealt, static_cast<uint8_t>(held),
                                       position.remaining, gameState.maxDiscards);
    if (held == 0 || BetterHold(v, best)) best = v;
  }
  const HoldValue played = DrawnHoldValue(position.dealt, 1, position.remaining, 5);
  ASSERT_NE(best.held, 1) << "the first card alone must be a worse hold here";
  DrawCards();
  const std::vector<uint8_t> trained(ScreenPixels(), ScreenPixels() + 640 * 480);
  const HoldGrade grade = GradeHold(position);
  EXPECT_EQ(grade.best.held, best.held);
  EXPECT_EQ(grade.best.points, best.points);
  EXPECT_EQ(grade.played.points, played.points);
  EXPECT_TRUE(grade.mistake);
  EXPECT_DOUBLE_EQ(grade.cost, ExpectedPoints(best) - ExpectedPoints(played));
  EXPECT_EQ(Tally().hands, 1);
  EXPECT_EQ(Tally().mistakes, 1);
  EXPECT_DOUBLE_EQ(Tally().cost, grade.cost);
  EXPECT_EQ(TallyLine({.hands = 12, .mistakes = 3, .cost = 4.2104}),
            "So far: 12 hands, 3 mistakes, cost 4.210");
  // The best hold itself is no mistake and costs nothing.
  TrainerPosition right = position;
  right.held = best.held;
  EXPECT_FALSE(GradeHold(right).mistake);
  EXPECT_EQ(GradeHold(right).cost, 0.0);

  // The same hand without the switch differs in the strip alone.
  gameState = start;
  Deal();
  ToggleHold(1);
  DrawCards();
  const std::vector<uint8_t> plain(ScreenPixels(), ScreenPixels() + 640 * 480);
  int lit = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const size_t at = static_cast<size_t>(y) * 640 + x;
      if (x >= 71 && x <= 569 && y >= 339 && y <= 354) {
        lit += trained[at] == 15;
        continue;
      }
      ASSERT_EQ(plain[at], trained[at]) << x << ' ' << y;
    }
  }
  EXPECT_GT(lit, 200);
}

}  // namespace
