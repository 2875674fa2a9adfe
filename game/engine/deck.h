// The table's start and the shuffle, reseeded from the clock every time.
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(ENGINE);

void InitTable();
void ShuffleDeck(int16_t n);
// The deal's reshuffle: once 42 cards or more have been taken, the deck is shuffled and dealt again
// from position 1.
void ReshuffleIfDue();
