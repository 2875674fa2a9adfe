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

struct TableLayoutType {
  std::array<int16_t, 6> slotX{};      // slots 1..5
  int16_t slotY = 150;
  std::array<int16_t, 6> holdX{};      // copies of slotX
  int16_t holdY = 240;
  ScreenRect help, quit, sound, stats, cash, about, options, deal, draw;
  ScreenRect exitOk, exitCancel;
  ScreenRect optionsQuit, optionsSound, optionsMaxDiscards;
};

extern TableLayoutType TableLayout;

// Fills TableLayout with the fixed positions (InitTable calls it).
void StoreTableLayout();
