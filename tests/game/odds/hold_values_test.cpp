/*
 * The values that ValueHolds counts for the 32 ways to hold five cards are compared with those
 * found by drawing the cards, on random situations and on a deck with repeated cards. Small fixed
 * hands then pin down the order made by BestFirst and BetterHold, and the picks of ScoringHold and
 * NothingHold. A hold is a five-bit mask, bit 0 for the first dealt card, and it indexes both the
 * result of ValueHolds and the points given to the two pickers. Sorting breaks that link, so a
 * sorted entry is identified by its held field.
 */
#include "game/odds/hold_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/engine/hand_evaluation.h"
#include "game/odds/card_text.h"
#include "tests/game/odds/odds_support.h"

namespace {

TEST(HoldValues, EveryHoldAgreesWithDrawingEveryCard) {
  // The fixed seed gives the same situations on each run, so a hand named in a failure can be met
  // again.
  TestRandom random{2026};
  const int hands = kSanitized ? 12 : 200;
  for (int h = 0; h < hands; ++h) {
    // Both values cycle with h, so they move together: limits 0 and 3 come with no joker, 1 and 4
    // with one, 2 and 5 with two.
    const int jokers = h % 3;
    const int maxDiscards = h % 6;
    // A quarter from a fresh deck, the rest after up to 41 cards gone.
    const int seen = h % 4 == 0 ? 0 : static_cast<int>(random.Below(42));
    const Situation s = RandomSituation(random, jokers, seen, maxDiscards);
    SCOPED_TRACE(::testing::Message()
                 << "hand " << h << ": " << CardsText({s.dealt.begin(), s.dealt.end()}) << " seen "
                 << CardsText(s.seen) << " limit " << maxDiscards);
    const auto holds = ValueHolds(s.dealt, s.remaining, s.maxDiscards);
    for (unsigned held = 0; held < kHoldCount; ++held) {
      const HoldValue& v = holds[held];
      ASSERT_EQ(v.held, held);
      const HoldValue expected =
          DrawnHoldValue(s.dealt, static_cast<uint8_t>(held), s.remaining, maxDiscards);
      ASSERT_EQ(v.finals, expected.finals) << "hold " << held;
      ASSERT_EQ(v.draws, expected.draws);
      ASSERT_EQ(v.points, expected.points);
      ASSERT_EQ(v.discards, expected.discards);
      ASSERT_EQ(v.allowed, expected.allowed);
    }
  }
}

// The card chooser can leave a deck with a card twice and more jokers; the counting must follow
// the deck it is given.
TEST(HoldValues, DecksWithRepeatedCardsAgreeWithDrawingEveryCard) {
  const std::array<Card, 5> dealt = Hand("* 9d 9d Kd *");
  // Twelve cards keep the full drawing small: at most 792 ways, when all five are replaced.
  const std::vector<Card> remaining = *ParseCards("* 9d 9d Ad Qd Jd Td 2c 2h 5s 5s 9h");
  const auto holds = ValueHolds(dealt, remaining, 5);
  for (unsigned held = 0; held < kHoldCount; ++held) {
    ASSERT_EQ(holds[held].finals, DrawEveryCard(dealt, static_cast<uint8_t>(held), remaining))
        << "hold " << held;
  }
}

TEST(HoldValues, BestFirstPutsRefusedHoldsLastAndBreaksTiesByDiscards) {
  const std::array<Card, 5> dealt = Hand("Kh Kd 7c 4s 2h");
  std::vector<Card> remaining = FullDeck();
  for (Card card : dealt) remaining.erase(std::find(remaining.begin(), remaining.end(), card));
  const auto sorted = BestFirst(ValueHolds(dealt, remaining, 3));
  int allowed = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i].allowed) ++allowed;
    if (i == 0) continue;
    ASSERT_TRUE(sorted[i - 1].allowed || !sorted[i].allowed) << i;
    // Neighbours are compared only within the allowed or the refused group. The test asks that the
    // later one is not better, so equal holds may stand in either order.
    if (sorted[i - 1].allowed == sorted[i].allowed) {
      EXPECT_FALSE(BetterHold(sorted[i], sorted[i - 1])) << i;
    }
  }
  // Of 32 holds, limit 3 refuses the empty one and the five single cards: 32 - 1 - 5 = 26.
  EXPECT_EQ(allowed, 26);              // holds of two cards or more
  EXPECT_EQ(sorted[0].held, 0b00011);  // the kings
  // Equal points: the hold that draws fewer cards comes first.
  const HoldValue a = ValueHolds(dealt, remaining, 5)[0b00111];
  HoldValue b = a;
  b.discards = a.discards + 1;
  EXPECT_TRUE(BetterHold(a, b));
  EXPECT_FALSE(BetterHold(b, a));
  // The order is strict, as std::sort requires of a comparator: no hold is better than itself.
  EXPECT_FALSE(BetterHold(a, a));
}

// held is the expected hold as CardsText writes it, in dealt order, with "-" for no card.
struct ScoringCase {
  const char* dealt;
  int maxDiscards;
  const char* held;
};

TEST(HoldValues, ScoringHoldKeepsWhatScores) {
  const ScoringCase cases[] = {
      {"Kh Kd 7c 4s 2h", 5, "Kh Kd"},
      {"Kh 7c Kd 7s 2h", 5, "Kh 7c Kd 7s"},
      {"9c 9d 2h 9h 9s", 5, "9c 9d 9h 9s"},
      {"* 7c 9d Js 3h", 5, "* Js"},
      {"* * 4c 9d Kh", 5, "* * Kh"},
      {"* 7c 7d 3h 2s", 5, "* 7c 7d"},
      {"5h 6h 7h 8h 9h", 5, "5h 6h 7h 8h 9h"},
      {"2c 7c 9c Jc Ac", 5, "2c 7c 9c Jc Ac"},
      {"Ah Kd 9c 5s 2h", 5, "-"},
      {"Ah Kd 9c 5s 2h", 2, "Ah Kd 9c"},
      {"Kh Kd 7c 4s 2h", 2, "Kh Kd 7c"},
      {"* * 4c 9d Kh", 0, "* * 4c 9d Kh"},
  };
  for (const ScoringCase& c : cases) {
    SCOPED_TRACE(std::string(c.dealt) + " limit " + std::to_string(c.maxDiscards));
    const std::array<Card, 5> dealt = Hand(c.dealt);
    // All points are equal, so they favour no hold and the cards alone decide.
    std::array<int64_t, kHoldCount> points{};
    const uint8_t held = ScoringHold(dealt, points, c.maxDiscards);
    std::vector<Card> kept;
    for (int s = 0; s < 5; ++s) {
      if (held & (1u << s)) kept.push_back(dealt[s]);
    }
    EXPECT_EQ(CardsText(kept), c.held);
  }
}

TEST(HoldValues, TopUpAmongEqualRanksTakesTheBetterHold) {
  // Limit 3 keeps two cards: the ace, then one of the two queens, which the points decide.
  const std::array<Card, 5> dealt = Hand("Qh 2c Qs 5d Ah");
  std::array<int64_t, kHoldCount> points{};
  // Bits 0 and 4 are the first and last dealt cards.
  points[0b10001] = 7;  // Qh Ah
  points[0b10100] = 9;  // Qs Ah
  EXPECT_EQ(NothingHold(dealt, points, 3), 0b10100);
  points[0b10001] = 11;
  EXPECT_EQ(NothingHold(dealt, points, 3), 0b10001);
  // With five discards allowed no card has to stay, so the empty hold is returned whatever the
  // points say.
  EXPECT_EQ(NothingHold(dealt, points, 5), 0);
}

}  // namespace
