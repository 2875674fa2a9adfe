#include "host/key_repeat.h"

#include <gtest/gtest.h>

namespace {

// How many of a held key's events reach the program when the machine's keyboard repeats every
// `everyMs` after a first repeat at `firstMs`, for `heldMs` in all.
int TakenWhileHeld(double firstMs, double everyMs, double heldMs) {
  host::KeyRepeat repeat;
  int taken = repeat.Take(0x02, false, 0) ? 1 : 0;
  for (double t = firstMs; t <= heldMs; t += everyMs) taken += repeat.Take(0x02, true, t) ? 1 : 0;
  return taken;
}

TEST(KeyRepeatTest, AHeldKeyRepeatsAtThePcsRateWhateverTheKeyboardSends) {
  // A browser's 30 a second from 500 ms: in a second the press and what 10.9 a second gives in
  // the half second after the PC's delay.
  EXPECT_EQ(TakenWhileHeld(500, 1000.0 / 30, 1000), 1 + 6);
  // A keyboard slower than the PC (an X server's default 660 ms, 25 a second) is not made faster.
  EXPECT_LE(TakenWhileHeld(660, 40, 1000), 1 + 4);
  // Released before the delay: the press alone.
  EXPECT_EQ(TakenWhileHeld(500, 33, 400), 1);
}

TEST(KeyRepeatTest, PressesAndAnotherKeyAlwaysCount) {
  host::KeyRepeat repeat;
  EXPECT_TRUE(repeat.Take(0x02, false, 0));
  EXPECT_FALSE(repeat.Take(0x02, true, 100));
  // A new press of any key, and a repeat of a key other than the one held, start afresh.
  EXPECT_TRUE(repeat.Take(0x02, false, 120));
  EXPECT_TRUE(repeat.Take(0x03, true, 130));
  EXPECT_FALSE(repeat.Take(0x03, true, 140));
  EXPECT_TRUE(repeat.Take(0x03, true, 630));
  repeat.Reset();
  EXPECT_TRUE(repeat.Take(0x03, true, 640));
}

}  // namespace
