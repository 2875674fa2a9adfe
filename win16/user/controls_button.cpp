// The BUTTON class: push buttons, default push buttons and group boxes, with the Windows 3.1 look
// (black border with cut corners, two-pixel bevel, heavier border on the default button).
#include <algorithm>

#include "win16/user/private/window_internal.h"

namespace {

bool IsPushButton(HWND hwnd) {
  // The low four style bits hold the button type; plain and default push buttons are the two
  // lowest values, so a group box fails this test.
  return hwnd->kind == ControlKind::Button && (hwnd->style & 0x0F) <= BS_DEFPUSHBUTTON;
}

// While a push button has the focus it is the one Enter presses and it wears the heavy border;
// otherwise the dialog's default button does.
bool LooksDefault(HWND hwnd) {
  HWND focus = GetFocus();
  // The liveness test must come first, because the next operands dereference the focus handle.
  if (IsLive(focus) && focus->parent == hwnd->parent && IsPushButton(focus)) return focus == hwnd;
  return (hwnd->style & 0x0F) == BS_DEFPUSHBUTTON;
}

// Focus decides which button looks default, so moving it can change the border of a button that
// neither gained nor lost it.
void RepaintSiblingButtons(HWND hwnd) {
  if (hwnd->parent == nullptr) return;
  for (HWND sibling : hwnd->parent->children) {
    if (IsPushButton(sibling)) InvalidateRect(sibling, nullptr, FALSE);
  }
}

// The parent handles this before it returns and may destroy the button, so callers touch no window
// field afterwards.
void Notify(HWND hwnd, WORD code) {
  HWND parent = hwnd->parent;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(hwnd->id), MAKELPARAM(0, code));
}

// Takes client coordinates, with right and bottom exclusive: 0, 0, 1, 1 fills one pixel.
void Fill(HDC dc, int l, int t, int r, int b, uint32_t rgb) {
  RECT rect{l + dc->originX, t + dc->originY, r + dc->originX, b + dc->originY};
  FillScreenRect(dc->clip, rect, rgb);
}

void PaintPushButton(HWND hwnd, HDC dc) {
  RECT c;
  GetClientRect(hwnd, &c);
  const int w = c.right, h = c.bottom;
  if (w < 4 || h < 4) return;
  const bool heavy = LooksDefault(hwnd);
  // Black border, its corners left in the dialog's face colour.
  Fill(dc, 0, 0, w, h, kRgbBlack);
  Fill(dc, 0, 0, 1, 1, kRgbFace);
  Fill(dc, w - 1, 0, w, 1, kRgbFace);
  Fill(dc, 0, h - 1, 1, h, kRgbFace);
  Fill(dc, w - 1, h - 1, w, h, kRgbFace);
  // The face fill covers all but this margin of the black. A 60 by 20 default button gets its face
  // from 2,2 to 58,18.
  const int in = heavy ? 2 : 1;
  const int l = in, t = in, r = w - in, b = h - in;
  Fill(dc, l, t, r, b, kRgbFace);
  if (hwnd->pushed) {
    Fill(dc, l, t, r, t + 1, kRgbShadow);
    Fill(dc, l, t, l + 1, b, kRgbShadow);
  } else {
    // Order matters: shadow overlaps the white bands, and the last one-pixel fill restores white
    // at the lower left so the two colours meet on a diagonal.
    Fill(dc, l, t, r - 1, t + 2, kRgbWhite);
    Fill(dc, l, t, l + 2, b - 1, kRgbWhite);
    Fill(dc, l + 1, b - 2, r, b, kRgbShadow);
    Fill(dc, r - 2, t + 1, r, b, kRgbShadow);
    Fill(dc, l + 1, b - 2, l + 2, b - 1, kRgbWhite);
  }
  SelectObject(dc, hwnd->font != nullptr ? hwnd->font : FontObjectFor(DialogFont()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, hwnd->enabled ? RGB(0, 0, 0) : RGB(0x80, 0x80, 0x80));
  const int shift = hwnd->pushed ? 1 : 0;
  RECT textArea{l + 2 + shift, t + 1 + shift, r - 2 + shift, b - 1 + shift};
  DrawTextInRect(dc, hwnd->text, &textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (GetFocus() == hwnd) {
    RECT extent = textArea;
    // DT_CALCRECT only measures, and it works on a copy because textArea is still needed for
    // centring.
    DrawTextInRect(dc, hwnd->text, &extent, DT_CALCRECT | DT_SINGLELINE);
    const int tw = extent.right - extent.left, th = extent.bottom - extent.top;
    // With a text area 50 wide and text 30 wide, the box starts 8 pixels in and is 34 wide, two
    // pixels clear on each side. The clamps below keep long text's box inside the border.
    const int fx = textArea.left + (textArea.right - textArea.left - tw) / 2 - 2;
    const int fy = textArea.top + (textArea.bottom - textArea.top - th) / 2 - 1;
    RECT focus{std::max(fx, l + 1), std::max(fy, t + 1), std::min(fx + tw + 4, r - 1),
               std::min(fy + th + 2, b - 1)};
    DrawFocusRectangle(dc, focus);
  }
}

void PaintGroupBox(HWND hwnd, HDC dc) {
  RECT c;
  GetClientRect(hwnd, &c);
  SelectObject(dc, hwnd->font != nullptr ? hwnd->font : FontObjectFor(DialogFont()));
  FontFace* face = FaceOf(dc);
  const int th = MetricsOf(face).height;
  // The frame's top edge runs through the middle of the label: a height of 13 puts it at 6. The
  // label is drawn later with an opaque background, which breaks the line behind it.
  const int top = th / 2;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT frame{0, top, c.right, c.bottom};
  FrameRect(dc, &frame, black);
  if (!hwnd->text.empty()) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0xC0, 0xC0, 0xC0));
    SetTextColor(dc, RGB(0, 0, 0));
    RECT label{8, 0, c.right - 8, th};
    DrawTextInRect(dc, hwnd->text, &label, DT_LEFT | DT_SINGLELINE);
  }
}

