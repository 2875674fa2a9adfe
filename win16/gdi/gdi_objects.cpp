// Device contexts, brushes, pens and fonts, and the drawing calls over the host's picture.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "host/host.h"
#include "win16/gdi/private/gdi_internal.h"
#include "win16/private/module_reset.h"

namespace {

// The records are owned here until DeleteObject; stock objects live as long as the program.
std::unordered_map<const GdiObjectRecord*, std::unique_ptr<GdiObjectRecord>> liveObjects;
// Handles are checked by looking up their address here, without reading through the pointer, so a
// context already freed can be refused.
std::unordered_set<const DeviceContextRecord*> liveDcs;

// Every GDI record is created here. The map is keyed by the record's own address, which doubles as
// the handle given to the program.
GdiObjectRecord* NewObject(GdiKind kind) {
  auto object = std::make_unique<GdiObjectRecord>();
  object->kind = kind;
  GdiObjectRecord* raw = object.get();
  liveObjects.emplace(raw, std::move(object));
  return raw;
}

// Made on first use; stockObjects[index] for GetStockObject(index), a font object per face.
GdiObjectRecord* stockObjects[18] = {};
// Pairs a face with its shared font object, so that FontObjectFor returns the same handle each
// time.
std::vector<std::pair<FontFace*, GdiObjectRecord*>> fontObjects;

GdiObjectRecord* Stock(int index) {
  GdiObjectRecord** stock = stockObjects;
  if (index < 0 || index >= 18) return nullptr;
  if (stock[index] != nullptr) return stock[index];
  GdiObjectRecord* o = nullptr;
  switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: {
      // Indexed directly by the stock number: the brushes are 0 to 5 in this order, so
      // LTGRAY_BRUSH, 1, gives 0xC0C0C0. The last entry is only a filler for the hollow brush.
      static const uint32_t kShades[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000, 0};
      o = NewObject(GdiKind::Brush);
      o->rgb = kShades[index];
      o->hollow = index == NULL_BRUSH;
      break;
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
      o = NewObject(GdiKind::Pen);
      o->rgb = index == WHITE_PEN ? kRgbWhite : kRgbBlack;
      o->hollow = index == NULL_PEN;
      break;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
      o = NewObject(GdiKind::Font);
      o->face = DialogFont();
      break;
    case SYSTEM_FONT:
      o = NewObject(GdiKind::Font);
      o->face = SystemFont();
      break;
    default:
      return nullptr;
  }
  // Keeps DeleteObject from freeing a record that stockObjects still points to.
  o->stock = true;
  stock[index] = o;
  return o;
}

// Takes back one selection. Only live objects are touched, so an empty slot is passed over.
void Release(HGDIOBJ object) {
  if (object != nullptr && IsLiveGdiObject(object)) --object->selectedCount;
}

// Does no bounds check; callers must have limited x and y to the screen.
uint32_t& Pixel(int x, int y) {
  return host::Framebuffer()[y * host::kScreenWidth + x];
}

void PlotClipped(HDC hdc, int x, int y, uint32_t rgb) {
  // Window coordinates become screen coordinates here, and the clip is tested in the latter.
  const int sx = x + hdc->originX, sy = y + hdc->originY;
  if (sx < 0 || sy < 0 || sx >= host::kScreenWidth || sy >= host::kScreenHeight) return;
  if (!RegionContains(hdc->clip, sx, sy)) return;
  Pixel(sx, sy) = rgb;
}

// Raised by the drawing calls and lowered by FlushScreenChanges.
bool screenChanged = false;

}  // namespace

