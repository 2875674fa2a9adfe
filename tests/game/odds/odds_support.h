// Shared by the odds tests: a repeatable generator and cards from text.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"
#include "game/odds/card_text.h"
#include "game/odds/hold_values.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer through a macro, Clang through __has_feature. That test sits
// in a nested #if because a preprocessor without __has_feature could not parse the call.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A linear congruential generator: the same starting state gives the same sequence on every
// platform, so a failing case can be run again.
struct TestRandom {
  uint64_t state;
  uint32_t Below(uint32_t n) {
    // The state wraps modulo 2^64. The result comes from the top 31 bits, as the low bits of such
    // a generator repeat after short periods. n must not be 0.
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<uint32_t>((state >> 33) % n);
  }
};

// The text must parse and give at least five cards: at() throws on fewer, and cards past the fifth
// are dropped.
inline std::array<Card, 5> Hand(std::string_view text) {
  const std::vector<Card> cards = *ParseCards(text);
  return {cards.at(0), cards.at(1), cards.at(2), cards.at(3), cards.at(4)};
}

// Every draw of the discarded slots from the remaining cards, one by one, scored by the evaluator.
inline CategoryCounts DrawEveryCard(const std::array<Card, 5>& dealt, uint8_t held,
                                    const std::vector<Card>& remaining) {
  CategoryCounts finals{};
  std::array<Card, 5> cards = dealt;
  std::vector<int> open;
  for (int s = 0; s < 5; ++s) {
    if ((held & (1u << s)) == 0) open.push_back(s);
  }
  const int k = static_cast<int>(open.size());
  const int n = static_cast<int>(remaining.size());
  std::vector<int> pick(static_cast<size_t>(k));
  // pick holds rising indexes into remaining, starting from 0 to k-1, so remaining needs at least
  // k cards. With all five held k is 0, and the loop scores the dealt hand once.
  for (int i = 0; i < k; ++i) pick[i] = i;
  while (true) {
    for (int i = 0; i < k; ++i) cards[open[i]] = remaining[pick[i]];
    ++finals[CategoryIndex(BestCardsPoints(cards))];
    // Finds the last index that can still rise. With k = 2 and n = 4 the picks run 01, 02, 03, 12,
    // 13, 23: six draws, each set of cards once.
    int i = k - 1;
    while (i >= 0 && pick[i] == n - k + i) --i;
    if (i < 0) break;
    ++pick[i];
    for (int j = i + 1; j < k; ++j) pick[j] = pick[j - 1] + 1;
  }
  return finals;
}

// A hold's whole value by drawing every card one by one: what ValueHolds must find for it.
inline HoldValue DrawnHoldValue(const std::array<Card, 5>& dealt, uint8_t held,
                                const std::vector<Card>& remaining, int maxDiscards) {
  HoldValue v;
  v.held = held;
  v.discards = 5 - std::popcount(held);
  // A hold over the limit is only marked; its draws are counted all the same.
  v.allowed = v.discards <= maxDiscards;
  v.finals = DrawEveryCard(dealt, held, remaining);
  for (int i = 0; i < kCategoryCount; ++i) {
    v.draws += v.finals[i];
    v.points += v.finals[i] * CategoryPoints(i);
  }
  return v;
}

// A random deal with the given number of jokers, and some cards gone before it.
struct Situation {
  std::array<Card, 5> dealt;
  std::vector<Card> seen;
  std::vector<Card> remaining;
  int maxDiscards;
};

// Whatever the joker count, 49 cards are left after the deal, so seenCount may be 49 at most.
inline Situation RandomSituation(TestRandom& random, int jokers, int seenCount, int maxDiscards) {
  std::vector<Card> naturals = FullDeck();
  naturals.resize(52);
  for (size_t i = naturals.size(); i > 1; --i) {
    std::swap(naturals[i - 1], naturals[random.Below(static_cast<uint32_t>(i))]);
  }
  Situation s;
  s.maxDiscards = maxDiscards;
  std::vector<Card> hand(naturals.begin(), naturals.begin() + (5 - jokers));
  // The hand has 5 - jokers + j cards at this point, which gives one more place than that to
  // insert at, the end included.
  for (int j = 0; j < jokers; ++j)
    hand.insert(hand.begin() + random.Below(6 - jokers + j), JokerCard);
  std::copy(hand.begin(), hand.end(), s.dealt.begin());
  std::vector<Card> rest(naturals.begin() + (5 - jokers), naturals.end());
  // Jokers not dealt go anywhere among the rest, so they can end up seen or remaining.
  for (int j = jokers; j < 2; ++j)
    rest.insert(rest.begin() + random.Below(static_cast<uint32_t>(rest.size() + 1)), JokerCard);
  s.seen.assign(rest.begin(), rest.begin() + seenCount);
  s.remaining.assign(rest.begin() + seenCount, rest.end());
  return s;
}