void Click(HWND hwnd) {
  // Mouse, space bar and BM_CLICK all pass through here, so this one test silences a disabled
  // button.
  if (!hwnd->enabled) return;
  Notify(hwnd, BN_CLICKED);
}

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool groupBox = (hwnd->style & 0x0F) == BS_GROUPBOX;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (groupBox)
        PaintGroupBox(hwnd, dc);
      else
        PaintPushButton(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_GETDLGCODE:
      if (groupBox) return DLGC_STATIC;
      return DLGC_BUTTON |
             ((hwnd->style & 0x0F) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
      if (groupBox) return 0;
      SetCapture(hwnd);
      SetFocus(hwnd);
      // Focus handlers run inside SetFocus and may destroy this window, so it is checked before
      // its fields are written.
      if (!IsLive(hwnd)) return 0;
      hwnd->tracking = true;
      hwnd->pushed = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
      if (hwnd->tracking) {
        RECT c;
        GetClientRect(hwnd, &c);
        // Capture delivers positions outside the window too; the signed casts read 0xFFFB as -5
        // rather than 65531.
        const POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                      static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        const bool inside = PtInRect(&c, p);
        // Repaints only when the pointer crosses the edge. Sliding off releases the button
        // visually, and sliding back presses it again.
        if (inside != hwnd->pushed) {
          hwnd->pushed = inside;
          InvalidateRect(hwnd, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (hwnd->tracking) {
        ReleaseCapture();
        hwnd->tracking = false;
        // Saved before the reset, since only a release over the button counts. Click comes last,
        // once capture and state are already cleared.
        const bool clicked = hwnd->pushed;
        hwnd->pushed = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        if (clicked) Click(hwnd);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !groupBox) {
        Click(hwnd);
        return 0;
      }
      return 0;
    case BM_CLICK:
      if (!groupBox) Click(hwnd);
      return 0;
    case BM_SETSTYLE:
      // Replaces the low 16 bits and keeps the high ones: 0x50010000 with wParam 1 becomes
      // 0x50010001.
      hwnd->style = (hwnd->style & ~0xFFFFu) | (wParam & 0xFFFF);
      if (lParam != 0) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case BM_GETSTATE:
      // Pushed and focused together give 12.
      return (hwnd->pushed ? 4 : 0) | (GetFocus() == hwnd ? 8 : 0);
    case BM_SETSTATE:
      // Changes the look alone; the parent gets no notification.
      hwnd->pushed = wParam != 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      RepaintSiblingButtons(hwnd);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETTEXT:
      DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
