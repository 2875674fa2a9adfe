// The built-in fonts, parsed once from their text sources.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
constexpr int kGlyphCount = 128;

// The small font's grid at size 4, where one unit is one pixel. The font is proportional: each
// glyph is moved to the grid's left edge and advances by its own width and one unit of space, so
// that narrow letters (i, l, t) take less room; a blank, or a character without a glyph, advances
// kStrokeBlankAdvance.
constexpr int kStrokeGridWidth = 5;
constexpr int kStrokeGridHeight = 9;
constexpr int kStrokeBlankAdvance = 4;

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
  std::array<int8_t, kGlyphCount> strokeAdvance{};  // in grid units
  // Empty when the table is complete; otherwise the first fault found.
  std::string bitmapProblem;
  std::string strokeProblem;
};

const BuiltInFontTables& BuiltInFonts();
