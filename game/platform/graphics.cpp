/*
 * Keeps a 16-colour picture in memory and mirrors it in the host's true-colour framebuffer,
 * offering pixels, lines, bars, text and saved image blocks on top. Drawing calls build a
 * short-lived Canvas, which clips to the screen, writes both pictures and tells the host once, on
 * destruction, if anything changed. Colours, text style, current position and the last error live
 * in one shared state that InitGraph resets. Failing calls record an error code there, and
 * GraphResult reads and clears it. Colours are cut to four bits before they are stored or drawn,
 * because they index the palette directly.
 */
#include "game/platform/graphics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "game/platform/private/fonts.h"
#include "game/platform/private/graphics_mode.h"
#include "game/platform/private/reset.h"
#include "host/host.h"

namespace {

constexpr int kWidth = host::kScreenWidth;
constexpr int kHeight = host::kScreenHeight;

constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct GraphicsState {
  uint8_t colour = 15;
  uint8_t fillColour = 15;
  int16_t fillPattern = SolidFill;
  uint8_t bkColour = 0;
  int16_t currentX = 0;
  int16_t currentY = 0;
  TextSettingsType text;
  // Holds the latest error until GraphResult is called; calls that succeed mostly leave it alone.
  int16_t result = grOk;
};

// One byte per pixel, row after row, each holding a palette index from 0 to 15.
uint8_t screen[kWidth * kHeight];
GraphicsState graphics;
bool graphicsMode = false;

// Every drawing operation works on both pictures: the indexed screen that GetImage reads and the
// host's true-colour copy. host::Framebuffer() may be null before the host has started.
struct Canvas {
  uint32_t* host = host::Framebuffer();
  bool touched = false;

  // Tells the host once per Canvas, however many pixels were drawn, and not at all if everything
  // was clipped away.
  ~Canvas() {
    if (touched && host) host::Invalidate();
  }
  void Plot(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    const int index = y * kWidth + x;
    screen[index] = colour;
    if (host) host[index] = kPalette[colour];
    touched = true;
  }
  // A clipped rectangle, corners in order.
  void Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kWidth - 1);
    y2 = std::min(y2, kHeight - 1);
    // A rectangle wholly off the screen ends up with its corners crossed after clipping. Leaving
    // here also keeps the memset length positive.
    if (x1 > x2 || y1 > y2) return;
    for (int y = y1; y <= y2; ++y) {
      const int start = y * kWidth + x1;
      std::memset(screen + start, colour, static_cast<size_t>(x2) - x1 + 1);
      if (host) std::fill(host + start, host + start + (x2 - x1 + 1), kPalette[colour]);
    }
    touched = true;
  }
  void Line(int x1, int y1, int x2, int y2, uint8_t colour) {
    // Drops a line only when both ends lie beyond the same edge. Other lines are walked in full,
    // and Plot discards the points outside the screen, so clipping doesn't alter the line's slope.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kWidth && x2 >= kWidth) ||
        (y1 >= kHeight && y2 >= kHeight)) {
      return;
    }
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    // Integer line stepping: error tells which axis has fallen behind. From (0,0) to (3,1), dx is
    // 3, dy is -1 and error starts at 2; the points drawn are (0,0), (1,0), (2,1) and (3,1).
    int error = dx + dy;
    for (;;) {
      Plot(x1, y1, colour);
      if (x1 == x2 && y1 == y2) break;
      // Taken before either step, so both tests judge the same error value and one pass can move
      // diagonally.
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x1 += stepX;
      }
      if (twice <= dx) {
        error += dx;
        y1 += stepY;
      }
    }
  }
};

uint8_t Colour(uint8_t value) {
  return value & 0x0F;
}

// --- Text --------------------------------------------------------------------------------------

// Where a point of a character cell lands: horizontal text runs right from (x, y); vertical text is
// turned a quarter left and runs upward inside the box whose top-left corner is (x, y).
struct TextFrame {
  int x = 0;
  int y = 0;
  int length = 0;  // the text's extent along its direction, in pixels
  bool vertical = false;

