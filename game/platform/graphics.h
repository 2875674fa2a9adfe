// The game's graphics library: the BGI-style operations the game draws with, over one 16-colour
// 640x480 indexed screen that is handed to the host as it changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Drivers and modes.
constexpr int16_t VGA = 9;
constexpr int16_t VGAHi = 2;  // 640x480, 16 colours

// graphResult codes.
constexpr int16_t grOk = 0;
constexpr int16_t grNotDetected = -2;
constexpr int16_t grInvalidDriver = -4;
constexpr int16_t grInvalidMode = -10;
constexpr int16_t grError = -11;
constexpr int16_t grInvalidFont = -13;
constexpr int16_t grInvalidFontNum = -14;

// Fonts and directions.
constexpr int16_t DefaultFont = 0;
constexpr int16_t TriplexFont = 1;
constexpr int16_t SmallFont = 2;
constexpr int16_t SansSerifFont = 3;
constexpr int16_t GothicFont = 4;
constexpr int16_t HorizDir = 0;
constexpr int16_t VertDir = 1;

// The standard 16-colour palette, which is never reprogrammed: its indices by name.
constexpr uint8_t Black = 0;
constexpr uint8_t Blue = 1;
constexpr uint8_t Green = 2;
constexpr uint8_t Cyan = 3;
constexpr uint8_t Red = 4;
constexpr uint8_t Magenta = 5;
constexpr uint8_t Brown = 6;
constexpr uint8_t LightGray = 7;
constexpr uint8_t DarkGray = 8;
constexpr uint8_t LightBlue = 9;
constexpr uint8_t LightGreen = 10;
constexpr uint8_t LightCyan = 11;
constexpr uint8_t LightRed = 12;
constexpr uint8_t LightMagenta = 13;
constexpr uint8_t Yellow = 14;
constexpr uint8_t White = 15;

constexpr int16_t EmptyFill = 0;  // the background colour
constexpr int16_t SolidFill = 1;  // every other pattern is drawn solid too
constexpr int16_t CopyPut = 0;

struct TextSettingsType {
  int16_t font = DefaultFont;
  int16_t direction = HorizDir;
  int16_t charSize = 1;
  int16_t horiz = 0;  // left
  int16_t vert = 2;   // top
};

// Built-in drivers and fonts, registered once at start-up so that no file is read. Each returns a
// negative graphResult code when the item cannot be registered.
enum class BuiltInDriver : uint8_t { ATT, CGA, EGAVGA, Herc, PC3270 };
enum class BuiltInFont : uint8_t { Gothic, SansSerif, Small, Triplex };
int16_t RegisterBGIDriver(BuiltInDriver driver);
int16_t RegisterBGIFont(BuiltInFont font);
std::string GraphErrorMsg(int16_t code);
int16_t GraphResult();

void InitGraph(int16_t& driver, int16_t& mode, std::string_view driverPath);
void CloseGraph();
void RestoreCrtMode();

void SetColor(uint8_t colour);
uint8_t GetColor();
void SetBkColor(uint8_t colour);
uint8_t GetBkColor();

void PutPixel(int16_t x, int16_t y, uint8_t colour);
uint8_t GetPixel(int16_t x, int16_t y);

void MoveTo(int16_t x, int16_t y);
void LineTo(int16_t x, int16_t y);
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

void SetFillStyle(int16_t pattern, uint8_t colour);
// Filled rectangle, both corners included, no outline.
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

void SetTextStyle(int16_t font, int16_t direction, int16_t charSize);
void GetTextSettings(TextSettingsType& settings);
// (x, y) is the text's top-left corner.
void OutTextXY(int16_t x, int16_t y, std::string_view text);
int16_t TextWidth(std::string_view text);

// Images in the four-plane layout: width-1, height-1 (16-bit little-endian), then per row the
// intensity, red, green and blue planes of (width+7)/8 bytes each; ImageSize adds 2 spare bytes.
uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer);
void PutImage(int16_t x, int16_t y, const void* buffer, int16_t op);

// The standard EGA/VGA palette as 0x00RRGGBB.
uint32_t PaletteColour(uint8_t index);

// The indexed screen, 640x480 colour indices row by row (for tests and screen dumps).
const uint8_t* ScreenPixels();
