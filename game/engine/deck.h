// The table's start and the shuffle, reseeded from the clock every time.
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(ENGINE);

// The seed the time of day gives, read from the clock: the seed of every shuffle of the game.
uint32_t ClockSeed();
void InitTable();
void ShuffleDeck(int16_t n);