  // In vertical text the first pixel lies at the bottom: with length 16, along 0 maps to y + 15
  // and along 15 to y. An incorrect length therefore shifts vertical text up or down.
  void Map(int along, int across, int& px, int& py) const {
    if (vertical) {
      px = x + across;
      py = y + length - 1 - along;
    } else {
      px = x + along;
      py = y + across;
    }
  }
};

// Bitmap text is enlarged by whole factors from 1 to 10, and a size of 0 or less counts as 1.
// StrokeSize treats such sizes differently.
int CharSize(const TextSettingsType& text) {
  return std::clamp<int>(text.charSize, 1, 10);
}

void DrawBitmapText(Canvas& canvas, const TextFrame& frame, std::string_view text, int size,
                    uint8_t colour) {
  const BuiltInFontTables& fonts = BuiltInFonts();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<uint8_t>(text[i]);
    // The character is skipped but its cell stays blank, since origin comes from the index i and
    // not from the glyphs drawn.
    if (code >= kGlyphCount || !fonts.bitmapPresent[code]) continue;
    const int origin = static_cast<int>(i) * 8 * size;
    for (int row = 0; row < 8; ++row) {
      const uint8_t bits = fonts.bitmap[code][row];
      for (int column = 0; bits && column < 8; ++column) {
        if (!(bits & (0x80 >> column))) continue;
        for (int dy = 0; dy < size; ++dy) {
          for (int dx = 0; dx < size; ++dx) {
            int px = 0;
            int py = 0;
            // Each set cell becomes a block of size by size pixels. At size 2, column 3 of the
            // second character covers 22 and 23 along the text.
            frame.Map(origin + column * size + dx, row * size + dy, px, py);
            canvas.Plot(px, py, colour);
          }
        }
      }
    }
  }
}

// Grid units from one character's origin to the next in the small font.
int StrokeAdvance(uint8_t code) {
  const BuiltInFontTables& fonts = BuiltInFonts();
  // An unknown character takes a blank's width. TextWidth and DrawStrokeText both use this
  // function, so measured and drawn text agree on it.
  if (code >= kGlyphCount || !fonts.strokesPresent[code]) return kStrokeBlankAdvance;
  return fonts.strokeAdvance[code];
}

// Stroked fonts are designed for size 4, where one grid unit is one pixel.
int ScaleStroke(int units, int size) {
  // Adding 2 before dividing by 4 rounds to the nearest pixel for the non-negative units used
  // here: 3 units at size 5 are 3.75 pixels and give 17 / 4 = 4.
  return (units * size + 2) / 4;
}

int StrokeSize(const TextSettingsType& text) {
  // A size of 0 or less means the design size 4, so the font is drawn unscaled.
  return text.charSize <= 0 ? 4 : std::min<int>(text.charSize, 10);
}

void DrawStrokeText(Canvas& canvas, const TextFrame& frame, std::string_view text, int size,
                    uint8_t colour) {
  const BuiltInFontTables& fonts = BuiltInFonts();
  const int dot = std::max(1, size / 4);
  int origin = 0;
  for (const char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    const int advance = StrokeAdvance(code);
    // Moved on before the skip below, so that a missing glyph still leaves its gap. The drawing
    // code subtracts advance again to get back to this character's origin.
    origin += advance;
    if (code >= kGlyphCount || !fonts.strokesPresent[code]) continue;
    for (const Stroke& stroke : fonts.strokes[code]) {
      int lastX = 0;
      int lastY = 0;
      for (size_t p = 0; p < stroke.size(); ++p) {
        int px = 0;
        int py = 0;
        // Scales the whole distance from the start of the text, as TextWidth does, so rounding
        // doesn't add up. Three advances of 5 at size 5 end at 19 pixels; rounding each one alone
        // would give 18.
        frame.Map(ScaleStroke(origin - advance + stroke[p].x, size), ScaleStroke(stroke[p].y, size),
                  px, py);
        // A single point has no second end for a line, so it is drawn as a square dot, 1 pixel
        // wide up to size 7 and 2 pixels from size 8.
        if (stroke.size() == 1) {
          canvas.Fill(px, py, px + dot - 1, py + dot - 1, colour);
        } else if (p > 0) {
          canvas.Line(lastX, lastY, px, py, colour);
        }
        lastX = px;
        lastY = py;
      }
    }
  }
}

