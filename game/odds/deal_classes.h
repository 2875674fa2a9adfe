// The deals of a fresh shuffle up to the names of the suits: every deal that only renames the
// suits of another is worth the same with every hold, so one stands for all of them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/engine/game_state.h"
#include "game/layer.h"

ZORVADEK_LAYER(ODDS);

struct DealClass {
  std::array<Card, 5> dealt{};  // natural cards by suit, then the jokers
  int64_t deals = 0;            // the deals of the 54 cards it stands for
};

// 152,646 classes for the 3,162,510 deals, always in the same order.
std::vector<DealClass> FreshDealClasses();
