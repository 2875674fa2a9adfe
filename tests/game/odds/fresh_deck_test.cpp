#include "game/odds/fresh_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "game/engine/hand_evaluation.h"
#include "tests/game/odds/odds_support.h"

namespace {

const FreshDeckCounts& Counts() {
  static const auto counts = CountFreshDeck(4);
  return *counts;
}

// The first deal of a fresh deck: the counts must value every hold as the hold-by-hold counting
// does with the other 49 cards to draw from.
TEST(FreshDeck, EveryHoldAgreesWithCountingTheHold) {
  TestRandom random{54};
  for (int h = 0; h < (kSanitized ? 20 : 300); ++h) {
    std::vector<Card> deck = FullDeck();
    for (size_t i = deck.size(); i > 1; --i) {
      std::swap(deck[i - 1], deck[random.Below(static_cast<uint32_t>(i))]);
    }
    const std::array<Card, 5> dealt = {deck[0], deck[1], deck[2], deck[3], deck[4]};
    const std::vector<Card> remaining(deck.begin() + 5, deck.end());
    const auto holds = ValueHolds(dealt, remaining, 5);
    const auto points = FreshHoldPoints(Counts(), dealt);
    for (unsigned held = 0; held < kHoldCount; ++held) {
      ASSERT_EQ(points[held], holds[held].points) << "deal " << h << " hold " << held;
      ASSERT_EQ(FreshDraws(5 - std::popcount(held)), holds[held].draws);
    }
    const unsigned some = random.Below(kHoldCount);
    ASSERT_EQ(FreshHoldFinals(Counts(), dealt, static_cast<uint8_t>(some)), holds[some].finals);
    // The best fresh hold is as good as the first of the listed holds.
    for (int limit : {5, 2}) {
      const auto listed = ValueHolds(dealt, remaining, limit);
      const HoldValue& chosen = listed[BestFreshHold(Counts(), dealt, limit)];
      ASSERT_TRUE(chosen.allowed);
      ASSERT_FALSE(BetterHold(BestFirst(listed)[0], chosen)) << "deal " << h << " limit " << limit;
    }
  }
}

// What the game returns, checked against plain averages: holding all five scores the dealt hand,
// and holding nothing draws five cards that are, over all deals, just as random.
TEST(FreshDeck, GameReturnMatchesPlainAveragesAndOrdersThePlayers) {
  int64_t total = 0;
  CategoryCounts counts{};
  std::vector<Card> deck = FullDeck();
  std::array<Card, 5> cards{};
  for (int a = 0; a < 54; ++a)
    for (int b = a + 1; b < 54; ++b)
      for (int c = b + 1; c < 54; ++c)
        for (int d = c + 1; d < 54; ++d)
          for (int e = d + 1; e < 54; ++e) {
            cards = {deck[a], deck[b], deck[c], deck[d], deck[e]};
            const int16_t p = BestCardsPoints(cards);
            total += p;
            ++counts[CategoryIndex(p)];
          }
  const double average = static_cast<double>(total) / 3162510.0;

  const GameReturn none = FreshGameReturn(Counts(), 0, 4);
  const GameReturn all = FreshGameReturn(Counts(), 5, 4);
  const GameReturn three = FreshGameReturn(Counts(), 3, 4);
  EXPECT_EQ(all.deals, 3162510);
  EXPECT_EQ(none.dealClasses, all.dealClasses);
  for (const StrategyReturn& r : {none.perfect, none.holdScoring, none.holdNothing}) {
    EXPECT_NEAR(r.expected, average, 1e-9);
    for (int i = 0; i < kCategoryCount; ++i)
      EXPECT_NEAR(r.frequency[i], counts[i] / 3162510.0, 1e-12);
  }
  EXPECT_NEAR(all.holdNothing.expected, average, 1e-9);
  for (int i = 0; i < kCategoryCount; ++i) {
    EXPECT_NEAR(all.holdNothing.frequency[i], counts[i] / 3162510.0, 1e-12);
  }
  for (const GameReturn* g : {&none, &three, &all}) {
    double sum = 0;
    for (double f : g->perfect.frequency) sum += f;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_GE(g->perfect.expected, g->holdScoring.expected);
    EXPECT_GE(g->perfect.expected, g->holdNothing.expected);
  }
  EXPECT_GT(all.perfect.expected, three.perfect.expected);
  EXPECT_GT(three.perfect.expected, none.perfect.expected);
  EXPECT_GT(all.holdScoring.expected, all.holdNothing.expected);
}

// One thread or several: the same sums, to the last bit.
TEST(FreshDeck, ThreadsDoNotChangeTheReturn) {
  const GameReturn one = FreshGameReturn(Counts(), 4, 1);
  const GameReturn many = FreshGameReturn(Counts(), 4, 3);
  EXPECT_EQ(one.perfect.expected, many.perfect.expected);
  EXPECT_EQ(one.perfect.frequency, many.perfect.frequency);
  EXPECT_EQ(one.holdScoring.expected, many.holdScoring.expected);
}

}  // namespace