// --- Images ------------------------------------------------------------------------------------

constexpr int kHeaderBytes = 4;
constexpr int kSpareBytes = 2;

// A row holds four bit planes, each padded to whole bytes. A 10 by 3 image needs 2 bytes per plane
// row: 4 + 3 * 4 * 2 + 2 = 30.
uint32_t ImageBytes(int width, int height) {
  const uint32_t planeBytes = (static_cast<uint32_t>(width) + 7) / 8;
  return kHeaderBytes + static_cast<uint32_t>(height) * 4 * planeBytes + kSpareBytes;
}

// Byte k of Spread(b) is bit 7-k of b: one plane byte widened to eight pixel bytes.
constexpr std::array<uint64_t, 256> MakeSpreadTable() {
  std::array<uint64_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    uint64_t wide = 0;
    for (int k = 0; k < 8; ++k) {
      // The highest bit, the leftmost pixel, goes into the lowest byte: 0xC0 becomes 0x0101.
      if (value & (0x80 >> k)) wide |= uint64_t{1} << (8 * k);
    }
    table[value] = wide;
  }
  return table;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpreadTable();
// PutImage copies these groups straight into pixel order, which puts the lowest byte at the left
// only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "pixel groups are stored little-endian");

// Two neighbouring pixels (first in the low nibble) as two host colours, first in the low word.
constexpr std::array<uint64_t, 256> MakePairTable() {
  std::array<uint64_t, 256> table{};
  for (int pair = 0; pair < 256; ++pair) {
    table[pair] = kPalette[pair & 15] | (uint64_t{kPalette[pair >> 4]} << 32);
  }
  return table;
}
constexpr std::array<uint64_t, 256> kPalettePairs = MakePairTable();

// Host colours for a row of indexed pixels, two at a time.
void ToHostColours(const uint8_t* source, uint32_t* target, int count) {
  int i = 0;
  for (; i + 1 < count; i += 2) {
    // Both indices must be below 16 to form a valid pair: colours 1 and 4 look up entry 0x41. An
    // odd last pixel is handled after the loop.
    const uint64_t colours = kPalettePairs[source[i] | (source[i + 1] << 4)];
    std::memcpy(target + i, &colours, 8);
  }
  if (i < count) target[i] = kPalette[source[i]];
}

int ReadWord(const uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8);
}

