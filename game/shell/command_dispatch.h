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

// A command handler takes the letter of a key or click and may change it (to Escape, to end the
// loop); it answers 1 when a click closes the loop that polls it.
using CommandHandler = uint8_t (*)(uint8_t& letter, bool fromMouse);
// The key up-cased in place and handed to dispatch.
void DispatchKey(uint8_t& key, CommandHandler dispatch);
// A pending left click turned into a letter by hitTest and handed to dispatch; 0 without one.
uint8_t DispatchClick(uint8_t (*hitTest)(int16_t x, int16_t y), CommandHandler dispatch);

void HandleKey(uint8_t& key);
uint8_t HandleClick();
uint8_t HitTestClick(int16_t x, int16_t y);
uint8_t DispatchCommand(uint8_t& letter, bool fromMouse);
