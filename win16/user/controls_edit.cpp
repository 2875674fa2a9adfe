// The EDIT class, single line: caret, typing, Backspace, Delete, arrows, Home, End, selection by
// Shift and by the mouse. Without ES_AUTOHSCROLL the text never scrolls: a character that would
// not fit the control's width is refused with a beep.
#include <algorithm>
#include <string>

#include "win16/user/private/window_internal.h"

namespace {

// Keeps one line of text with a caret and an anchor, and turns keys and mouse moves into changes
// of those three. EditWndProc hands key messages to KeyDown and Char; edits go through
// ReplaceSelection, which tests the new text, stores it and tells the parent, while plain moves go
// through MoveCaret. Both end in an invalidation, and Paint then draws everything again from the
// window's fields. Positions are character indexes from 0 to the text's size; XOf and PositionAt
// convert between them and client pixels.
constexpr int kMargin = 1;  // pixels between the border and the text
constexpr uint32_t kHighlight = 0x000080;

FontFace* FontOf(HWND hwnd) {
  return hwnd->font != nullptr && hwnd->font->face != nullptr ? hwnd->font->face : DialogFont();
}

// Caret and anchor may stand in either order, since Shift+Left puts the caret before the anchor.
// Equal values mean that nothing is selected.
size_t SelStart(HWND h) {
  return std::min(h->caret, h->anchor);
}
size_t SelEnd(HWND h) {
  return std::max(h->caret, h->anchor);
}

int TextTop(HWND hwnd) {
  RECT c;
  GetClientRect(hwnd, &c);
  // The max keeps the top of the text visible when the control is lower than a line.
  return std::max(0, (c.bottom - MetricsOf(FontOf(hwnd)).height) / 2);
}

int XOf(HWND hwnd, size_t pos) {
  return kMargin + TextWidth(FontOf(hwnd), std::string_view(hwnd->text).substr(0, pos));
}

// The inverse of XOf, for the mouse. A click on the left half of a character lands before it, on
// the right half after it: with characters 6 wide, x=3 gives 0 and x=4 gives 1. An x left of the
// text gives 0, one beyond it the text's size.
size_t PositionAt(HWND hwnd, int x) {
  FontFace* face = FontOf(hwnd);
  int left = kMargin;
  for (size_t i = 0; i < hwnd->text.size(); ++i) {
    const int w = TextWidth(face, std::string_view(hwnd->text).substr(i, 1));
    if (x < left + w / 2) return i;
    left += w;
  }
  return hwnd->text.size();
}

// Room for the text: the client width less the margins and the caret's own column.
bool Fits(HWND hwnd, const std::string& text) {
  RECT c;
  GetClientRect(hwnd, &c);
  return TextWidth(FontOf(hwnd), text) <= c.right - 2 * kMargin - 1;
}

// The parent gets EN_CHANGE inside this call and may read the control at once, so text, caret and
// anchor must be final before it.
void Changed(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  SendMessage(hwnd->parent, WM_COMMAND, static_cast<WPARAM>(hwnd->id), MAKELPARAM(0, EN_CHANGE));
}

void MoveCaret(HWND hwnd, size_t pos, bool extend) {
  // The clamp lets callers pass one past the end, as Right does at the end of the text.
  hwnd->caret = std::min(pos, hwnd->text.size());
  if (!extend) hwnd->anchor = hwnd->caret;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void ReplaceSelection(HWND hwnd, const std::string& with) {
  // The edit is made on a copy, so a refused one leaves text and selection as they were.
  std::string next = hwnd->text;
  const size_t s = SelStart(hwnd), e = SelEnd(hwnd);
  next.replace(s, e - s, with);
  // Only insertions are tested. A removal passes even if the text is still too long or too wide
  // afterwards, so the user can always shorten it.
  if (!with.empty() && (next.size() > hwnd->limit || !Fits(hwnd, next))) {
    MessageBeep(0);
    return;
  }
  hwnd->text = std::move(next);
  hwnd->caret = hwnd->anchor = s + with.size();
  Changed(hwnd);
}

void Paint(HWND hwnd, HDC dc) {
  RECT c;
  GetClientRect(hwnd, &c);
  // FillScreenRect takes screen coordinates, hence the added origin; ExtTextOut below takes client
  // ones.
  FillScreenRect(dc->clip,
                 {dc->originX, dc->originY, dc->originX + c.right, dc->originY + c.bottom},
                 kRgbWhite);
  FontFace* face = FontOf(hwnd);
  SelectObject(dc, FontObjectFor(face));
  SetBkMode(dc, TRANSPARENT);
  const int y = TextTop(hwnd);
  const bool focused = GetFocus() == hwnd;
  SetTextColor(dc, hwnd->enabled ? RGB(0, 0, 0) : RGB(0x80, 0x80, 0x80));
  ExtTextOut(dc, kMargin, y, ETO_CLIPPED, &c, hwnd->text.data(),
             static_cast<UINT>(hwnd->text.size()), nullptr);
  const size_t s = SelStart(hwnd), e = SelEnd(hwnd);
  // The selected part is drawn a second time, white on a dark band, over the full text drawn
  // above. Without the focus neither band nor caret appears.
  if (focused && s != e) {
    RECT band{XOf(hwnd, s), y, XOf(hwnd, e), y + MetricsOf(face).height};
    IntersectRect(&band, &band, &c);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 0x80));
    SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    RECT screenBand = band;
    OffsetRect(&screenBand, dc->originX, dc->originY);
    FillScreenRect(dc->clip, screenBand, kHighlight);
    const std::string_view part = std::string_view(hwnd->text).substr(s, e - s);
    ExtTextOut(dc, band.left, y, ETO_CLIPPED, &band, part.data(), static_cast<UINT>(part.size()),
               nullptr);
  }
  if (focused) {
    const int x = XOf(hwnd, hwnd->caret);
    RECT caret{x + dc->originX, y + dc->originY, x + 1 + dc->originX,
               y + MetricsOf(face).height + dc->originY};
    FillScreenRect(dc->clip, caret, kRgbBlack);
  }
}