void Normalise(int16_t& a, int16_t& b) {
  if (a > b) std::swap(a, b);
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

int16_t RegisterBGIDriver(BuiltInDriver driver) {
  (void)driver;  // every driver draws its text with the default font
  // The first call to either register function or to a text routine parses the fonts. On failure
  // the code is both returned and kept for GraphResult; success doesn't clear an older error.
  if (!BuiltInFonts().bitmapProblem.empty()) return graphics.result = grInvalidDriver;
  return grOk;
}

int16_t RegisterBGIFont(BuiltInFont font) {
  (void)font;  // all stroked fonts are drawn from the small font's table
  if (!BuiltInFonts().strokeProblem.empty()) return graphics.result = grInvalidFont;
  return grOk;
}

std::string GraphErrorMsg(int16_t code) {
  switch (code) {
    case grOk:
      return "No error";
    case -1:
      return "Graphics not initialised";
    case grNotDetected:
      return "No graphics hardware found";
    case -3:
      return "Driver file missing";
    case grInvalidDriver:
      return "Driver table damaged";
    case -5:
      return "No memory for the driver";
    case -6:
      return "No memory for a scan fill";
    case -7:
      return "No memory for a flood fill";
    case -8:
      return "Font file missing";
    case -9:
      return "No memory for the font";
    case grInvalidMode:
      return "Mode not offered by the driver";
    case grError:
      return "Graphics error";
    case -12:
      return "Graphics input/output error";
    case grInvalidFont:
      return "Font table damaged";
    case grInvalidFontNum:
      return "No such font";
    default:
      return "Graphics error " + std::to_string(code);
  }
}

// Reading the result resets it, so a second call in a row returns grOk. Callers that need the code
// twice must keep it.
int16_t GraphResult() {
  const int16_t result = graphics.result;
  graphics.result = grOk;
  return result;
}

void InitGraph(int16_t& driver, int16_t& mode, std::string_view driverPath) {
  (void)driverPath;   // drivers are compiled in
  // Detection overwrites both arguments, so whatever mode the caller passed in is ignored.
  if (driver == 0) {  // detect
    driver = VGA;
    mode = VGAHi;
  }
  if (driver != VGA || mode != VGAHi) {
    graphics.result = driver != VGA ? grNotDetected : grInvalidMode;
    // The caller sees the failure in driver as well as through GraphResult. The picture, the
    // settings and the open or closed mode stay as they were.
    driver = graphics.result;
    return;
  }
  // Opening the screen returns colours, text style and position to their defaults and also drops
  // any pending error.
  graphics = GraphicsState{};
  graphicsMode = true;
  Canvas canvas;
  canvas.Fill(0, 0, kWidth - 1, kHeight - 1, 0);
}

// Clears the indexed picture directly, without a Canvas, so the host's framebuffer is neither
// written nor invalidated.
void ResetGraphicsState() {
  graphics = GraphicsState{};
  graphicsMode = false;
  std::fill(std::begin(screen), std::end(screen), uint8_t{0});
}

// Back to the text screen: the picture is gone.
void CloseGraph() {
  // Only the mode flag and the picture change; colours, text style and any pending error survive
  // until the next InitGraph.
  graphicsMode = false;
  Canvas canvas;
  canvas.Fill(0, 0, kWidth - 1, kHeight - 1, 0);
}

bool GraphicsScreenOpen() {
  return graphicsMode;
}

void RestoreCrtMode() {
  CloseGraph();
}

// --- State -------------------------------------------------------------------------------------

void SetColor(uint8_t colour) {
  // Keeps the low four bits, so 17 is stored as 1.
  graphics.colour = Colour(colour);
}
uint8_t GetColor() {
  return graphics.colour;
}
// Stored and reported only: the palette is never reprogrammed, so entry 0 stays black.
void SetBkColor(uint8_t colour) {
  graphics.bkColour = Colour(colour);
}
uint8_t GetBkColor() {
  return graphics.bkColour;
}

uint32_t PaletteColour(uint8_t index) {
  return kPalette[Colour(index)];
}
// Points at the live picture, not a copy, so later drawing shows through it. Pixel (x, y) is at y
// * kWidth + x.
const uint8_t* ScreenPixels() {
  return screen;
}

// --- Drawing -----------------------------------------------------------------------------------

void PutPixel(int16_t x, int16_t y, uint8_t colour) {
  Canvas canvas;
  canvas.Plot(x, y, Colour(colour));
}

uint8_t GetPixel(int16_t x, int16_t y) {
  // Outside the screen reads as colour 0, the same as in GetImage.
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return screen[y * kWidth + x];
}

void MoveTo(int16_t x, int16_t y) {
  graphics.currentX = x;
  graphics.currentY = y;
}

void LineTo(int16_t x, int16_t y) {
  Line(graphics.currentX, graphics.currentY, x, y);
  // The position moves to the requested end even when that lies off the screen, so a chain of
  // LineTo calls keeps its shape. Line itself leaves the position alone.
  MoveTo(x, y);
}

void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Canvas canvas;
  canvas.Line(x1, y1, x2, y2, graphics.colour);
}

void SetFillStyle(int16_t pattern, uint8_t colour) {
  graphics.fillPattern = pattern;
  graphics.fillColour = Colour(colour);
}

