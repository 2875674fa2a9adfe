// The sound thread's side of the tone changes: what the samples hold, however the callbacks fall.
#include "host/sdl/tone_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 480;
constexpr int kLeadSamples = 15 * kRate / 1000;  // the window's default

struct Stretch {
  int64_t first = 0;
  int64_t end = 0;
};

// Stretches of sound in the samples (silence is exact zeros, at least gap of them).
std::vector<Stretch> Stretches(const std::vector<float>& samples, int gap = 24) {
  std::vector<Stretch> runs;
  int64_t zeros = gap;
  for (int64_t i = 0; i < static_cast<int64_t>(samples.size()); ++i) {
    if (samples[i] != 0.0f) {
      if (zeros >= gap) runs.push_back({i, i + 1});
      runs.back().end = i + 1;
      zeros = 0;
    } else {
      ++zeros;
    }
  }
  return runs;
}

// A program that sets tones at program times (microseconds) and a device whose callbacks come
// late by up to jitterUs, while each change reaches the schedule up to lateUs after its stamp.
struct Case {
  const char* name;
  int64_t jitterUs;
  int64_t lateUs;
};

class ToneScheduleTest : public testing::TestWithParam<Case> {};

TEST_P(ToneScheduleTest, EachToneLastsItsLengthInSamples) {
  const Case& c = GetParam();
  host::ToneSchedule schedule;
  schedule.Configure(kRate, kLeadSamples);
  host::SquareWave wave;
  // A click of 30 ms, 97.4 ms silence, then 200 ms at 210 Hz straight into 200 ms at 220 Hz; the
  // changes fall between the buffers' edges.
  struct Change {
    uint32_t hz;
    int64_t stampUs;
  };
  const std::vector<Change> changes = {
      {200, 1'003'700}, {0, 1'033'700}, {210, 1'131'100}, {220, 1'331'100}, {0, 1'531'100}};
  std::mt19937 random(7);
  std::vector<float> samples;
  size_t next = 0;
  for (int64_t bufferStartUs = 900'000; bufferStartUs < 2'000'000;
       bufferStartUs += kBuffer * 1'000'000LL / kRate) {
    const int64_t callbackUs =
        bufferStartUs + (c.jitterUs > 0 ? static_cast<int64_t>(random() % c.jitterUs) : 0);
    while (next < changes.size() && changes[next].stampUs + c.lateUs <= callbackUs) {
      schedule.Push(changes[next].hz, changes[next].stampUs);
      ++next;
    }
    std::vector<float> buffer(kBuffer);
    schedule.Render(wave, buffer.data(), kBuffer, callbackUs);
    samples.insert(samples.end(), buffer.begin(), buffer.end());
  }
  const std::vector<Stretch> runs = Stretches(samples);
  ASSERT_EQ(runs.size(), 2u);
  // The fade after a stop adds 1.5 ms (72 samples) to a tone's last sample.
  EXPECT_NEAR(runs[0].end - runs[0].first, 30 * 48 + 72, 2);
  EXPECT_NEAR(runs[1].first - runs[0].first, 127.4 * 48, 2);
  EXPECT_NEAR(runs[1].end - runs[1].first, 400 * 48 + 72, 2);
  // The change of pitch lies 200 ms into the second run: count the rising zero crossings
  // of each half.
  auto crossings = [&](int64_t from, int64_t to) {
    int count = 0;
    for (int64_t i = from + 1; i < to; ++i) count += samples[i - 1] < 0.0f && samples[i] >= 0.0f;
    return count;
  };
  const int64_t change = runs[1].first + 200 * 48;
  EXPECT_NEAR(crossings(runs[1].first, change), 42, 1);  // 210 Hz for 0.2 s
  EXPECT_NEAR(crossings(change, change + 200 * 48), 44, 1);
  // No step at a start or a stop: the first and last samples of each run are near zero.
  for (const Stretch& run : runs) {
    EXPECT_LT(std::fabs(samples[run.first]), 0.02f);
    EXPECT_LT(std::fabs(samples[run.end - 1]), 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Timings, ToneScheduleTest,
    testing::Values(Case{"OnTime", 0, 0}, Case{"CallbacksJitter", 4000, 0},
                    // Changes that reach the sound thread late, within the lead less a buffer.
                    Case{"ChangesLate", 0, 4000}, Case{"BothLate", 2000, 2000}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ToneSchedule, AChangeLaterThanTheLeadStillSoundsAndTheRestKeepsItsDistances) {
  host::ToneSchedule schedule;
  schedule.Configure(kRate, kLeadSamples);
  host::SquareWave wave;
  std::vector<float> samples(kRate);
  // The start reaches the sound thread 100 ms after its stamp: far past the lead.
  schedule.Render(wave, samples.data(), kBuffer, 0);
  schedule.Push(440, 0);
  schedule.Push(0, 50'000);
  schedule.Render(wave, samples.data() + kBuffer, kRate - kBuffer, 100'000);
  const std::vector<Stretch> runs = Stretches(samples);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].end - runs[0].first, 50 * 48 + 72, 2);
}

}  // namespace
