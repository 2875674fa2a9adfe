// The system menu: the list under a window's system-menu box that offers Close (Alt+F4). It opens
// on a press on the box or on Alt+Space and runs its own loop until an item is chosen or it is
// dismissed; a second press on the box soon after the first closes the window, as a double click.
#include <algorithm>
#include <string>
#include <vector>

#include "win16/user/private/window_internal.h"

namespace {

struct MenuItem {
  const char* text;  // & marks the letter that chooses it; null for a separator line
  const char* shortcut;
  // What TrackSystemMenu returns; 0 there also means dismissed, so an enabled item needs a nonzero
  // command.
  int command;
  bool enabled;
};

// Moving and sizing are not offered by this desktop; they show, greyed, where a user looks.
const std::vector<MenuItem> kItems = {{"&Move", nullptr, 0, false},
                                      {nullptr, nullptr, 0, false},
                                      {"&Close", "Alt+F4", static_cast<int>(SC_CLOSE), true}};

constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kTextLeft = 16;
constexpr int kShortcutGap = 24;
constexpr int kRightMargin = 8;

struct MenuState {
  // Index into kItems, or -1 while nothing is lit.
  int selected = -1;
  int shortcutX = 0;
};

// Points at a local of TrackSystemMenu, so it is set only while that loop runs; painting and
// Select test it for null.
MenuState* trackedMenu = nullptr;  // the menu being tracked; one at a time

// Starts at 1 to clear the border line. The three items begin at 1, 19 and 27, and an index of 3
// gives 45, the end of the list.
int ItemTop(size_t index) {
  int y = 1;
  for (size_t i = 0; i < index; ++i)
    y += kItems[i].text != nullptr ? kItemHeight : kSeparatorHeight;
  return y;
}

int ItemAt(int y) {
  for (size_t i = 0; i < kItems.size(); ++i) {
    const int top = ItemTop(i);
    const int height = kItems[i].text != nullptr ? kItemHeight : kSeparatorHeight;
    // The bottom edge belongs to the next item: y 18 is Move, 19 to 26 the separator, which gives
    // -1, and 27 to 44 Close.
    if (y >= top && y < top + height) return kItems[i].text != nullptr ? static_cast<int>(i) : -1;
  }
  return -1;
}

int NextEnabled(int from, int step) {
  const int n = static_cast<int>(kItems.size());
  for (int k = 1; k <= n; ++k) {
    // The second + n keeps the index from going negative: from 0 with step -1, -1 % 3 is -1 and
    // becomes 2. At k == n the search is back at its start, so a lone enabled item finds itself.
    const int i = ((from + step * k) % n + n) % n;
    if (kItems[static_cast<size_t>(i)].enabled) return i;
  }
  return -1;
}

char LetterOf(const char* text) {
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
    if (*p == '&' && p[1] != '\0') return p[1];
  }
  return 0;
}

