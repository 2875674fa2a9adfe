// Fixed screen positions of the table's controls, shared by the engine, the dispatcher and the
// screens. Rectangles are top-left corner, width and height.
#pragma once

#include <array>
#include <cstdint>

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
  ScreenRect help, quit, sound, stats, cash, about, options, deal, draw;
  ScreenRect exitOk, exitCancel;
  ScreenRect optionsQuit, optionsSound, optionsMaxDiscards;
};

extern TableLayoutType TableLayout;

// Fills TableLayout with the fixed positions (InitTable calls it).
void StoreTableLayout();
