// Fixed screen positions of the table's controls and the table's buttons, low enough for every part
// of the game to use. Rectangles are top-left corner, width and height.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/layer.h"

ZORVADEK_LAYER(TOOLKIT);

struct ScreenRect {
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;
};

// Both edges belong to the rectangle.
inline bool Contains(const ScreenRect& r, int16_t x, int16_t y) {
  return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// A card in a slot, and the hold label under it.
constexpr int16_t kCardWidth = 57;
constexpr int16_t kCardHeight = 100;
constexpr int16_t kHoldWidth = 57;
constexpr int16_t kHoldHeight = 20;

struct TableLayoutType {
  std::array<int16_t, 6> slotX{};  // slots 1..5
  int16_t slotY = 150;
  std::array<int16_t, 6> holdX{};  // copies of slotX
  int16_t holdY = 240;
  ScreenRect resultLine;  // the hand's result, written at resultTextX, resultTextY
  int16_t resultTextX = 0, resultTextY = 0;
  int16_t faceX = 0, faceY = 0;  // the face beside the result line
  ScreenRect help, quit, sound, stats, cash, about, options, deal, draw;
  ScreenRect exitOk, exitCancel;
  ScreenRect optionsQuit, optionsSound, optionsMaxDiscards;
};

extern TableLayoutType TableLayout;

// Fills TableLayout with the fixed positions (the shell's start-up calls it).
void StoreTableLayout();

struct ButtonRect {
  uint8_t letter = 0;
  int16_t x = 0, y = 0, width = 0, height = 0;
  std::string label;
  int16_t hotKey = -1;
  int16_t icon = -1;
};

// The nine table buttons in the order Help, Quit, Sound, Stats, Cash, About, Options, Deal, Draw;
// a letter without a button gives an empty one.
const ButtonRect& TableButton(uint8_t letter);