bool SameLetter(int a, char b) {
  const auto lower = [](int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return lower(a) == lower(b);
}

void PaintMenu(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectObject(dc, FontObjectFor(SystemFont()));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < kItems.size(); ++i) {
    const MenuItem& item = kItems[i];
    const int top = ItemTop(i);
    if (item.text == nullptr) {
      RECT line{1, top + kSeparatorHeight / 2, client.right - 1, top + kSeparatorHeight / 2 + 1};
      FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      continue;
    }
    const bool lit = trackedMenu != nullptr && trackedMenu->selected == static_cast<int>(i);
    RECT row{1, top, client.right - 1, top + kItemHeight};
    if (lit) {
      HBRUSH navy = CreateSolidBrush(RGB(0, 0, 0x80));
      FillRect(dc, &row, navy);
      DeleteObject(navy);
    }
    SetTextColor(dc, !item.enabled ? RGB(0x80, 0x80, 0x80)
                     : lit         ? RGB(255, 255, 255)
                                   : RGB(0, 0, 0));
    RECT text{kTextLeft, top, client.right - kRightMargin, top + kItemHeight};
    DrawTextInRect(dc, item.text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (item.shortcut != nullptr && trackedMenu != nullptr) {
      RECT shortcut{trackedMenu->shortcutX, top, client.right - kRightMargin, top + kItemHeight};
      DrawTextInRect(dc, item.shortcut, &shortcut, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
  }
  EndPaint(hwnd, &ps);
}

void Select(HWND menu, int index) {
  // Mouse moves within one row stop here and cause no repaint. A real change repaints the whole
  // menu, as both the old and the new row look different.
  if (trackedMenu == nullptr || trackedMenu->selected == index) return;
  trackedMenu->selected = index;
  InvalidateRect(menu, nullptr, TRUE);
}

}  // namespace

LRESULT CALLBACK MenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PaintMenu(hwnd);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

int TrackSystemMenu(HWND window) {
  const RECT box = SystemMenuBoxRect(window);
  // An empty box means the window has no system menu; a menu already being tracked is not opened
  // twice.
  if (IsRectEmpty(&box) || trackedMenu != nullptr) return 0;
  FontFace* font = SystemFont();
  int textW = 0, shortcutW = 0;
  for (const MenuItem& item : kItems) {
    if (item.text == nullptr) continue;
    textW = std::max(textW, TextWidth(font, StripMnemonic(item.text)));
    if (item.shortcut != nullptr) shortcutW = std::max(shortcutW, TextWidth(font, item.shortcut));
  }
  MenuState state;
  state.shortcutX = kTextLeft + textW + kShortcutGap;
  const int width = state.shortcutX + shortcutW + kRightMargin;
  const int height = ItemTop(kItems.size()) + 1;
  // The menu starts below the box and leaves it uncovered, so a second press there still reaches
  // the window and can count as a double click.
  HWND menu = CreateWindow(kMenuClass, "", WS_POPUP, box.left, box.bottom + 1, width, height,
                           window, nullptr, nullptr, nullptr);
  if (menu == nullptr) return 0;
  // RouteMouse looks at this kind: a press on the menu then leaves the activation with the window.
  menu->kind = ControlKind::Menu;
  trackedMenu = &state;
  ShowWindow(menu, SW_SHOWNA);
  LogUi("menu " + QuoteForLog(window->text));

  int chosen = -1;
  bool done = false;
  while (!done) {
    // Tested on every turn, because a dispatched message can destroy the window and a host event
    // can start the shutdown.
    if (!IsLive(window) || User().shuttingDown) break;
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage has taken the quit off the queue; it is posted again with its code so that the
      // loop outside ends too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    const bool onMenu = msg.hwnd == menu;
    // Keys are addressed to the focus window, not to the menu, so the key cases do not look at
    // msg.hwnd. What is handled here never reaches a window procedure.
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (msg.wParam == VK_ESCAPE || msg.wParam == VK_MENU) {
          done = true;
        } else if (msg.wParam == VK_UP || msg.wParam == VK_DOWN) {
          // With nothing lit the search starts from item 0, so Down tries 1 and then 2, and Up
          // wraps straight to 2: both land on Close.
          Select(menu, NextEnabled(state.selected < 0 ? 0 : state.selected,
                                   msg.wParam == VK_UP ? -1 : 1));
        } else if (msg.wParam == VK_RETURN) {
          // With nothing lit, Enter leaves chosen at -1 and the menu open.
          chosen = state.selected;
          done = state.selected >= 0;
        } else if (msg.wParam == VK_F4 && msg.message == WM_SYSKEYDOWN) {
          // Alt+F4 takes the last item whatever is lit, so Close must stay last in kItems; the
          // double click below relies on this too.
          chosen = NextEnabled(-1, 1) >= 0 ? static_cast<int>(kItems.size()) - 1 : -1;
          done = true;
        } else {
          // Puts the key's character at the front of the queue, where the next turn finds it as
          // WM_CHAR or WM_SYSCHAR and compares it with the item letters.
          TranslateMessage(&msg);
        }
        break;
      case WM_CHAR:
      case WM_SYSCHAR:
        for (size_t i = 0; i < kItems.size(); ++i) {
          if (kItems[i].enabled &&
              SameLetter(static_cast<int>(msg.wParam), LetterOf(kItems[i].text))) {
            chosen = static_cast<int>(i);
            done = true;
          }
        }
        break;
      case WM_MOUSEMOVE:
        if (onMenu) {
          // The high word is y within the menu; the cast to short keeps its sign.
          const int at = ItemAt(static_cast<short>(HIWORD(static_cast<DWORD>(msg.lParam))));
          Select(menu, at >= 0 && kItems[static_cast<size_t>(at)].enabled ? at : -1);
        }
        break;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
        // A press outside the menu dismisses it and is spent.
        if (!onMenu) done = true;
        break;
      // The choice falls on the release, not the press. A release on a greyed item or the
      // separator leaves the menu open, as does one outside it, such as that of the press that
      // opened it.
      case WM_LBUTTONUP:
        if (onMenu) {
          const int at = ItemAt(static_cast<short>(HIWORD(static_cast<DWORD>(msg.lParam))));
          if (at >= 0 && kItems[static_cast<size_t>(at)].enabled) {
            chosen = at;
            done = true;
          }
        }
        break;
      case WM_NCLBUTTONDBLCLK:
        // The second press of a double click on the box: Close.
        if (msg.hwnd == window && msg.wParam == HTSYSMENU) {
          chosen = static_cast<int>(kItems.size()) - 1;
        }
        done = true;
        break;
      case WM_NCLBUTTONDOWN:
        done = true;
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
      case WM_RBUTTONUP:
        break;
      default:
        // The menu's own WM_PAINT goes out through here, as do messages for other windows.
        DispatchMessage(&msg);
        break;
    }
  }
  // Cleared before state goes out of scope; left set, it would also keep any later menu from
  // opening.
  trackedMenu = nullptr;
  // The menu may already be gone, for instance when a dispatched message destroyed it.
  if (IsLive(menu)) DestroyWindow(menu);
  // Leaving the loop without a choice gives 0. A nonzero command implies a valid index, which the
  // log line below needs to read the item's text.
  const int command = chosen >= 0 ? kItems[static_cast<size_t>(chosen)].command : 0;
  if (IsLive(window)) {
    LogUi("menu " + QuoteForLog(window->text) + " " +
          (command != 0
               ? "chose " + QuoteForLog(StripMnemonic(kItems[static_cast<size_t>(chosen)].text))
               : std::string("dismissed")));
  }
  return command;
}
