/*
 * Turns two font texts compiled into the program into lookup tables indexed by character code. One
 * parser reads 8x8 bitmap glyphs, the other reads glyphs made of strokes, and both take their
 * input line by line through NextLine. A parser stops at its first fault and leaves a message with
 * the line number in its own problem string, so one font can fail while the other stays usable. A
 * completeness check follows for a font that parsed without a fault, and BuiltInFonts hands out
 * the one shared result.
 */
#include "game/platform/private/fonts.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "font8x8_text.h"
#include "small_font_text.h"

namespace {

// Cuts the first line off text and moves text past its newline. A final newline leaves text empty,
// so the parsers' loops end without seeing an extra blank line. Called on empty text, it returns
// an empty line.
std::string_view NextLine(std::string_view& text) {
  const size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  return line;
}

std::string Fault(int lineNumber, std::string_view what) {
  return "line " + std::to_string(lineNumber) + ": " + std::string(what);
}

// Accepts a number only when it fills the whole view: "65" passes, while "", " 65", "+65" and
// "65x" fail.
bool ParseInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ValidCode(int code) {
  return code >= kFirstGlyph && code <= kLastGlyph;
}

// "[code] character" headers, each followed by eight rows of '.' and '#'.
void ParseBitmapFont(std::string_view text, BuiltInFontTables& fonts) {
  int lineNumber = 0;
  while (!text.empty() && fonts.bitmapProblem.empty()) {
    std::string_view line = NextLine(text);
    ++lineNumber;
    if (line.empty() || line.front() == ';') continue;
    const size_t close = line.find(']');
    int code = 0;
    // The bracket test comes before the substr, which relies on close being a real position. For
    // "[65] A", close is 3 and the two characters from position 1 give 65.
    if (line.front() != '[' || close == std::string_view::npos ||
        !ParseInt(line.substr(1, close - 1), code) || !ValidCode(code)) {
      fonts.bitmapProblem = Fault(lineNumber, "expected a glyph header \"[32..126] character\"");
      return;
    }
    if (fonts.bitmapPresent[code]) {
      fonts.bitmapProblem = Fault(lineNumber, "glyph defined twice");
      return;
    }
    for (int row = 0; row < 8; ++row) {
      std::string_view cells = NextLine(text);
      ++lineNumber;
      // Glyph rows are taken as they come, so a blank or ';' line inside a glyph is a fault here.
      // So is text that ends early, because NextLine then returns an empty row.
      if (cells.size() != 8 || cells.find_first_not_of(".#") != std::string_view::npos) {
        fonts.bitmapProblem = Fault(lineNumber, "a glyph row is 8 cells of '.' or '#'");
        return;
      }
      uint8_t bits = 0;
      for (int column = 0; column < 8; ++column) {
        // The leftmost cell is the highest bit: "#......#" becomes 0x81.
        if (cells[column] == '#') bits |= static_cast<uint8_t>(0x80 >> column);
      }
      fonts.bitmap[code][row] = bits;
    }
    // Set only after all eight rows are read, so a glyph cut short by a fault still counts as
    // absent.
    fonts.bitmapPresent[code] = true;
  }
}

bool ParseStroke(std::string_view text, Stroke& stroke) {
  while (!text.empty()) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    // find gives npos for the last point on the line; min turns that into the end of the text.
    const size_t end = std::min(text.find(' '), text.size());
    const std::string_view point = text.substr(0, end);
    text.remove_prefix(end);
    const size_t comma = point.find(',');
    int x = 0;
    int y = 0;
    if (comma == std::string_view::npos || !ParseInt(point.substr(0, comma), x) ||
        !ParseInt(point.substr(comma + 1), y) || x < 0 || x >= kStrokeGridWidth || y < 0 ||
        y >= kStrokeGridHeight) {
      return false;
    }
    stroke.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y)});
  }
  // A stroke without points is a fault, so "0,0 ; ; 1,1" is refused.
  return !stroke.empty();
}

