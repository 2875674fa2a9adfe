/*
 * Plays each sound effect on the headless machine and compares the recorded tones and the time
 * passed with a table of expectations. The suite shares one machine whose clock keeps running, so
 * each check notes the time first and looks only at tones from then on. The game state is fresh
 * for each test.
 */
#include "game/screens/sounds.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/engine/game_state.h"
#include "game/platform/console.h"
#include "host/host.h"
#include "tests/game/engine/headless_world.h"

namespace {

using test_world::Tone;

// Wraps the start and stop pair as one function, so that it fits the table beside the complete
// effects.
void HeldTone() {
  StartTone();
  Delay(70);
  StopTone();
}

struct Effect {
  const char* name;
  void (*play)();
  uint64_t lengthMs;
  // Each tone is its start after the effect began, its length in ms and its pitch in Hz.
  std::vector<Tone> tones;
};

// Three rounds of four rising tones, each round 800 ms of sound and 800 ms of silence. Round 1,
// step 2 starts at 1600 + 400 = 2000 ms with 230 Hz. The last tone ends at 4000 ms, yet the effect
// lasts 4800 because the final silence counts.
std::vector<Tone> WinTune() {
  std::vector<Tone> tones;
  for (uint64_t round = 0; round < 3; ++round) {
    for (uint32_t step = 0; step < 4; ++step)
      tones.push_back({round * 1600 + step * 200, 200, 210 + 10 * step});
  }
  return tones;
}

const std::vector<Effect>& Effects() {
  static const std::vector<Effect> effects = {
      {"click", PlayClick, 30, {{0, 30, 200}}},
      {"error buzz", PlayErrorBuzz, 500, {{0, 500, 200}}},
      {"lose buzz", PlayLoseBuzz, 2000, {{0, 2000, 200}}},
      {"win tune", PlayWinTune, 4800, WinTune()},
      {"held tone", HeldTone, 70, {{0, 70, 200}}},
  };
  return effects;
}

class Sounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_world::StartHeadless(); }
  void SetUp() override { gameState = GameState{}; }
};

TEST_F(Sounds, EachEffectPlaysItsTonesForItsWholeLength) {
  for (const Effect& effect : Effects()) {
    SCOPED_TRACE(effect.name);
    gameState.soundOn = 1;
    const uint64_t start = host::NowMs();
    effect.play();
    EXPECT_EQ(host::NowMs() - start, effect.lengthMs);
    EXPECT_EQ(test_world::TonesSince(start), effect.tones);
  }
}

TEST_F(Sounds, NothingSoundsAndNoTimePassesUnlessSoundOnIsExactlyOne) {
  // 2 and 255 would pass a plain test for nonzero.
  for (uint8_t soundOn : {0, 2, 255}) {
    for (const Effect& effect : Effects()) {
      SCOPED_TRACE(::testing::Message() << effect.name << ", soundOn " << int(soundOn));
      gameState.soundOn = soundOn;
      const uint64_t start = host::NowMs();
      effect.play();
      // The held tone waits on its own; only the effects themselves must take no time.
      if (effect.play != HeldTone) {
        EXPECT_EQ(host::NowMs(), start);
      }
      EXPECT_TRUE(test_world::TonesSince(start).empty());
    }
  }
}

// A tone left sounding by StartTone ends with the stop of the next effect.
TEST_F(Sounds, AnEffectEndsAToneThatWasLeftSounding) {
  const uint64_t start = host::NowMs();
  StartTone();
  Delay(40);
  PlayClick();
  // The 40 ms already sounding and the click's 30 ms at the same pitch are recorded as one tone of
  // 70 ms.
  EXPECT_EQ(test_world::TonesSince(start), (std::vector<Tone>{{0, 70, 200}}));
}

}  // namespace
