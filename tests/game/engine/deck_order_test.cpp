/*
 * Checks the building, shuffling and seeding of the deck through the global gameState, which is
 * reset before each test. Deck positions count from 1 to 54. Shuffles are judged by comparing the
 * sorted cards with those before, and repeatability by rebuilding the deck and seeding again. The
 * random source is tested separately for range, evenness and parity.
 */
#include "game/engine/deck_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/engine/game_state.h"

namespace {

class DeckOrder : public ::testing::Test {
 protected:
  void SetUp() override { gameState = GameState{}; }
};

std::vector<uint16_t> SortedCodes() {
  std::vector<uint16_t> codes;
  for (int pos = 1; pos <= 54; ++pos) {
    // Rank goes in the high byte and suit in the low one, so Card{1, 2} becomes 0x0201. Comparing
    // the sorted codes finds a lost or doubled card whatever the order.
    codes.push_back(
        static_cast<uint16_t>(gameState.deck[pos].suit | gameState.deck[pos].rank << 8));
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

TEST_F(DeckOrder, StartingDeckRunsBySuitFromTwoToAceWithJokersLast) {
  BuildStartingDeck();
  EXPECT_EQ(gameState.deck[1], (Card{1, 2}));
  EXPECT_EQ(gameState.deck[9], (Card{1, 10}));
  EXPECT_EQ(gameState.deck[13], (Card{1, 'A'}));
  EXPECT_EQ(gameState.deck[14], (Card{2, 2}));
  // Position 38 is 2 * 13 + 12: the twelfth card of the third suit.
  EXPECT_EQ(gameState.deck[38], (Card{3, 'K'}));
  EXPECT_EQ(gameState.deck[52], (Card{4, 'A'}));
  EXPECT_EQ(gameState.deck[53], JokerCard);
  EXPECT_EQ(gameState.deck[54], JokerCard);

  FillReferenceCards();
  for (int r = 1; r <= 13; ++r) {
    for (int s = 1; s <= 4; ++s)
      EXPECT_EQ(gameState.referenceCards[r][s], gameState.deck[(s - 1) * 13 + r]);
  }
}

TEST_F(DeckOrder, ShuffleKeepsTheCardsAndRepeatsForTheSameSeed) {
  BuildStartingDeck();
  const auto before = SortedCodes();
  const auto starting = gameState.deck;
  SeedRandom(0);  // midnight
  ShufflePasses(54);
  EXPECT_EQ(SortedCodes(), before);
  EXPECT_NE(gameState.deck, starting);
  const auto first = gameState.deck;

  // A shuffle permutes whatever order it finds, so the same result needs the starting deck as well
  // as the same seed.
  BuildStartingDeck();
  SeedRandom(0);
  ShufflePasses(54);
  EXPECT_EQ(gameState.deck, first);

  BuildStartingDeck();
  SeedRandom(TimeSeed(0, 0, 0, 1));
  ShufflePasses(54);
  EXPECT_NE(gameState.deck, first);

  // A narrow partner range still exchanges every position and loses nothing.
  for (int16_t n : {1, 2, 53, 0, 200}) {
    // The deck is not rebuilt between rounds, and 0 and 200 lie outside its positions: even then
    // no card may vanish or double.
    ShufflePasses(n);
    EXPECT_EQ(SortedCodes(), before) << "n " << n;
  }
}

TEST_F(DeckOrder, TimeOfDayGivesOneByteEach) {
  // 12, 34, 56 and 78 are 0C, 22, 38 and 4E in hexadecimal, with the hour in the top byte.
  EXPECT_EQ(TimeSeed(12, 34, 56, 78), 0x0C22384Eu);
  EXPECT_EQ(TimeSeed(23, 59, 59, 99), 0x173B3B63u);
}

TEST_F(DeckOrder, RandomPartnersAreUniformOverTheRange) {
  for (int16_t n : {1, 3, 54}) {
    SeedRandom(TimeSeed(8, 15, 0, 0));
    // Draws start at 1, so element 0 stays unused.
    std::vector<int> hits(n + 1);
    const int draws = 2000 * n;
    for (int i = 0; i < draws; ++i) {
      const int16_t k = RandomUpTo(n);
      ASSERT_GE(k, 1);
      ASSERT_LE(k, n);
      ++hits[k];
    }
    // Chi-square over n - 1 degrees of freedom stays far below this bound for a sound generator.
    double chi = 0;
    // Each value is expected 2000 times. For n = 1 the sum is exactly 0; for n = 54 the bound is
    // 192.
    for (int k = 1; k <= n; ++k) chi += (hits[k] - 2000.0) * (hits[k] - 2000.0) / 2000.0;
    EXPECT_LT(chi, 3.0 * n + 30) << "n " << n;
    // Both halves of the range alternate freely: no parity pattern from draw to draw.
    int sameParity = 0;
    int16_t previous = RandomUpTo(n);
    for (int i = 0; i < 4000; ++i) {
      const int16_t k = RandomUpTo(n);
      sameParity += (k % 2) == (previous % 2);
      previous = k;
    }
    // Only 54 has as many even values as odd ones, making equal parity a one-in-two event; with n
    // = 1 it would happen on every draw.
    if (n == 54) {
      EXPECT_NEAR(sameParity, 2000, 200);
    }
  }
}

}  // namespace
