/*
 * Fills the deck and the reference cards from one rank table and shuffles with a generator whose
 * state is private here. SeedRandom sets that state, RandomUpTo turns its output into positions,
 * and ShufflePasses exchanges cards by them, so the same seed, starting order and n give the same
 * deck.
 */
#include "game/engine/deck_order.h"

#include <array>

#include "game/engine/game_state.h"

namespace {

// Entry 0 is a filler, so index 1 is the two and index 13 the ace.
constexpr std::array<uint8_t, 14> kRankCodes = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 'J', 'Q', 'K', 'A'};

// PCG32 (XSH-RR): every 32-bit seed, zero included, starts a full-period stream.
constexpr uint64_t kMultiplier = 6364136223846793005u;
// The increment has to be odd for the generator to keep its full period.
constexpr uint64_t kIncrement = 1442695040888963407u;
uint64_t randomState = 0;

uint32_t NextRandom() {
  const uint64_t old = randomState;
  randomState = old * kMultiplier + kIncrement;
  const auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<uint32_t>(old >> 59);
  // The mask turns a left shift of 32 into 0 when rotation is 0; shifting a 32-bit value by 32 is
  // undefined.
  return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

}  // namespace

void BuildStartingDeck() {
  auto& deck = gameState.deck;
  for (uint8_t suit = 1; suit <= 4; ++suit) {
    // Each suit takes 13 positions: hearts, suit 2, run from 14 to 26.
    for (int r = 1; r <= 13; ++r) deck[(suit - 1) * 13 + r] = Card{suit, kRankCodes[r]};
  }
  deck[53] = JokerCard;
  deck[54] = JokerCard;
}

void FillReferenceCards() {
  for (int r = 1; r <= 13; ++r) {
    for (uint8_t suit = 1; suit <= 4; ++suit)
      gameState.referenceCards[r][suit] = Card{suit, kRankCodes[r]};
  }
}

uint32_t TimeSeed(uint16_t hour, uint16_t minute, uint16_t second, uint16_t hundredths) {
  return (uint32_t{hour & 0xFFu} << 24) | (uint32_t{minute & 0xFFu} << 16) |
         (uint32_t{second & 0xFFu} << 8) | uint32_t{hundredths & 0xFFu};
}

void SeedRandom(uint32_t seed) {
  randomState = 0;
  NextRandom();
  randomState += seed;
  NextRandom();
}

int16_t RandomUpTo(int16_t n) {
  // Multiply-and-shift with rejection of the short first band (Lemire): exactly uniform.
  const auto range = static_cast<uint32_t>(n);
  uint64_t product = uint64_t{NextRandom()} * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    // This is 2^32 modulo range. For range 54 it is 22, so a product whose low half is below 22 is
    // drawn again.
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = uint64_t{NextRandom()} * range;
      low = static_cast<uint32_t>(product);
    }
  }
  // The high half is 0..n-1; adding 1 gives a deck position, past the unused element 0.
  return static_cast<int16_t>((product >> 32) + 1);
}

void ShufflePasses(int16_t n) {
  // A partner beyond the deck would exchange with memory that is not a card.
  if (n < 1) n = 1;
  if (n > kDeckSize) n = kDeckSize;
  auto& deck = gameState.deck;
  for (int pass = 0; pass < 100; ++pass) {
    for (int j = 1; j <= kDeckSize; ++j) {
      const int16_t k = RandomUpTo(n);
      const Card t = deck[j];
      deck[j] = deck[k];
      deck[k] = t;
    }
  }
}
