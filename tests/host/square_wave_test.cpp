/*
 * Checks the samples RenderSquareWave writes, one block after another. The wave object carries
 * phase and level from call to call, so each test keeps one wave and renders in playing order.
 * Frequency 0 means stop, and the sample rate is 48000, so 480 frames last 10 ms.
 */
#include "host/sdl/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<float> Render(host::SquareWave& wave, uint32_t hz, int frames) {
  std::vector<float> out(static_cast<size_t>(frames));
  host::RenderSquareWave(wave, hz, out.data(), frames);
  return out;
}

// The level before the first sample is passed in, so a jump at the very start of a block counts
// too.
float LargestStep(const std::vector<float>& samples, float previous) {
  float largest = 0.0f;
  for (float sample : samples) {
    largest = std::fmax(largest, std::fabs(sample - previous));
    previous = sample;
  }
  return largest;
}

TEST(SquareWaveTest, StartsAndStopsWithoutAJump) {
  host::SquareWave wave;
  std::vector<float> start = Render(wave, 440, 480);
  // The first samples ramp up from silence instead of jumping to full level.
  EXPECT_LT(std::fabs(start[0]), wave.amplitude * 0.05f);
  EXPECT_LT(LargestStep(std::vector<float>(start.begin(), start.begin() + 10), 0.0f),
            wave.amplitude * 0.1f);
  std::vector<float> stop = Render(wave, 0, 480);
  EXPECT_LT(std::fabs(stop[0] - start.back()), wave.amplitude * 0.1f);
  EXPECT_EQ(stop.back(), 0.0f);
  EXPECT_EQ(Render(wave, 0, 64), std::vector<float>(64, 0.0f));
}

TEST(SquareWaveTest, KeepsItsPhaseAcrossAFrequencyChange) {
  host::SquareWave wave;
  Render(wave, 440, 4800);
  double phaseBefore = wave.phase;
  std::vector<float> changed = Render(wave, 660, 1);
  // One frame at 660 Hz moves the phase by 660 / 48000 = 0.01375 of a cycle from where 440 Hz left
  // it; fmod wraps it at a full cycle.
  EXPECT_NEAR(wave.phase, std::fmod(phaseBefore + 660.0 / 48000.0, 1.0), 1e-9);
  EXPECT_LE(std::fabs(changed[0]), wave.amplitude * 1.01f);
}

TEST(SquareWaveTest, PlaysTheFrequencyAsked) {
  host::SquareWave wave;
  Render(wave, 1000, 480);
  // 48000 frames are one second, so the rising edges equal the frequency. An edge cut off at
  // either end of the block accounts for the tolerance of 1.
  std::vector<float> second = Render(wave, 1000, 48000);
  int risingEdges = 0;
  for (size_t i = 1; i < second.size(); ++i) {
    if (second[i - 1] < 0.0f && second[i] >= 0.0f) ++risingEdges;
  }
  EXPECT_NEAR(risingEdges, 1000, 1);
  for (float sample : second) EXPECT_LE(std::fabs(sample), wave.amplitude * 1.01f);
}

TEST(SquareWaveTest, StaysSilentAtOrAboveNyquist) {
  host::SquareWave wave;
  EXPECT_EQ(Render(wave, 24000, 64), std::vector<float>(64, 0.0f));
}

}  // namespace
