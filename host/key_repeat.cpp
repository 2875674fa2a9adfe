#include "host/key_repeat.h"

namespace host {

bool KeyRepeat::Take(uint8_t scan, bool repeat, double nowMs) {
  if (!repeat || scan != heldScan) {
    heldScan = scan;
    nextDueMs = nowMs + kDelayMs;
    return true;
  }
  if (nowMs < nextDueMs) return false;
  // Due times follow the PC's rate from the first repeat on; a keyboard that repeats slower than
  // that starts the count again from its own repeat.
  nextDueMs += kPeriodMs;
  if (nextDueMs <= nowMs) nextDueMs = nowMs + kPeriodMs;
  return true;
}

}  // namespace host