void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // Fill expects ordered corners and would draw nothing for swapped ones.
  Normalise(x1, x2);
  Normalise(y1, y2);
  Canvas canvas;
  // Only EmptyFill is told apart, painting colour 0; other patterns are drawn solid in the fill
  // colour.
  canvas.Fill(x1, y1, x2, y2, graphics.fillPattern == EmptyFill ? 0 : graphics.fillColour);
}

void SetTextStyle(int16_t font, int16_t direction, int16_t charSize) {
  // A font number out of range leaves the previous style whole.
  if (font < DefaultFont || font > GothicFont) {
    graphics.result = grInvalidFontNum;
    return;
  }
  graphics.text.font = font;
  graphics.text.direction = direction == VertDir ? VertDir : HorizDir;
  // Stored as given and limited only on use, because bitmap and stroked text read sizes of 0 or
  // less differently. GetTextSettings therefore returns the caller's own value.
  graphics.text.charSize = charSize;
}

void GetTextSettings(TextSettingsType& settings) {
  settings = graphics.text;
}

int16_t TextWidth(std::string_view text) {
  // The length limit keeps the sums small; 4096 bitmap characters at size 10 make 327680 pixels,
  // which the last line cuts to 32767 to fit the return type.
  text = text.substr(0, std::min<size_t>(text.size(), 4096));
  int width = 0;
  if (graphics.text.font == DefaultFont) {
    width = static_cast<int>(text.size()) * 8 * CharSize(graphics.text);
  } else {
    int units = 0;
    for (const char ch : text) units += StrokeAdvance(static_cast<uint8_t>(ch));
    width = ScaleStroke(units, StrokeSize(graphics.text));
  }
  return static_cast<int16_t>(std::min(width, 32767));
}

void OutTextXY(int16_t x, int16_t y, std::string_view text) {
  const bool bitmap = graphics.text.font == DefaultFont;
  host::LogText(x, y, graphics.colour, bitmap ? "default" : "small", text);
  // The frame's length comes from TextWidth under the current style, and vertical text is placed
  // from it. The current position is neither used nor moved.
  TextFrame frame{x, y, TextWidth(text), graphics.text.direction == VertDir};
  Canvas canvas;
  if (bitmap) {
    DrawBitmapText(canvas, frame, text, CharSize(graphics.text), graphics.colour);
  } else {
    DrawStrokeText(canvas, frame, text, StrokeSize(graphics.text), graphics.colour);
  }
}

// --- Images ------------------------------------------------------------------------------------

uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Normalise(x1, x2);
  Normalise(y1, y2);
  const uint32_t size = ImageBytes(x2 - x1 + 1, y2 - y1 + 1);
  // The size must fit 16 bits. A larger area returns 0 and sets grError, and GetImage refuses the
  // same areas.
  if (size > 0xFFFF) {
    graphics.result = grError;
    return 0;
  }
  return static_cast<uint16_t>(size);
}

