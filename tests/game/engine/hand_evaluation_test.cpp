/*
 * Compares the fast hand scoring with a slower reference evaluation, with known counts and with
 * brute force. BestJokerPoints, EvaluateHand and the reference functions read the hand from the
 * global gameState, where hand holds deck positions and the joker fields tell which of them are
 * wild. BestCardsPoints is given the five cards directly. The tests therefore first place cards
 * and joker fields, then score the same state both ways. Points run from -5 for a losing hand to
 * 500 for a royal flush.
 */
#include "game/engine/hand_evaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/engine/deck_order.h"
#include "game/engine/game_state.h"
#include "tests/support/reference_evaluation.h"

namespace {

// "AH" ace of hearts, "10S" ten of spades, "JK" a joker; suits D H C S.
Card ParseCard(std::string_view text) {
  if (text == "JK") return JokerCard;
  const char suitLetter = text.back();
  const std::string_view rank = text.substr(0, text.size() - 1);
  // Any letter other than D, H or C counts as spades, so a typing error in an example is not
  // reported here.
  const uint8_t suit = suitLetter == 'D' ? 1 : suitLetter == 'H' ? 2 : suitLetter == 'C' ? 3 : 4;
  if (rank == "J" || rank == "Q" || rank == "K" || rank == "A") return Card{suit, uint8_t(rank[0])};
  return Card{suit, static_cast<uint8_t>(std::stoi(std::string(rank)))};
}

std::array<Card, 5> ParseHand(std::string_view text) {
  std::array<Card, 5> cards{};
  size_t start = 0;
  for (Card& card : cards) {
    // After the last card find returns npos; substr cuts the oversized length to the end of the
    // text. The text must name five cards: with fewer, start would wrap to 0 and the reading would
    // begin again.
    const size_t end = text.find(' ', start);
    card = ParseCard(text.substr(start, end - start));
    start = end + 1;
  }
  return cards;
}

// Puts the cards at deck positions 1..5 as the dealt hand, jokers tracked in slot order.
void DealHand(const std::array<Card, 5>& cards) {
  // Cleared first, since the joker fields would otherwise survive from the previous hand.
  gameState.firstJokerDealt = gameState.secondJokerDealt = false;
  gameState.firstJokerPos = gameState.secondJokerPos = 0;
  for (int16_t slot = 1; slot <= 5; ++slot) {
    gameState.deck[slot] = cards[slot - 1];
    // The hand stores deck positions, not cards; slot and position are the same number here only
    // because the cards were put at 1 to 5.
    gameState.hand[slot] = slot;
    if (!(cards[slot - 1] == JokerCard)) continue;
    // There is room for two jokers. A third would overwrite the second's position, so hands with
    // more go straight to BestCardsPoints.
    if (gameState.firstJokerDealt) {
      gameState.secondJokerDealt = true;
      gameState.secondJokerPos = slot;
    } else {
      gameState.firstJokerDealt = true;
      gameState.firstJokerPos = slot;
    }
  }
}

int16_t ReferencePoints() {
  // The tally is reset before each reference evaluation, so that nothing from an earlier hand is
  // carried into this one.
  ResetTally();
  return gameState.firstJokerDealt ? ReferenceBestJokerPoints() : ReferenceEvaluateHand();
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro and Clang through __has_feature. That test sits
// in a nested #if because a compiler lacking __has_feature could not parse it on the same line.
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

class HandEvaluation : public ::testing::Test {
 protected:
  void SetUp() override {
    gameState = GameState{};
    FillReferenceCards();
  }
};

struct Example {
  const char* cards;
  int16_t points;
};

TEST_F(HandEvaluation, ExamplesScoreAlikeInReferenceAndFastEvaluation) {
  // In "KH QH JK JH 10H" the joker stands for the ace of hearts and makes 500. "KH AC 2D 3S 4H"
  // stays at -5, because a straight may not run past the ace.
  const Example examples[] = {
      {"AH 2C 3D 4S 5H", 25},  {"10H JC QD KS AH", 25},  {"KH AC 2D 3S 4H", -5},
      {"AC 2C 3C 4C 5C", 200}, {"10S JS QS KS AS", 500}, {"AH AC 2D 3S 4H", 5},
      {"KD KC 7H 7S 2D", 10},  {"KD KC KH 7S 7D", 75},   {"9D 9C 9H 9S 2D", 100},
      {"2H 7H 9H JH KH", 50},  {"5S 5D 5H KC 2D", 15},   {"2D 4H 6C 8S 10D", -5},
      {"JK AS AH AD AC", 150}, {"KH QH JK JH 10H", 500}, {"9C 8C 7C JK 6C", 200},
      {"JK 2D 7H 9C KS", 5},   {"KD KC JK 7H 7S", 75},   {"JK 3D 4D 5D 6H", 25},
      {"JK 2S 3S 4S KD", 5},   {"JK 2H 5H 9H KH", 50},   {"JK 8D 8C 3H 2S", 15},
      {"JK JK AS KS QS", 500}, {"AD JK AC AH JK", 150},  {"JK 2C JK 3C 4C", 200},
      {"JK 7D JK 7S 2H", 100}, {"JK JK 2D 7H KS", 15},   {"JK JK 3D 4H 5C", 25},
      {"JK JK 2H 9H KH", 50},  {"JK AS JK 2S 9C", 15},
  };
  for (const Example& example : examples) {
    SCOPED_TRACE(example.cards);
    const auto cards = ParseHand(example.cards);
    DealHand(cards);
    EXPECT_EQ(ReferencePoints(), example.points);
    // The reference evaluation must leave the deck as it found it; the fast one is about to score
    // the same cards.
    for (int16_t slot = 1; slot <= 5; ++slot) EXPECT_EQ(gameState.deck[slot], cards[slot - 1]);
    EXPECT_EQ(gameState.firstJokerDealt ? BestJokerPoints() : EvaluateHand(), example.points);
    EXPECT_EQ(BestCardsPoints(cards), example.points);
  }
}

// Natural hands of the 52 cards by category: the standard counts, which also shows that the ace
// plays low only in A-2-3-4-5 and that no straight wraps around.
TEST_F(HandEvaluation, EveryHandOfFiftyTwoCardsFallsIntoTheStandardCounts) {
  BuildStartingDeck();
  // Points from -5 to 500 are shifted by 5 to serve as indexes 0 to 505.
  std::vector<int64_t> count(501 + 5);
  // A reference, so the loop counters below are themselves the dealt positions that the evaluation
  // reads.
  auto& hand = gameState.hand;
  // Each position starts above the one before it, so every set of five is visited once, and the
  // upper limits leave room for the later cards.
  for (hand[1] = 1; hand[1] <= 48; ++hand[1])
    for (hand[2] = hand[1] + 1; hand[2] <= 49; ++hand[2])
      for (hand[3] = hand[2] + 1; hand[3] <= 50; ++hand[3])
        for (hand[4] = hand[3] + 1; hand[4] <= 51; ++hand[4])
          for (hand[5] = hand[4] + 1; hand[5] <= 52; ++hand[5]) {
            ResetTally();
            ++count[ReferenceEvaluateHand() + 5];
          }
  EXPECT_EQ(count[500 + 5], 4);
  // Four suits times the nine straights that are not royal.
  EXPECT_EQ(count[200 + 5], 36);
  // Without jokers only four cards share a rank.
  EXPECT_EQ(count[150 + 5], 0);
  EXPECT_EQ(count[100 + 5], 624);
  EXPECT_EQ(count[75 + 5], 3744);
  EXPECT_EQ(count[50 + 5], 5108);
  // Ten possible straights times 4^5 suit choices is 10240, less the 40 that are also flushes.
  EXPECT_EQ(count[25 + 5], 10200);
  EXPECT_EQ(count[15 + 5], 54912);
  EXPECT_EQ(count[10 + 5], 123552);
  EXPECT_EQ(count[5 + 5], 1098240);
  EXPECT_EQ(count[0], 1302540);
}

// Every hand of the full deck, jokers where the deal puts them: the fast search must agree with
// the card-by-card search. A sanitizer build checks every seventh hand.
TEST_F(HandEvaluation, FastAndReferenceAgreeOnEveryHandOfTheDeck) {
  BuildStartingDeck();
  const auto startingDeck = gameState.deck;
  const int stride = Sanitized ? 7 : 1;
  int64_t hands = 0, compared = 0, mismatches = 0;
  std::array<int16_t, 5> pos{};
  for (pos[0] = 1; pos[0] <= 50; ++pos[0])
    for (pos[1] = pos[0] + 1; pos[1] <= 51; ++pos[1])
      for (pos[2] = pos[1] + 1; pos[2] <= 52; ++pos[2])
        for (pos[3] = pos[2] + 1; pos[3] <= 53; ++pos[3])
          for (pos[4] = pos[3] + 1; pos[4] <= 54; ++pos[4]) {
            // The counter advances for skipped hands too, so the total checked at the end is the
            // same for either stride.
            if (hands++ % stride != 0) continue;
            ++compared;
            gameState.firstJokerDealt = gameState.secondJokerDealt = false;
            gameState.firstJokerPos = gameState.secondJokerPos = 0;
            for (int16_t slot = 1; slot <= 5; ++slot) {
              const int16_t p = pos[slot - 1];
              gameState.hand[slot] = p;
              // BuildStartingDeck puts the jokers at positions 53 and 54; everything below is a
              // natural card.
              if (p < 53) continue;
              if (gameState.firstJokerDealt) {
                gameState.secondJokerDealt = true;
                // The joker fields take the deck position, not the slot number.
                gameState.secondJokerPos = p;
              } else {
                gameState.firstJokerDealt = true;
                gameState.firstJokerPos = p;
              }
            }
            // Called for hands without jokers as well, so it has to score natural hands just as
            // EvaluateHand does.
            const int16_t fast = BestJokerPoints();
            const int16_t reference = ReferencePoints();
            // Only real differences raise the count, and only the first ten are printed, so a
            // broken search can't flood the output with millions of lines.
            if (fast != reference && ++mismatches <= 10) {
              ADD_FAILURE() << "positions " << pos[0] << ' ' << pos[1] << ' ' << pos[2] << ' '
                            << pos[3] << ' ' << pos[4] << ": fast " << fast << ", reference "
                            << reference;
            }
          }
  EXPECT_EQ(hands, 3162510);
  EXPECT_EQ(mismatches, 0) << "of " << compared << " hands";
  EXPECT_EQ(gameState.deck, startingDeck);
}

// The card chooser can put the same card in the deck many times; the two searches must still agree.
TEST_F(HandEvaluation, FastAndReferenceAgreeOnHandsWithRepeatedCards) {
  // A fixed start value gives the same hands on every run, so a failing round can be repeated.
  uint32_t state = 12345;
  auto next = [&state](uint32_t n) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after very few steps, so the lowest eight are
    // dropped before the remainder is taken.
    return (state >> 8) % n;
  };
  for (int round = 0; round < (Sanitized ? 4000 : 20000); ++round) {
    std::array<Card, 5> cards{};
    // Few distinct cards, so that repeats, five of a kind and repeated flushes come up.
    const uint32_t pool = 2 + next(8);
    const uint32_t jokers = next(3);
    const uint32_t base = next(52);
    for (Card& card : cards) {
      const uint32_t index = (base + next(pool)) % 52;
      // Consecutive indexes go through the four suits of one rank, so a small pool yields many
      // equal ranks; index 51 maps to referenceCards[13][4].
      card = gameState.referenceCards[1 + index / 4][1 + index % 4];
    }
    // The same slot may be drawn twice, so jokers is an upper limit of 0 to 2, which DealHand can
    // track.
    for (uint32_t j = 0; j < jokers; ++j) cards[next(5)] = JokerCard;
    DealHand(cards);
    SCOPED_TRACE(::testing::Message() << "round " << round);
    ASSERT_EQ(BestJokerPoints(), ReferencePoints());
  }
}

// Best over every set of different substitutes for cards[filled..4], by brute force.
int16_t BruteForceBest(std::array<Card, 5> cards, int filled, int first = 0) {
  if (filled == 5) return BestCardsPoints(cards);
  int16_t best = -5;
  // Substitutes are chosen in rising order, so each set is tried once, and the limit leaves enough
  // cards for the open places: with two filled, i ends at 49. A substitute may equal a natural
  // card, which is how five of a kind becomes possible.
  for (int i = first; i <= 52 - (5 - filled); ++i) {
    cards[filled] = gameState.referenceCards[1 + i / 4][1 + i % 4];
    const int16_t p = BruteForceBest(cards, filled + 1, i + 1);
    if (p > best) best = p;
  }
  return best;
}

TEST_F(HandEvaluation, ThreeOrMoreJokersMakeTheBestHandOfDifferentCards) {
  const int stride = Sanitized ? 17 : 1;
  int pairIndex = 0;
  for (int a = 0; a < 52; ++a) {
    const Card first = gameState.referenceCards[1 + a / 4][1 + a % 4];
    // Each of these hands costs 270725 substitute sets, so only every third card is tried, or
    // every thirteenth under the sanitizer.
    if (a % (Sanitized ? 13 : 3) == 0) {
      ASSERT_EQ(BestCardsPoints({first, JokerCard, JokerCard, JokerCard, JokerCard}),
                BruteForceBest({first}, 1))
          << "four jokers with card " << a;
    }
    for (int b = a + 1; b < 52; ++b) {
      if (pairIndex++ % stride != 0) continue;
      const Card second = gameState.referenceCards[1 + b / 4][1 + b % 4];
      // The jokers lie between the natural cards here, while the brute force has the natural ones
      // in front, so the score must not depend on card order.
      ASSERT_EQ(BestCardsPoints({JokerCard, first, JokerCard, second, JokerCard}),
                BruteForceBest({first, second}, 2))
          << "three jokers with cards " << a << ' ' << b;
    }
  }
  EXPECT_EQ(BestCardsPoints({JokerCard, JokerCard, JokerCard, JokerCard, JokerCard}), 500);
}

}  // namespace
