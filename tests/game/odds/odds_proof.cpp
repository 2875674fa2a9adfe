// The odds proven at a scale too slow for the test command (scripts/measure runs it):
//   odds_proof brute N   N random hands (0, 1 and 2 jokers, cards seen, every discard limit), each
//                        hold counted against every draw scored by the evaluator
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/odds/card_text.h"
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
      const CategoryCounts expected =
          DrawEveryCard(s.dealt, static_cast<uint8_t>(held), s.remaining);
      int64_t n = 0, points = 0;
      for (int i = 0; i < kCategoryCount; ++i) {
        n += expected[i];
        points += expected[i] * CategoryPoints(i);
      }
      ++holds;
      draws += n;
      const bool allowed = 5 - std::popcount(held) <= maxDiscards;
      if (values[held].finals != expected || values[held].draws != n ||
          values[held].points != points || values[held].allowed != allowed) {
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

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const int count = argc > 2 ? std::atoi(argv[2]) : 0;
  if (mode == "brute" && count > 0) return Brute(count);
  std::fprintf(stderr, "usage: odds_proof brute N\n");
  return 2;
}
