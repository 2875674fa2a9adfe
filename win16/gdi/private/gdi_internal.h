// The records behind HDC and HGDIOBJ, the fonts and the screen drawing that GDI's sources share and
// USER's build on. GDI sees nothing of windows: a device context carries the screen area it may
// draw in. Program code never includes this header.
#pragma once

// Program code (setup, Program Manager, Notepad) sees win16's public headers alone.
#ifdef ZORVADEK_PROGRAM_CODE
#error "program code includes an internal header of win16: use win16/include/ instead"
#endif

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "win16/include/gdi.h"

// --- Colours of the Windows 3.1 scheme (0x00RRGGBB, the host's order) ----------------------------
constexpr uint32_t kRgbBlack = 0x000000;
constexpr uint32_t kRgbWhite = 0xFFFFFF;
constexpr uint32_t kRgbFace = 0xC0C0C0;
constexpr uint32_t kRgbShadow = 0x808080;
constexpr uint32_t kRgbCaption = 0x000080;
constexpr uint32_t kRgbDesktop = 0xC0C0C0;

inline uint32_t RgbFromColorref(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorrefFromRgb(uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// --- Regions: sets of disjoint screen rectangles -------------------------------------------------
using Region = std::vector<RECT>;
void RegionSubtract(Region& region, const RECT& cut);
void RegionIntersect(Region& region, const RECT& with);
bool RegionContains(const Region& region, int x, int y);

// --- Fonts ---------------------------------------------------------------------------------------
struct FontFace;  // font_rendering.cpp
struct FontMetrics {
  int height = 0;  // cell height, internal leading included
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};
// A face at one size; the same request returns the same face.
FontFace* OpenFont(std::string_view faceName, int height, int weight, bool italic, bool smooth);
const FontMetrics& MetricsOf(const FontFace* face);
int TextWidth(FontFace* face, std::string_view text);
// Draws text with its cell's top-left corner at (x, y) of the screen, through a clip region.
void DrawTextRun(FontFace* face, int x, int y, std::string_view text, uint32_t rgb,
                 const Region& clip);
// The dialog font ("MS Sans Serif" 8) and the system font (captions, message boxes).
FontFace* DialogFont();
FontFace* SystemFont();
// The face name the text log records for a face.
std::string_view LogNameOf(const FontFace* face);

// --- GDI objects ---------------------------------------------------------------------------------
enum class GdiKind : uint8_t { Brush, Pen, Font, Icon, Cursor };

struct GdiObjectRecord {
  GdiKind kind = GdiKind::Brush;
  bool stock = false;
  bool hollow = false;  // NULL_BRUSH, PS_NULL
  uint32_t rgb = 0;
  int penStyle = PS_SOLID;
  int penWidth = 1;
  FontFace* face = nullptr;
  int width = 0, height = 0;   // icons
  std::vector<uint32_t> argb;  // icons: 0xAARRGGBB
  int selectedCount = 0;
};

struct DeviceContextRecord {
  HWND hwnd = nullptr;
  int originX = 0, originY = 0;  // screen position of the logical (0, 0)
  Region clip;                   // screen coordinates
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  uint32_t textRgb = kRgbBlack;
  uint32_t bkRgb = kRgbWhite;
  int bkMode = OPAQUE;
  POINT position;
};

bool IsLiveGdiObject(HGDIOBJ object);
bool IsLiveDc(HDC hdc);
// A context over a screen area (the frame painter and the controls use it too).
HDC CreateScreenDc(HWND hwnd, int originX, int originY, Region clip);
void FreeDc(HDC hdc);
FontFace* FaceOf(HDC hdc);
// Fills a screen rectangle through a clip region.
void FillScreenRect(const Region& clip, RECT rect, uint32_t rgb);
void MarkScreenChanged();
HICON StockIcon(LPCSTR name);
// The program's icon resource of that name or number, else the stock icon, else null.
HICON LoadResourceIcon(LPCSTR name);
// A new icon, the caller's to destroy, from rows of hex digits (the icon palette) and '.' for
// transparent, one line per row.
HICON IconFromPicture(std::string_view rows, int width, int height);
// Hands the picture to the host when something was drawn since the last time.
void FlushScreenChanges();
HFONT FontObjectFor(FontFace* face);
void DrawIconAt(HICON icon, int screenX, int screenY, const Region& clip);
