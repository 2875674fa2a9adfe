// The exit confirmation and the options dialog.
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(SCREENS);

// The exit confirmation polls with the table's own key and click handlers, which serve its OK and
// CANCEL letters.
void RunExitDialog(void (*keyHandler)(uint8_t& key), uint8_t (*clickHandler)());
void RunOptionsDialog();
uint8_t OptionsCommand(uint8_t& key, bool fromMouse);
uint8_t OptionsHitTest(int16_t x, int16_t y);
