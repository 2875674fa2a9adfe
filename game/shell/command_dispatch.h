// Command letters from keys and clicks, and the one dispatcher of the table.
#pragma once

#include <cstdint>
#include <string>

struct ButtonRect {
  uint8_t letter = 0;
  int16_t x = 0, y = 0, width = 0, height = 0;
  std::string label;
  int16_t hotKey = -1;
  int16_t icon = -1;
};

// The nine table buttons in the order Help, Quit, Sound, Stats, Cash, About, Options, Deal, Draw.
const ButtonRect& TableButton(uint8_t letter);

void HandleKey(uint8_t& key);
uint8_t HandleClick();
uint8_t HitTestClick(int16_t x, int16_t y);
uint8_t DispatchCommand(uint8_t& letter, bool fromMouse);
