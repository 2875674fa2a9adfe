// The message bar at the bottom of the table.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/layer.h"

ZORVADEK_LAYER(TOOLKIT);

extern int16_t currentMessage;

// The text of message n, empty when n has none.
std::string_view MessageText(int16_t n);
void ShowMessage(int16_t n);
