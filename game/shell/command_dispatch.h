// Command letters from keys and clicks, and the one dispatcher of the table.
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(SHELL);

void HandleKey(uint8_t& key);
uint8_t HandleClick();
uint8_t HitTestClick(int16_t x, int16_t y);
uint8_t DispatchCommand(uint8_t& letter, bool fromMouse);
