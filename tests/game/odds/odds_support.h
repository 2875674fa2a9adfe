// Shared by the odds tests: a repeatable generator, the full deck, and cards from text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/engine/game_state.h"
#include "game/odds/card_text.h"

#if defined(__SANITIZE_ADDRESS__)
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

struct TestRandom {
  uint64_t state;
  uint32_t Below(uint32_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<uint32_t>((state >> 33) % n);
  }
};

inline std::vector<Card> FullDeck() {
  std::vector<Card> deck;
  for (uint8_t suit = 1; suit <= 4; ++suit) {
    for (int rank : {2, 3, 4, 5, 6, 7, 8, 9, 10, int{'J'}, int{'Q'}, int{'K'}, int{'A'}}) {
      deck.push_back(Card{suit, static_cast<uint8_t>(rank)});
    }
  }
  deck.push_back(JokerCard);
  deck.push_back(JokerCard);
  return deck;
}

inline std::array<Card, 5> Hand(std::string_view text) {
  const std::vector<Card> cards = *ParseCards(text);
  return {cards.at(0), cards.at(1), cards.at(2), cards.at(3), cards.at(4)};
}