void KeyDown(HWND hwnd, WPARAM vk) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (vk) {
    case VK_LEFT:
      // Without Shift an arrow first collapses the selection to its near end and moves no further:
      // with 2 to 5 selected, Left gives 2 and Right gives 5.
      if (!shift && hwnd->caret != hwnd->anchor)
        MoveCaret(hwnd, SelStart(hwnd), false);
      else
        MoveCaret(hwnd, hwnd->caret > 0 ? hwnd->caret - 1 : 0, shift);
      break;
    case VK_RIGHT:
      if (!shift && hwnd->caret != hwnd->anchor)
        MoveCaret(hwnd, SelEnd(hwnd), false);
      else
        MoveCaret(hwnd, hwnd->caret + 1, shift);
      break;
    case VK_HOME:
      MoveCaret(hwnd, 0, shift);
      break;
    case VK_END:
      MoveCaret(hwnd, hwnd->text.size(), shift);
      break;
    case VK_DELETE:
      if ((hwnd->style & ES_READONLY) != 0) break;
      if (hwnd->caret == hwnd->anchor) {
        if (hwnd->caret >= hwnd->text.size()) break;
        // With nothing selected, the next character becomes the selection, so that one removal
        // path serves both cases. Backspace does the same with the previous one.
        hwnd->anchor = hwnd->caret + 1;
      }
      ReplaceSelection(hwnd, "");
      break;
    default:
      break;
  }
}

void Char(HWND hwnd, WPARAM ch) {
  if ((hwnd->style & ES_READONLY) != 0) return;
  if (ch == '\b') {
    if (hwnd->caret == hwnd->anchor) {
      if (hwnd->caret == 0) return;
      hwnd->anchor = hwnd->caret - 1;
    }
    ReplaceSelection(hwnd, "");
    return;
  }
  // Enter, Tab, Escape and the other control codes also arrive as characters and must not enter
  // the text.
  if (ch < 0x20 || ch == 0x7F || ch > 0xFF) return;
  char c = static_cast<char>(ch);
  if ((hwnd->style & ES_UPPERCASE) != 0)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if ((hwnd->style & ES_LOWERCASE) != 0)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ReplaceSelection(hwnd, std::string(1, c));
}

}  // namespace

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_GETDLGCODE:
      // IsDialogMessage reads these flags: letters and arrows stay here, Tab, Enter and Escape
      // remain with the dialog, and DLGC_HASSETSEL has the text selected when Tab arrives.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_KEYDOWN:
      KeyDown(hwnd, wParam);
      return 0;
    case WM_CHAR:
      Char(hwnd, wParam);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      // SetFocus runs the parent's handlers, which may destroy this window.
      if (!IsLive(hwnd)) return 0;
      // The cast to int16_t keeps the sign: during a captured drag, x can lie left of the control,
      // and 0xFFFB must read as -5.
      const int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
      MoveCaret(hwnd, PositionAt(hwnd, x), (wParam & MK_SHIFT) != 0);
      hwnd->mouseSelecting = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (hwnd->mouseSelecting) {
        const int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
        const size_t pos = PositionAt(hwnd, x);
        if (pos != hwnd->caret) MoveCaret(hwnd, pos, true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (hwnd->mouseSelecting) {
        hwnd->mouseSelecting = false;
        ReleaseCapture();
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      SendMessage(hwnd->parent, WM_COMMAND, static_cast<WPARAM>(hwnd->id),
                  MAKELPARAM(0, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS));
      return 0;
    case EM_SETSEL: {
      const size_t n = hwnd->text.size();
      size_t start = LOWORD(static_cast<DWORD>(lParam));
      // An end of 0xFFFF is cut to the text's size, so the pair 0 and 0xFFFF selects everything.
      size_t end = HIWORD(static_cast<DWORD>(lParam));
      if (start > n) start = n;
      if (end > n) end = n;
      hwnd->anchor = start;
      hwnd->caret = end;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case EM_GETSEL:
      return static_cast<LRESULT>(
          MAKELONG(static_cast<int>(SelStart(hwnd)), static_cast<int>(SelEnd(hwnd))));
    case EM_LIMITTEXT:
      hwnd->limit = wParam == 0 ? 30000 : wParam;
      return 0;
    case WM_SETTEXT:
      DefWindowProc(hwnd, message, wParam, lParam);
      // The old positions could lie beyond the end of the new text.
      hwnd->caret = hwnd->anchor = 0;
      return TRUE;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
