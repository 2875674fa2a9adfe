// The button pictures by icon number.
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(TOOLKIT);

void InitIconSet();
// The icon's image in the four-plane layout, or nullptr when the number has no picture.
const uint8_t* IconImage(int16_t icon);
