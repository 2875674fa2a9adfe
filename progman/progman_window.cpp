/*
 * Draws the groups and their items, starts the one double-clicked and serves DDE commands, all on
 * one thread around one shared record. GroupRect and ItemRect hold the whole layout, and painting
 * and hit testing both go through them, so a click lands on what was drawn. RunProgmanWindow loads
 * the state before anything can be painted, then alternates between window messages and DDE
 * polling. A DDE text changes the shared state, drops the cached icons and invalidates the window,
 * and the next paint shows the result.
 */
#include "progman/progman_window.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "win16/include/dde_server.h"
#include "win16/include/gdi.h"
#include "win16/include/process_start.h"
#include "win16/include/settings.h"
#include "win16/include/shellapi.h"
#include "win16/include/user.h"

namespace {

constexpr int kMargin = 8;
constexpr int kGroupHeight = 150;
constexpr int kGroupTitle = 18;
// A 32-pixel icon sits centred 22 pixels in, and the label starts 34 pixels down, which leaves 28
// of the cell's 62 for the title.
constexpr int kCellWidth = 76;
constexpr int kCellHeight = 62;

struct ProgmanWindowRecord {
  MenuFolders folders;
  ProgmanState state;
  // Null until CreateWindow returns; the DDE callback is registered before that and tests it.
  HWND window = nullptr;
  // Each program's own icon, read once per load of the state; null for the generic one.
  std::map<std::string, HICON> programIcons;
};

ProgmanWindowRecord progmanWindow;

// Two columns need 300 pixels each plus three margins, 624 in all; a narrower window gets one.
int GroupColumns(int clientWidth) {
  return clientWidth >= 2 * 300 + 3 * kMargin ? 2 : 1;
}

// Groups fill row by row. In a client area 640 wide each is 308 wide, and index 3 falls in column
// 1, row 1, with its corner at (324, 166).
RECT GroupRect(size_t index, int clientWidth) {
  const int columns = GroupColumns(clientWidth);
  const int width = (clientWidth - (columns + 1) * kMargin) / columns;
  const int column = static_cast<int>(index) % columns;
  const int row = static_cast<int>(index) / columns;
  RECT r;
  r.left = kMargin + column * (width + kMargin);
  r.top = kMargin + row * (kGroupHeight + kMargin);
  r.right = r.left + width;
  r.bottom = r.top + kGroupHeight;
  return r;
}

RECT ItemRect(const RECT& group, size_t index) {
  // At least one per row, since a very narrow group would otherwise give zero and the divisions
  // below would fail. A group 308 wide holds 300 / 76 = 3.
  const int perRow = std::max(1, static_cast<int>(group.right - group.left - 8) / kCellWidth);
  const int column = static_cast<int>(index) % perRow;
  const int row = static_cast<int>(index) / perRow;
  RECT r;
  r.left = group.left + 4 + column * kCellWidth;
  r.top = group.top + kGroupTitle + 6 + row * kCellHeight;
  r.right = r.left + kCellWidth;
  r.bottom = r.top + kCellHeight;
  return r;
}

// The map owns its handles, so they are destroyed before it is cleared; the generic icon is never
// stored in it.
void ForgetProgramIcons() {
  for (const auto& [program, icon] : progmanWindow.programIcons) {
    if (icon) DestroyIcon(icon);
  }
  progmanWindow.programIcons.clear();
}

// The icon the item's program carries, else the generic one.
HICON ItemIcon(const ProgmanItem& item, HICON generic) {
  // A null result is kept too, so a program without an icon is not opened again at each paint.
  auto [slot, added] = progmanWindow.programIcons.try_emplace(item.program, nullptr);
  if (added) slot->second = ExtractIcon(nullptr, item.program.c_str(), 0);
  return slot->second ? slot->second : generic;
}

void Reload() {
  ForgetProgramIcons();
  std::string error;
  if (!LoadProgmanState(progmanWindow.folders, progmanWindow.state, error)) {
    std::fprintf(stderr, "progman: %s\n", error.c_str());
  }
}

void PaintGroups(HDC hdc, int clientWidth) {
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  HBRUSH caption = CreateSolidBrush(RGB(0, 0, 128));
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
  SetBkMode(hdc, TRANSPARENT);
  for (size_t g = 0; g < progmanWindow.state.groups.size(); ++g) {
    const ProgmanGroup& group = progmanWindow.state.groups[g];
    RECT box = GroupRect(g, clientWidth);
    FillRect(hdc, &box, white);
    FrameRect(hdc, &box, black);
    RECT band{box.left + 1, box.top + 1, box.right - 1, box.top + kGroupTitle};
    FillRect(hdc, &band, caption);
    SetTextColor(hdc, RGB(255, 255, 255));
    DrawText(hdc, group.name.c_str(), static_cast<int>(group.name.size()), &band,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(hdc, RGB(0, 0, 0));
    for (size_t i = 0; i < group.items.size(); ++i) {
      RECT cell = ItemRect(box, i);
      // Cells run row by row, so once one passes the bottom, the rest do too. The second row ends
      // at 24 + 2 * 62 = 148 of 150 and fits; a third would not.
      if (cell.bottom > box.bottom) break;
      DrawIcon(hdc, cell.left + (kCellWidth - 32) / 2, cell.top, ItemIcon(group.items[i], icon));
      RECT label{cell.left, cell.top + 34, cell.right, cell.bottom};
      const std::string& title = group.items[i].title;
      DrawText(hdc, title.c_str(), static_cast<int>(title.size()), &label,
               DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
  }
  // Only this brush was created here; the other two are stock objects.
  DeleteObject(caption);
}

void StartItem(const ProgmanItem& item) {
  // A document opens in Notepad, when Notepad is a program of its own.
  std::string argv0;
  const std::string notepad = item.isDocument ? FindStandInProgram(StandInSettings().notepadProgram,
                                                                   "notepad", "notepad", argv0)
                                              : std::string();
  const bool inNotepad = !notepad.empty() && argv0.empty();
  // The document becomes Notepad's single argument, and the item's own arguments are not used.
  const int pid = inNotepad ? StartDesktopProgram(notepad, {item.program}, item.directory)
                            : StartDesktopProgram(item.program, item.arguments, item.directory);
  LogUi("exec " + item.commandLine + (pid < 0 ? " failed" : ""));
}

LRESULT CALLBACK ProgmanWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      PaintGroups(hdc, client.right);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      // Through short, so that a negative coordinate keeps its sign.
      const int x = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
      const int y = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
      RECT client;
      GetClientRect(hwnd, &client);
      size_t group = 0, item = 0;
      if (ItemAtPoint(progmanWindow.state, client.right, x, y, group, item)) {
        StartItem(progmanWindow.state.groups[group].items[item]);
      }
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Leaves group and item untouched when nothing is hit. Cells too low to be drawn are passed over,
// as in PaintGroups.
bool ItemAtPoint(const ProgmanState& state, int clientWidth, int x, int y, size_t& group,
                 size_t& item) {
  POINT p{x, y};
  for (size_t g = 0; g < state.groups.size(); ++g) {
    RECT box = GroupRect(g, clientWidth);
    if (!PtInRect(&box, p)) continue;
    for (size_t i = 0; i < state.groups[g].items.size(); ++i) {
      RECT cell = ItemRect(box, i);
      if (cell.bottom <= box.bottom && PtInRect(&cell, p)) {
        group = g;
        item = i;
        return true;
      }
    }
  }
  return false;
}

int RunProgmanWindow(const MenuFolders& folders, bool serveDde) {
  progmanWindow.folders = folders;
  Reload();
  Win16InitDesktop();
  if (serveDde) {
    std::string error;
    // A failed registration clears serveDde, so the window still runs but neither polls nor
    // unregisters.
    serveDde = DdeServerRegister(
        "PROGMAN", {"PROGMAN"},
        [](std::string_view, std::string_view command) {
          std::string failure;
          const bool done = ServeExecuteText(progmanWindow.folders, progmanWindow.state, command,
                                             failure, DdeServerStillWorking);
          if (!done) std::fprintf(stderr, "progman: %s\n", failure.c_str());
          ForgetProgramIcons();  // a text may have put a new program under a known name
          if (progmanWindow.window) InvalidateRect(progmanWindow.window, nullptr, TRUE);
          return done;
        },
        error);
  }
  WNDCLASS wc;
  // The column count depends on the width, so a resize must repaint everything; without CS_DBLCLKS
  // no double-click message would arrive.
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = ProgmanWndProc;
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = "Progman";
  if (RegisterClass(&wc) == 0) return 1;
  progmanWindow.window = CreateWindow("Progman", "Program Manager", WS_OVERLAPPEDWINDOW, 0, 0,
                                      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                      nullptr, nullptr, Win16ProgramInstance(), nullptr);
  ShowWindow(progmanWindow.window, SW_SHOWNORMAL);
  UpdateWindow(progmanWindow.window);
  MSG msg;
  for (;;) {
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    // Reached only when the message queue is empty, so window input goes ahead of DDE work.
    if (serveDde) DdeServerPoll(10);
  }
  if (serveDde) DdeServerUnregister();
  return static_cast<int>(msg.wParam);
}