// --- Regions -------------------------------------------------------------------------------------
void RegionSubtract(Region& region, const RECT& cut) {
  // Rebuilds the region from the parts of each rectangle outside the cut, up to four apiece. A
  // rectangle the cut misses is kept whole.
  Region out;
  for (const RECT& r : region) {
    RECT overlap;
    if (!IntersectRect(&overlap, &r, &cut)) {
      out.push_back(r);
      continue;
    }
    // The strips above and below take the full width, those at the sides only the overlap's
    // height, so no pixel is covered twice. Cutting {2, 3, 5, 6} from {0, 0, 10, 10} leaves {0, 0,
    // 10, 3}, {0, 6, 10, 10}, {0, 3, 2, 6} and {5, 3, 10, 6}.
    if (r.top < overlap.top) out.push_back({r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom) out.push_back({r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left) out.push_back({r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right)
      out.push_back({overlap.right, overlap.top, r.right, overlap.bottom});
  }
  region = std::move(out);
}

// Rectangles that miss entirely are dropped, so the region can end up empty, and then nothing is
// drawn through it.
void RegionIntersect(Region& region, const RECT& with) {
  Region out;
  for (const RECT& r : region) {
    RECT overlap;
    if (IntersectRect(&overlap, &r, &with)) out.push_back(overlap);
  }
  region = std::move(out);
}

bool RegionContains(const Region& region, int x, int y) {
  for (const RECT& r : region) {
    // The right and bottom edges lie outside, so rectangles that share an edge do not both claim
    // its pixels.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

// --- Rectangles ----------------------------------------------------------------------------------
void SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect != nullptr) *rect = {left, top, right, bottom};
}

BOOL IsRectEmpty(const RECT* rect) {
  // Null and inside-out rectangles count as empty too.
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  // Worked out in a local first, so out may be one of the inputs, as in FillScreenRect. Rectangles
  // that merely touch have no overlap; out is then zeroed and FALSE returned.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) r = {};
  if (out != nullptr) *out = r;
  return !IsRectEmpty(&r);
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  // An empty rectangle is ignored rather than merged, since its corner would otherwise stretch the
  // result.
  if (IsRectEmpty(a)) {
    *out = *b;
  } else if (IsRectEmpty(b)) {
    *out = *a;
  } else {
    *out = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
  }
  return !IsRectEmpty(out);
}

BOOL PtInRect(const RECT* rect, POINT point) {
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
         point.y < rect->bottom;
}

void OffsetRect(RECT* rect, int dx, int dy) {
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
}

void InflateRect(RECT* rect, int dx, int dy) {
  // Each side moves by the amount, so the width changes by twice dx. Negative values shrink, and
  // past the middle the rectangle turns inside out, which IsRectEmpty treats as empty.
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
}

// --- Objects -------------------------------------------------------------------------------------
bool IsLiveGdiObject(HGDIOBJ object) {
  // Looks up the address only. Null is not live, because NewObject does not register it.
  return liveObjects.count(object) != 0;
}
bool IsLiveDc(HDC hdc) {
  return liveDcs.count(hdc) != 0;
}

HGDIOBJ GetStockObject(int index) {
  return Stock(index);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  GdiObjectRecord* o = NewObject(GdiKind::Brush);
  o->rgb = RgbFromColorref(colour);
  return o;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  GdiObjectRecord* o = NewObject(GdiKind::Pen);
  o->rgb = RgbFromColorref(colour);
  o->penStyle = style;
  // A width of 0 is raised to 1, the thinnest line; Rectangle would take 0 to mean no border.
  o->penWidth = std::max(1, width);
  o->hollow = style == PS_NULL;
  return o;
}

HFONT CreateFont(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                 BYTE italic, BYTE /*underline*/, BYTE /*strikeOut*/, BYTE /*charSet*/,
                 BYTE /*outputPrecision*/, BYTE /*clipPrecision*/, BYTE /*quality*/,
                 BYTE pitchAndFamily, LPCSTR faceName) {
  std::string face = faceName != nullptr ? faceName : "";
  if (face.empty()) {
    // The high four bits hold the font family and the low ones the pitch. They are consulted only
    // when no face name is given.
    const BYTE family = pitchAndFamily & 0xF0;
    face = family == FF_ROMAN ? "Times New Roman" : family == FF_MODERN ? "Courier" : "Arial";
  }
  // Antialiasing only where the bitmap fonts of the time would have been scaled outlines anyway.
  const bool smooth = std::abs(height) >= 20;
  GdiObjectRecord* o = NewObject(GdiKind::Font);
  // FW_DONTCARE is turned into normal weight before the lookup, so both share one cached face.
  o->face = OpenFont(face, height, weight == FW_DONTCARE ? FW_NORMAL : weight, italic != 0, smooth);
  return o;
}

HFONT FontObjectFor(FontFace* face) {
  for (auto& [f, o] : fontObjects) {
    if (f == face) return o;
  }
  GdiObjectRecord* o = NewObject(GdiKind::Font);
  o->face = face;
  // Marked stock because fontObjects keeps pointing at the record.
  o->stock = true;
  fontObjects.emplace_back(face, o);
  return o;
}

// Puts the object into the slot for its kind and returns the one it replaced, so the caller can
// put it back.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  if (!IsLiveDc(hdc) || !IsLiveGdiObject(object)) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (object->kind) {
    case GdiKind::Brush:
      slot = &hdc->brush;
      break;
    case GdiKind::Pen:
      slot = &hdc->pen;
      break;
    case GdiKind::Font:
      slot = &hdc->font;
      break;
    // Icons and cursors have no slot in a context.
    default:
      return nullptr;
  }
  HGDIOBJ old = *slot;
  // The old object is released before the new one is counted, so selecting the object already in
  // place leaves its count unchanged.
  Release(old);
  *slot = object;
  ++object->selectedCount;
  return old;
}

// A selected object stays alive: deleting it would leave the context pointing at nothing.
BOOL DeleteObject(HGDIOBJ object) {
  if (!IsLiveGdiObject(object)) return FALSE;
  // Tested before the selection count, so deleting a stock object reports success even while it is
  // selected.
  if (object->stock) return TRUE;
  if (object->selectedCount > 0) return FALSE;
  // The map owns the record; erasing the entry frees it and ends the handle's life.
  liveObjects.erase(object);
  return TRUE;
}

void ResetGdiObjects() {
  // The contexts are deleted without releasing their selections, since all the objects go in the
  // same sweep. The tables below must be emptied as well, or they would hand out pointers to freed
  // records.
  for (const DeviceContextRecord* dc : liveDcs) delete dc;
  liveDcs.clear();
  liveObjects.clear();
  std::fill(std::begin(stockObjects), std::end(stockObjects), nullptr);
  fontObjects.clear();
}

// --- Device contexts -----------------------------------------------------------------------------
HDC CreateScreenDc(HWND hwnd, int originX, int originY, Region clip) {
  auto* dc = new DeviceContextRecord();
  dc->hwnd = hwnd;
  dc->originX = originX;
  dc->originY = originY;
  dc->clip = std::move(clip);
  // Must come before the selections below: SelectObject refuses a context that is not in the set.
  liveDcs.insert(dc);
  SelectObject(dc, Stock(BLACK_PEN));
  SelectObject(dc, Stock(WHITE_BRUSH));
  SelectObject(dc, Stock(SYSTEM_FONT));
  return dc;
}

void FreeDc(HDC hdc) {
  if (!IsLiveDc(hdc)) return;
  // Without these releases the selection counts would stay above zero and DeleteObject would go on
  // refusing the objects.
  Release(hdc->pen);
  Release(hdc->brush);
  Release(hdc->font);
  liveDcs.erase(hdc);
  delete hdc;
}

FontFace* FaceOf(HDC hdc) {
  if (hdc->font != nullptr && IsLiveGdiObject(hdc->font) && hdc->font->face != nullptr) {
    return hdc->font->face;
  }
  // Text calls can rely on getting a face even when the context has no usable font.
  return SystemFont();
}

// --- Drawing -------------------------------------------------------------------------------------
void MarkScreenChanged() {
  screenChanged = true;
}

void FillScreenRect(const Region& clip, RECT rect, uint32_t rgb) {
  const RECT screen{0, 0, host::kScreenWidth, host::kScreenHeight};
  // Limits the rectangle to the screen first, because Pixel does no check of its own. Clip
  // rectangles can only make it smaller.
  IntersectRect(&rect, &rect, &screen);
  for (const RECT& c : clip) {
    RECT r;
    if (!IntersectRect(&r, &rect, &c)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      // Fills a row from its first pixel for the width's count; the right edge itself is excluded.
      std::fill(&Pixel(r.left, y), &Pixel(r.left, y) + (r.right - r.left), rgb);
    }
  }
  MarkScreenChanged();
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!IsLiveDc(hdc) || rect == nullptr || !IsLiveGdiObject(brush) ||
      brush->kind != GdiKind::Brush) {
    return 0;
  }
  // A hollow brush paints nothing but still counts as success.
  if (brush->hollow) return 1;
  RECT r = *rect;
  OffsetRect(&r, hdc->originX, hdc->originY);
  FillScreenRect(hdc->clip, r, brush->rgb);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (rect == nullptr || IsRectEmpty(rect)) return 0;
  const RECT& r = *rect;
  // Four strips one pixel thick, all inside the rectangle. They go through FillRect, which checks
  // the context and the brush.
  RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                   {r.left, r.bottom - 1, r.right, r.bottom},
                   {r.left, r.top, r.left + 1, r.bottom},
                   {r.right - 1, r.top, r.right, r.bottom}};
  for (const RECT& s : sides) FillRect(hdc, &s, brush);
  return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  if (!IsLiveDc(hdc)) return FALSE;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // A missing or hollow pen counts as width 0, so the interior below fills the whole rectangle.
  const int w = hdc->pen != nullptr && !hdc->pen->hollow ? hdc->pen->penWidth : 0;
  if (hdc->brush != nullptr && !hdc->brush->hollow) {
    // The interior leaves room for the border: 0, 0, 10, 10 with a one-pixel pen fills 1, 1, 9, 9.
    RECT inside{left + w, top + w, right - w, bottom - w};
    FillRect(hdc, &inside, hdc->brush);
  }
  if (w > 0) {
    RECT outer{left, top, right, bottom};
    RECT sides[4] = {{outer.left, outer.top, outer.right, outer.top + w},
                     {outer.left, outer.bottom - w, outer.right, outer.bottom},
                     {outer.left, outer.top, outer.left + w, outer.bottom},
                     {outer.right - w, outer.top, outer.right, outer.bottom}};
    for (RECT s : sides) {
      OffsetRect(&s, hdc->originX, hdc->originY);
      FillScreenRect(hdc->clip, s, hdc->pen->rgb);
    }
  }
  return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
  if (!IsLiveDc(hdc)) return 0;
  // Packs the old position with x in the low 16 bits and y in the high 16.
  const DWORD old = MAKELONG(hdc->position.x, hdc->position.y);
  hdc->position = {x, y};
  return old;
}

