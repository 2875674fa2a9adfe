// The exit confirmation and the options dialog.
#pragma once

#include <cstdint>

void RunExitDialog();
void RunOptionsDialog();
uint8_t OptionsCommand(uint8_t& key, bool fromMouse);
uint8_t OptionsHitTest(int16_t x, int16_t y);
