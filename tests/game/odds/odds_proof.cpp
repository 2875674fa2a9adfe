// The odds proven at a scale too slow for the test command (scripts/measure runs it):
//   odds_proof brute N   N random hands (0, 1 and 2 jokers, cards seen, every discard limit), each
//                        hold counted against every draw scored by the evaluator
//   odds_proof play N [fresh|seen] [SEED]
//                        N hands through the engine's own deal, draw and scoring, the deck played
//                        down and shuffled again at 42 cards taken; each hand held by its best
//                        hold for a fresh deck, or by its best hold counting the cards gone since
//                        the shuffle. Prints one JSON line of sums for scripts/measure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/engine/deck_order.h"
#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"
#include "game/engine/hand_operations.h"
#include "game/odds/card_text.h"
#include "game/odds/fresh_deck.h"
#include "game/odds/hold_values.h"
#include "tests/game/odds/odds_support.h"

namespace {

int Brute(int hands) {
  TestRandom random{20261231};
  int64_t holds = 0, draws = 0, mismatches = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int h = 0; h < hands; ++h) {
    const int jokers = h % 3;
    const int maxDiscards = h % 6;
    const int seen = h % 4 == 0 ? 0 : static_cast<int>(random.Below(42));
    const Situation s = RandomSituation(random, jokers, seen, maxDiscards);
    const auto values = ValueHolds(s.dealt, s.remaining, s.maxDiscards);
    for (unsigned held = 0; held < kHoldCount; ++held) {
      const HoldValue expected =
          DrawnHoldValue(s.dealt, static_cast<uint8_t>(held), s.remaining, maxDiscards);
      ++holds;
      draws += expected.draws;
      if (values[held].finals != expected.finals || values[held].draws != expected.draws ||
          values[held].points != expected.points || values[held].allowed != expected.allowed) {
        if (++mismatches <= 10) {
          std::printf("MISMATCH %s seen %s limit %d hold %u\n",
                      CardsText({s.dealt.begin(), s.dealt.end()}).c_str(),
                      CardsText(s.seen).c_str(), maxDiscards, held);
        }
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("brute force: %d hands, %lld holds, %lld draws scored one by one: %s (%.1f s)\n",
              hands, static_cast<long long>(holds), static_cast<long long>(draws),
              mismatches == 0 ? "every count agrees"
                              : (std::to_string(mismatches) + " holds disagree").c_str(),
              seconds);
  return mismatches == 0 ? 0 : 1;
}

// The seeds of the play's shuffles, one of its own for each, where the game reads the clock.
TestRandom* playSeeds = nullptr;

uint32_t NextPlaySeed() {
  return playSeeds->Below(0xFFFFFFFFu);
}

int Play(int64_t hands, bool countSeen, uint32_t seed) {
  const auto counts = CountFreshDeck(1);
  TestRandom seeds{seed};
  playSeeds = &seeds;
  gameState = GameState{};
  FillReferenceCards();
  BuildStartingDeck();
  SeedRandom(seeds.Below(0xFFFFFFFFu));
  ShufflePasses(kDeckSize);
  gameState.maxDiscards = 5;
  double sum = 0, squares = 0, gain = 0;
  // The first five hands of a shuffle are dealt whatever came before (ten cards a hand at most
  // leave the fifth starting by position 41); the later ones only when the earlier drew few.
  double earlySum = 0, earlySquares = 0;
  int64_t switched = 0, earlyHands = 0, handOfShuffle = 0;
  CategoryCounts finals{};
  for (int64_t h = 0; h < hands; ++h) {
    const DealRecord deal = DealHand(NextPlaySeed);
    if (deal.refused) return 3;
    handOfShuffle = h == 0 || deal.reshuffled ? 1 : handOfShuffle + 1;
    const std::array<Card, 5> dealt = HandCards();
    uint8_t held = BestFreshHold(*counts, dealt, gameState.maxDiscards);
    if (countSeen && gameState.deckPos > 5) {
      const auto values = ValueHolds(dealt, UndealtCards(), gameState.maxDiscards);
      const HoldValue best = BestFirst(values)[0];
      // What counting the cards gains on this hand, exactly: never less than nothing.
      gain += ExpectedPoints(best) - ExpectedPoints(values[held]);
      if (best.held != held) ++switched;
      held = best.held;
    }
    for (int16_t slot = 1; slot <= 5; ++slot) {
      if (held & (1u << (slot - 1))) ToggleHeld(slot);
    }
    const DrawRecord draw = DrawReplacements();
    if (draw.start != DrawStart::Accepted) return 3;
    const int16_t points = draw.points;
    ++finals[CategoryIndex(points)];
    sum += points;
    squares += static_cast<double>(points) * points;
    if (handOfShuffle <= 5) {
      ++earlyHands;
      earlySum += points;
      earlySquares += static_cast<double>(points) * points;
    }
  }
  std::printf(
      "{\"hands\": %lld, \"sum\": %.0f, \"squares\": %.0f, \"score\": %.0f, \"gain\": %.9f, "
      "\"switched\": %lld, \"earlyHands\": %lld, \"earlySum\": %.0f, \"earlySquares\": "
      "%.0f, \"finals\": [",
      static_cast<long long>(hands), sum, squares, gameState.score, gain,
      static_cast<long long>(switched), static_cast<long long>(earlyHands), earlySum, earlySquares);
  for (int i = 0; i < kCategoryCount; ++i) {
    std::printf("%s%lld", i > 0 ? ", " : "", static_cast<long long>(finals[i]));
  }
  std::printf("]}\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const int count = argc > 2 ? std::atoi(argv[2]) : 0;
  if (mode == "brute" && count > 0) return Brute(count);
  if (mode == "play" && count > 0) {
    const std::string how = argc > 3 ? argv[3] : "fresh";
    const auto seed = static_cast<uint32_t>(argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 1);
    if (how == "fresh" || how == "seen") return Play(count, how == "seen", seed);
  }
  std::fprintf(stderr, "usage: odds_proof brute N | odds_proof play N [fresh|seen] [SEED]\n");
  return 2;
}