// Moves a glyph's points so that its leftmost column is 0; returns its advance: its width and one
// unit of space, or a blank's advance for a glyph without points.
int MoveToLeftEdge(std::vector<Stroke>& strokes) {
  int left = kStrokeGridWidth;
  int right = -1;
  for (const Stroke& stroke : strokes) {
    for (const StrokePoint& point : stroke) {
      left = std::min<int>(left, point.x);
      right = std::max<int>(right, point.x);
    }
  }
  if (right < 0) return kStrokeBlankAdvance;
  for (Stroke& stroke : strokes) {
    for (StrokePoint& point : stroke) point.x = static_cast<int8_t>(point.x - left);
  }
  // Points with x from 1 to 3 move to 0 to 2 and give an advance of 4: three columns and one
  // space.
  return right - left + 2;
}

// "code shown | x,y x,y ; x,y" lines.
void ParseStrokeFont(std::string_view text, BuiltInFontTables& fonts) {
  int lineNumber = 0;
  while (!text.empty() && fonts.strokeProblem.empty()) {
    std::string_view line = NextLine(text);
    ++lineNumber;
    if (line.empty() || line.front() == ';') continue;
    const size_t blank = line.find(' ');
    int code = 0;
    if (blank == std::string_view::npos || !ParseInt(line.substr(0, blank), code) ||
        !ValidCode(code)) {
      fonts.strokeProblem = Fault(lineNumber, "expected a character code 32..126");
      return;
    }
    // The shown character may itself be '|', so the separator is the next " |" after it.
    const size_t bar = line.find(" |", blank + 2);
    if (bar == std::string_view::npos) {
      fonts.strokeProblem = Fault(lineNumber, "expected \"code shown | strokes\"");
      return;
    }
    if (fonts.strokesPresent[code]) {
      fonts.strokeProblem = Fault(lineNumber, "glyph defined twice");
      return;
    }
    // For "124 | | 2,0 2,8" the search starts at position 5, past the shown '|' at position 4, and
    // rest begins after the second bar.
    std::string_view rest = line.substr(bar + 2);
    std::vector<Stroke>& strokes = fonts.strokes[code];
    while (rest.find_first_not_of(' ') != std::string_view::npos) {
      const size_t semicolon = std::min(rest.find(';'), rest.size());
      Stroke stroke;
      if (!ParseStroke(rest.substr(0, semicolon), stroke)) {
        fonts.strokeProblem = Fault(lineNumber, "a stroke is points x,y inside the 5x9 grid");
        return;
      }
      strokes.push_back(std::move(stroke));
      // A ';' at the end of the line leaves rest empty and is accepted. A glyph with nothing after
      // the bar gets no strokes and takes the blank advance.
      rest.remove_prefix(std::min(semicolon + 1, rest.size()));
    }
    fonts.strokesPresent[code] = true;
    fonts.strokeAdvance[code] = static_cast<int8_t>(MoveToLeftEdge(strokes));
  }
}

// Reports the lowest missing code only. It runs after a parse without faults, so it doesn't
// replace an earlier message.
void CheckComplete(const std::array<bool, kGlyphCount>& present, std::string& problem) {
  for (int code = kFirstGlyph; code <= kLastGlyph && problem.empty(); ++code) {
    if (!present[code]) problem = "no glyph for character code " + std::to_string(code);
  }
}

BuiltInFontTables ParseBuiltInFonts() {
  BuiltInFontTables fonts;
  ParseBitmapFont(kFont8x8, fonts);
  ParseStrokeFont(kSmallFont, fonts);
  if (fonts.bitmapProblem.empty()) CheckComplete(fonts.bitmapPresent, fonts.bitmapProblem);
  if (fonts.strokeProblem.empty()) CheckComplete(fonts.strokesPresent, fonts.strokeProblem);
  return fonts;
}

}  // namespace

const BuiltInFontTables& BuiltInFonts() {
  // Parsed on the first call and kept until the program ends, so callers may hold the reference.
  static const BuiltInFontTables fonts = ParseBuiltInFonts();
  return fonts;
}