// Bresenham, the last point excluded as Windows draws it.
BOOL LineTo(HDC hdc, int x, int y) {
  if (!IsLiveDc(hdc)) return FALSE;
  int x0 = hdc->position.x, y0 = hdc->position.y;
  // The position moves before the pen is looked at, so a hollow pen still advances it.
  hdc->position = {x, y};
  if (hdc->pen == nullptr || hdc->pen->hollow) return TRUE;
  // dy is kept negative, so one error term serves both axes and all directions.
  const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  int error = dx + dy;
  int step = 0;
  while (x0 != x || y0 != y) {
    // A dotted pen paints every second step, starting with the first point.
    const bool on = hdc->pen->penStyle != PS_DOT || (step & 1) == 0;
    if (on) PlotClipped(hdc, x0, y0, hdc->pen->rgb);
    ++step;
    // Both tests use the error from before either step, so a diagonal move is possible. From (0,
    // 0) to (3, 1) the points drawn are (0, 0), (1, 0) and (2, 1).
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
  MarkScreenChanged();
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  if (!IsLiveDc(hdc)) return 0;
  // A point outside the clip or the screen is dropped, yet the colour is still returned.
  PlotClipped(hdc, x, y, RgbFromColorref(colour));
  MarkScreenChanged();
  return colour;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  if (!IsLiveDc(hdc)) return 0;
  const int sx = x + hdc->originX, sy = y + hdc->originY;
  // Only the screen's bounds are checked, not the clip, so the result is whatever the shared
  // picture holds there.
  if (sx < 0 || sy < 0 || sx >= host::kScreenWidth || sy >= host::kScreenHeight) return 0;
  return ColorrefFromRgb(Pixel(sx, sy));
}

// --- Text ----------------------------------------------------------------------------------------
COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  if (!IsLiveDc(hdc)) return 0;
  const COLORREF old = ColorrefFromRgb(hdc->textRgb);
  hdc->textRgb = RgbFromColorref(colour);
  return old;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
  if (!IsLiveDc(hdc)) return 0;
  const COLORREF old = ColorrefFromRgb(hdc->bkRgb);
  hdc->bkRgb = RgbFromColorref(colour);
  return old;
}