// Saves a screen area as a header, rows of four bit planes and two spare bytes. The buffer must
// have room for the number of bytes ImageSize gives for the same corners.
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer) {
  Normalise(x1, x2);
  Normalise(y1, y2);
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  if (ImageBytes(width, height) > 0xFFFF || buffer == nullptr) {
    graphics.result = grError;
    return;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  const int planeBytes = (width + 7) / 8;
  // Width and height are stored less one, low byte first; PutImage adds the one back.
  out[0] = static_cast<uint8_t>((width - 1) & 0xFF);
  out[1] = static_cast<uint8_t>((width - 1) >> 8);
  out[2] = static_cast<uint8_t>((height - 1) & 0xFF);
  out[3] = static_cast<uint8_t>((height - 1) >> 8);
  uint8_t* row = out + kHeaderBytes;
  for (int dy = 0; dy < height; ++dy, row += 4 * planeBytes) {
    // The bits below are only ever switched on, so the row must start at zero. This also gives
    // colour 0 to parts outside the screen.
    std::memset(row, 0, 4 * static_cast<size_t>(planeBytes));
    const int y = y1 + dy;
    if (y < 0 || y >= kHeight) continue;  // outside the screen reads as colour 0
    // Limits dx to columns on the screen: with x1 = -3 the first three columns are passed over and
    // stay 0.
    const int first = std::max(0, -x1);
    const int last = std::min(width, kWidth - x1);
    const uint8_t* source = screen + y * kWidth + x1;
    for (int dx = first; dx < last; ++dx) {
      const uint8_t colour = source[dx];
      // Column 10 lands in byte 1 as bit 0x20.
      const auto bit = static_cast<uint8_t>(0x80 >> (dx & 7));
      const int byte = dx >> 3;
      // Planes run from the highest colour bit to the lowest, and PutImage must read them in this
      // order.
      if (colour & 8) row[byte] |= bit;
      if (colour & 4) row[planeBytes + byte] |= bit;
      if (colour & 2) row[2 * planeBytes + byte] |= bit;
      if (colour & 1) row[3 * planeBytes + byte] |= bit;
    }
  }
  // After the loop row points just past the last image row, at the two spare bytes.
  row[0] = 0;
  row[1] = 0;
}

// Copy is the only mode; any other op draws as copy.
void PutImage(int16_t x, int16_t y, const void* buffer, int16_t op) {
  (void)op;
  if (buffer == nullptr) return;
  const auto* image = static_cast<const uint8_t*>(buffer);
  // The image's size comes from its own header, so the buffer must hold the layout GetImage
  // writes.
  const int width = ReadWord(image) + 1;
  const int height = ReadWord(image + 2) + 1;
  const int planeBytes = (width + 7) / 8;
  // The visible part in image coordinates, computed once.
  const int firstColumn = std::max(0, -x);
  const int endColumn = std::min(width, kWidth - x);
  const int firstRow = std::max(0, -y);
  const int endRow = std::min(height, kHeight - y);
  if (firstColumn >= endColumn || firstRow >= endRow) return;
  const int firstByte = firstColumn >> 3;
  const int endByte = (endColumn + 7) >> 3;
  // Decoding works on whole bytes, so up to seven unwanted pixels may come first. With x = -10,
  // firstColumn is 10, firstByte is 1 and skip is 2.
  const int skip = firstColumn - firstByte * 8;
  const int count = endColumn - firstColumn;

  Canvas canvas;
  // The rows below are copied without Plot or Fill, so the change has to be flagged by hand.
  canvas.touched = true;
  // At most kWidth pixels are visible; the extra 16 bytes take the partial groups of up to seven
  // pixels at each end.
  uint8_t decoded[kWidth + 16];
  const uint8_t* row = image + kHeaderBytes + static_cast<size_t>(firstRow) * 4 * planeBytes;
  for (int r = firstRow; r < endRow; ++r, row += 4 * planeBytes) {
    const uint8_t* intensity = row;
    const uint8_t* red = row + planeBytes;
    const uint8_t* green = row + 2 * planeBytes;
    const uint8_t* blue = row + 3 * planeBytes;
    uint8_t* group = decoded;
    for (int b = firstByte; b < endByte; ++b, group += 8) {
      // Each spread byte is 0 or 1, so the shifts stay inside their byte and every byte becomes
      // one colour from 0 to 15.
      const uint64_t pixels = (kSpread[intensity[b]] << 3) | (kSpread[red[b]] << 2) |
                              (kSpread[green[b]] << 1) | kSpread[blue[b]];
      std::memcpy(group, &pixels, 8);
    }
    const int start = (y + r) * kWidth + x + firstColumn;
    std::memcpy(screen + start, decoded + skip, static_cast<size_t>(count));
    // The host copy is made from the same decoded pixels, which keeps both pictures alike; without
    // a framebuffer only the indexed screen is updated.
    if (canvas.host) ToHostColours(decoded + skip, canvas.host + start, count);
  }
}
