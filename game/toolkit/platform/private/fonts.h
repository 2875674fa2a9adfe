// The built-in fonts, parsed once from their text sources.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
constexpr int kGlyphCount = 128;

// The small font's grid at size 4, where one unit is one pixel.
constexpr int kStrokeGridWidth = 5;
constexpr int kStrokeGridHeight = 9;
constexpr int kStrokeAdvance = 6;

struct StrokePoint {
  int8_t x = 0;
  int8_t y = 0;
};
using Stroke = std::vector<StrokePoint>;

struct BuiltInFontTables {
  // Row bytes of the 8x8 font, bit 7 the leftmost cell.
  std::array<std::array<uint8_t, 8>, kGlyphCount> bitmap{};
  std::array<bool, kGlyphCount> bitmapPresent{};
  std::array<std::vector<Stroke>, kGlyphCount> strokes{};
  std::array<bool, kGlyphCount> strokesPresent{};
  // Empty when the table is complete; otherwise the first fault found.
  std::string bitmapProblem;
  std::string strokeProblem;
};

const BuiltInFontTables& BuiltInFonts();