int SetBkMode(HDC hdc, int mode) {
  if (!IsLiveDc(hdc)) return 0;
  const int old = hdc->bkMode;
  // Any other mode is ignored, and the current one is returned all the same.
  if (mode == TRANSPARENT || mode == OPAQUE) hdc->bkMode = mode;
  return old;
}

namespace {
std::string_view TextArg(LPCSTR text, int count) {
  // Null text becomes an empty run. A negative count means the text runs to its terminating zero.
  if (text == nullptr) return {};
  if (count < 0) return std::string_view(text);
  return std::string_view(text, static_cast<size_t>(count));
}
}  // namespace

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* /*dx*/) {
  if (!IsLiveDc(hdc)) return FALSE;
  const std::string_view s = TextArg(text, static_cast<int>(count));
  FontFace* face = FaceOf(hdc);
  // Works on a copy, so ETO_CLIPPED narrows the clip for this call and leaves the context's own
  // untouched.
  Region clip = hdc->clip;
  if (rect != nullptr && (options & ETO_CLIPPED) != 0) {
    RECT r = *rect;
    OffsetRect(&r, hdc->originX, hdc->originY);
    RegionIntersect(clip, r);
  }
  // Backgrounds go before the glyphs: first the given rectangle, then the text's own cell in
  // OPAQUE mode. Both use the narrowed clip.
  if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
    RECT r = *rect;
    OffsetRect(&r, hdc->originX, hdc->originY);
    FillScreenRect(clip, r, hdc->bkRgb);
  }
  if (hdc->bkMode == OPAQUE) {
    RECT cell{x, y, x + TextWidth(face, s), y + MetricsOf(face).height};
    OffsetRect(&cell, hdc->originX, hdc->originY);
    FillScreenRect(clip, cell, hdc->bkRgb);
  }
  const int sx = x + hdc->originX, sy = y + hdc->originY;
  DrawTextRun(face, sx, sy, s, hdc->textRgb, clip);
  // The log receives screen coordinates and the whole text, even where the clip hid some of it.
  if (!s.empty()) host::LogText(sx, sy, static_cast<int>(hdc->textRgb), LogNameOf(face), s);
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  // A negative count is raised to 0 and draws nothing; passed on as it is, TextArg would read it
  // as "up to the terminator".
  return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(std::max(0, count)), nullptr);
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
  if (!IsLiveDc(hdc) || size == nullptr) return FALSE;
  FontFace* face = FaceOf(hdc);
  size->cx = TextWidth(face, TextArg(text, count));
  // The height is the font's cell, whatever the text, so an empty string has width 0 but a full
  // height.
  size->cy = MetricsOf(face).height;
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  SIZE size;
  if (!GetTextExtentPoint(hdc, text, count, &size)) return 0;
  // Width in the low 16 bits, height in the high 16. A return of 0 stands for failure.
  return MAKELONG(size.cx, size.cy);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  if (!IsLiveDc(hdc) || metrics == nullptr) return FALSE;
  const FontMetrics& m = MetricsOf(FaceOf(hdc));
  *metrics = {};
  metrics->tmHeight = m.height;
  metrics->tmAscent = m.ascent;
  metrics->tmDescent = m.descent;
  metrics->tmInternalLeading = m.internalLeading;
  metrics->tmAveCharWidth = m.aveCharWidth;
  metrics->tmMaxCharWidth = m.maxCharWidth;
  metrics->tmWeight = hdc->font != nullptr ? FW_NORMAL : FW_BOLD;
  metrics->tmFirstChar = 0x20;
  metrics->tmLastChar = 0xFF;
  metrics->tmDefaultChar = '?';
  metrics->tmBreakChar = ' ';
  // The same 96 dots per inch on which DialogFont bases its size.
  metrics->tmDigitizedAspectX = 96;
  metrics->tmDigitizedAspectY = 96;
  return TRUE;
}

// The picture goes to the host once per pump, not once per call.
void FlushScreenChanges() {
  if (screenChanged) {
    // Lowered before the host is told, so a change marked during that call is kept for the next
    // flush.
    screenChanged = false;
    host::Invalidate();
  }
}
