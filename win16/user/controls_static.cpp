// The STATIC class: text left, centred or right in its rectangle, word-wrapped, with the & rule
// unless SS_NOPREFIX; icons; black and grey rectangles.
#include "win16/user/private/window_internal.h"

namespace {

void Paint(HWND hwnd, HDC dc) {
  RECT c;
  GetClientRect(hwnd, &c);
  const DWORD type = hwnd->style & 0x0F;
  const uint32_t face = kRgbFace;
  switch (type) {
    case SS_ICON:
      FillScreenRect(dc->clip,
                     {dc->originX, dc->originY, dc->originX + c.right, dc->originY + c.bottom},
                     face);
      if (hwnd->icon != nullptr) DrawIcon(dc, 0, 0, hwnd->icon);
      return;
    case SS_BLACKRECT:
      FillRect(dc, &c, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return;
    default:
      break;
  }
  FillScreenRect(dc->clip,
                 {dc->originX, dc->originY, dc->originX + c.right, dc->originY + c.bottom}, face);
  SelectObject(dc, hwnd->font != nullptr ? hwnd->font : FontObjectFor(DialogFont()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, hwnd->enabled ? RGB(0, 0, 0) : RGB(0x80, 0x80, 0x80));
  UINT format = DT_EXPANDTABS;
  if (type == SS_CENTER)
    format |= DT_CENTER | DT_WORDBREAK;
  else if (type == SS_RIGHT)
    format |= DT_RIGHT | DT_WORDBREAK;
  else if (type == SS_LEFT)
    format |= DT_WORDBREAK;
  else
    format |= DT_SINGLELINE;
  if ((hwnd->style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  // A message box's text is wrapped to fit the screen, long paths included, as it was measured.
  if (hwnd->parent != nullptr && hwnd->parent->isMessageBox) format |= kDtBreakLongWords;
  DrawTextInRect(dc, hwnd->text, &c, format);
}

HICON IconNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  return LoadResourceIcon(name.c_str());
}

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if ((hwnd->style & 0x0F) == SS_ICON) {
        hwnd->icon = IconNamed(hwnd->text);
        // An icon control takes the size of its icon, whatever the template said.
        if (hwnd->icon != nullptr) {
          hwnd->rect.right = hwnd->rect.left + hwnd->icon->width;
          hwnd->rect.bottom = hwnd->rect.top + hwnd->icon->height;
        }
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT:
      DefWindowProc(hwnd, message, wParam, lParam);
      if ((hwnd->style & 0x0F) == SS_ICON) hwnd->icon = IconNamed(hwnd->text);
      return TRUE;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
