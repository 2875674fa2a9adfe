// A key held down repeats as a PC keyboard does by default: the first repeat half a second after
// the press, then about 10.9 a second. The machine's own keyboard may repeat sooner and faster (a
// browser 30 times a second); repeats that come before they are due are dropped, so that holding a
// key a second gives the program what a PC would have, not a buffer full of presses to work off.
#pragma once

#include <cstdint>

namespace host {

class KeyRepeat {
 public:
  static constexpr double kDelayMs = 500;
  static constexpr double kPeriodMs = 1000 / 10.9;

  // Whether the key event with scan code `scan` at `nowMs` goes to the program. A press always
  // does; a repeat only once it is due.
  bool Take(uint8_t scan, bool repeat, double nowMs);
  void Reset() { *this = KeyRepeat{}; }

 private:
  uint8_t heldScan = 0;
  double nextDueMs = 0;
};

}  // namespace host
