// The evaluator's costs: one natural hand, the one- and two-joker searches (fast and card by card),
// and the classification of every hand of the 54-card deck.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "game/engine/deck_order.h"
#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"
#include "tests/support/reference_evaluation.h"

namespace {

// A few hands dealt at deck positions 1..5, each with the given number of jokers in front.
void DealSample(int sample, int jokers) {
  static constexpr std::array<std::array<Card, 5>, 4> Hands = {{
      {{{2, 'K'}, {2, 'Q'}, {2, 'J'}, {2, 10}, {3, 4}}},
      {{{1, 9}, {3, 8}, {3, 7}, {4, 6}, {2, 2}}},
      {{{4, 'A'}, {1, 'A'}, {2, 5}, {3, 5}, {1, 'K'}}},
      {{{1, 2}, {2, 7}, {3, 'J'}, {4, 4}, {1, 9}}},
  }};
  // The flags and positions must match the jokers placed below; position 0 stands for a joker that
  // was not dealt, since slots count from 1.
  gameState.firstJokerDealt = jokers >= 1;
  gameState.firstJokerPos = jokers >= 1 ? 1 : 0;
  gameState.secondJokerDealt = jokers >= 2;
  gameState.secondJokerPos = jokers >= 2 ? 2 : 0;
  for (int16_t slot = 1; slot <= 5; ++slot) {
    // Jokers replace the leading cards instead of shifting them: sample 5 with 2 jokers takes row
    // 1 and deals joker, joker, {3, 7}, {4, 6}, {2, 2}.
    gameState.deck[slot] = slot <= jokers ? JokerCard : Hands[sample % 4][slot - 1];
    // A hand slot holds a deck position, not a card.
    gameState.hand[slot] = slot;
  }
}

void Setup() {
  // Clears the global state an earlier benchmark left, before the timed loop starts.
  gameState = GameState{};
  FillReferenceCards();
}

void BM_EvaluateHand(benchmark::State& state) {
  Setup();
  int sample = 0;
  for (auto _ : state) {
    // Dealing happens inside the timed loop, so its cost is part of the figure, as it is for the
    // reference below.
    DealSample(sample++, 0);
    benchmark::DoNotOptimize(EvaluateHand());
  }
}
BENCHMARK(BM_EvaluateHand);

void BM_ReferenceEvaluateHand(benchmark::State& state) {
  Setup();
  int sample = 0;
  for (auto _ : state) {
    DealSample(sample++, 0);
    ResetTally();
    benchmark::DoNotOptimize(ReferenceEvaluateHand());
  }
}
BENCHMARK(BM_ReferenceEvaluateHand);

void BM_BestJokerPoints(benchmark::State& state) {
  Setup();
  const int jokers = static_cast<int>(state.range(0));
  int sample = 0;
  for (auto _ : state) {
    DealSample(sample++, jokers);
    benchmark::DoNotOptimize(BestJokerPoints());
  }
}
BENCHMARK(BM_BestJokerPoints)->Arg(1)->Arg(2);

void BM_ReferenceBestJokerPoints(benchmark::State& state) {
  Setup();
  const int jokers = static_cast<int>(state.range(0));
  int sample = 0;
  for (auto _ : state) {
    DealSample(sample++, jokers);
    ResetTally();
    benchmark::DoNotOptimize(ReferenceBestJokerPoints());
  }
}
BENCHMARK(BM_ReferenceBestJokerPoints)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// All 3,162,510 hands of the deck, each through the evaluation the draw uses.
void BM_ClassifyEveryHandOfTheDeck(benchmark::State& state) {
  Setup();
  BuildStartingDeck();
  for (auto _ : state) {
    int64_t total = 0;
    auto& hand = gameState.hand;
    // The loop counters are the hand's own slots, so EvaluateHand sees each hand with no copying.
    // Every slot starts above the one before, so each set of five positions comes once: 54 * 53 *
    // 52 * 51 * 50 / 120 = 3,162,510.
    for (hand[1] = 1; hand[1] <= 50; ++hand[1])
      for (hand[2] = hand[1] + 1; hand[2] <= 51; ++hand[2])
        for (hand[3] = hand[2] + 1; hand[3] <= 52; ++hand[3])
          for (hand[4] = hand[3] + 1; hand[4] <= 53; ++hand[4])
            for (hand[5] = hand[4] + 1; hand[5] <= 54; ++hand[5]) total += EvaluateHand();
    benchmark::DoNotOptimize(total);
  }
  state.counters["hands"] = 3162510;
}
BENCHMARK(BM_ClassifyEveryHandOfTheDeck)->Unit(benchmark::kMillisecond);

}  // namespace
