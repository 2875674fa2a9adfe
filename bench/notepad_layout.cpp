// What one scroll key costs Notepad on a 4 MiB read-me that is a single line of tabs: the view's
// lines laid out at the start, in the middle and at the end of the line.
#include <benchmark/benchmark.h>

#include <string>

#include "notepad/text_view.h"

namespace {

constexpr int kShownColumns = 80;
constexpr int kShownLines = 28;

const TextLines& OneLineOfTabs() {
  static const TextLines text = SplitTextLines(std::string(4u << 20, '\t'));
  return text;
}

void BM_LayOutTheView(benchmark::State& state) {
  const TextLines& text = OneLineOfTabs();
  const int lastColumn = static_cast<int>(text.bytes.size()) * kTabColumns;
  const int first = static_cast<int>(static_cast<long long>(lastColumn) * state.range(0) / 100);
  for (auto _ : state) {
    size_t shown = 0;
    for (int row = 0; row < kShownLines; ++row) {
      shown += ShownColumns(text, static_cast<size_t>(row), first, kShownColumns).size();
    }
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_LayOutTheView)->Arg(0)->Arg(50)->Arg(99);

void BM_SplitFourMegabytesOfTabs(benchmark::State& state) {
  const std::string bytes(4u << 20, '\t');
  for (auto _ : state) benchmark::DoNotOptimize(SplitTextLines(bytes).lines.size());
}
BENCHMARK(BM_SplitFourMegabytesOfTabs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
