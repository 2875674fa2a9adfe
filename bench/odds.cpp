// What the odds cost: the 32 holds of one hand (the hold of nothing, which draws five of 49, is
// the dearest; it is also all the work of /ADVISE after a deal and of /TRAIN's grade after a draw),
// a whole call of the program from start to exit, and the game's return with perfect play on one
// core and on all.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "game/odds/card_text.h"
#include "game/odds/fresh_deck.h"
#include "game/odds/hold_values.h"

extern char** environ;

namespace {

struct Case {
  const char* hand;
  const char* seen;
};

constexpr std::array<Case, 5> kCases = {{
    {"As Td 9c 2h 3d", ""},
    {"As Td 9c 2h *", ""},
    {"* 7c Jd * 2h", ""},
    {"Kh Qh Jh Th 9h", ""},
    {"As Td 9c 2h *", "Kd 7s 7h 2c 3c 4c 5c 6c 8d 9d Jc Qc Kc Ac 2d 3d"},
}};

std::vector<Card> Remaining(const std::vector<Card>& gone) {
  std::vector<Card> deck = *ParseCards(
      "2d 3d 4d 5d 6d 7d 8d 9d Td Jd Qd Kd Ad 2h 3h 4h 5h 6h 7h 8h 9h Th Jh Qh Kh Ah "
      "2c 3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 2s 3s 4s 5s 6s 7s 8s 9s Ts Js Qs Ks As * *");
  for (Card card : gone) deck.erase(std::find(deck.begin(), deck.end(), card));
  return deck;
}

void BM_ValueHolds(benchmark::State& state) {
  const Case& c = kCases[static_cast<size_t>(state.range(0))];
  const std::vector<Card> hand = *ParseCards(c.hand);
  std::vector<Card> gone = hand;
  const std::vector<Card> seen = *ParseCards(c.seen);
  gone.insert(gone.end(), seen.begin(), seen.end());
  const std::vector<Card> remaining = Remaining(gone);
  const std::array<Card, 5> dealt = {hand[0], hand[1], hand[2], hand[3], hand[4]};
  for (auto _ : state) benchmark::DoNotOptimize(BestFirst(ValueHolds(dealt, remaining, 5)));
  state.SetLabel(std::string(c.hand) + (seen.empty() ? "" : ", 16 seen"));
}
BENCHMARK(BM_ValueHolds)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ProgramCall(benchmark::State& state) {
  char program[] = ODDS_PROGRAM;
  char hand[] = "hand";
  char cards[] = "* 7c Jd * 2h";
  char* argv[] = {program, hand, cards, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start zorvadek-odds");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  state.SetLabel("zorvadek-odds hand '* 7c Jd * 2h', start to exit");
}
BENCHMARK(BM_ProgramCall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FreshGameReturn(benchmark::State& state) {
  const int threads = state.range(0) == 0
                          ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                          : static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto counts = CountFreshDeck(threads);
    benchmark::DoNotOptimize(FreshGameReturn(*counts, 5, threads));
  }
  state.SetLabel(std::to_string(threads) + " thread" + (threads == 1 ? "" : "s"));
}
BENCHMARK(BM_FreshGameReturn)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
