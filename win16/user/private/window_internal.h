// The records behind HWND, shared by USER's sources of the stand-in, over GDI's own internals.
// Program code never includes this header.
#pragma once

// Program code (setup, Program Manager, Notepad) sees win16's public headers alone.
#ifdef ZORVADEK_PROGRAM_CODE
#error "program code includes an internal header of win16: use win16/include/ instead"
#endif

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "win16/gdi/private/gdi_internal.h"
#include "win16/include/resource.h"
#include "win16/include/user.h"
#include "win16/kernel/win16_host.h"

// --- Windows -------------------------------------------------------------------------------------
struct ClassRecord {
  std::string name;
  WNDCLASS wc;
};

enum class ControlKind : uint8_t { None, Button, Static, Edit, Dialog, Menu };

struct WindowRecord {
  const ClassRecord* wndClass = nullptr;
  WNDPROC proc = nullptr;
  ControlKind kind = ControlKind::None;
  DWORD style = 0;
  std::string text;
  RECT rect;              // the whole window, screen coordinates
  HWND parent = nullptr;  // child windows
  HWND owner = nullptr;   // top-level windows
  int id = 0;
  std::vector<HWND> children;
  bool visible = false;
  bool enabled = true;
  bool destroying = false;
  // What needs painting: the client update rectangle (client coordinates) and the frame.
  bool hasUpdate = false;
  RECT update;
  bool eraseNeeded = false;
  bool frameDirty = false;
  HFONT font = nullptr;
  // Dialogs.
  DLGPROC dialogProc = nullptr;
  bool dialogEnded = false;
  int dialogResult = 0;
  HWND lastFocus = nullptr;
  int defId = IDOK;
  bool modal = false;
  // The windows a modal loop disabled (its owner; for a message box every other top-level window
  // of the program), enabled again at its end, and the window that was active before it.
  std::vector<HWND> disabledWindows;
  HWND activeBefore = nullptr;
  bool isMessageBox = false;
  bool closedByShutdown = false;  // the shutdown has sent it WM_CLOSE
  // Buttons.
  bool pushed = false;    // drawn pressed
  bool tracking = false;  // the mouse went down on it
  bool spaceDown = false;
  // Static icons.
  HICON icon = nullptr;
  // Edit controls: positions are byte offsets into text.
  size_t caret = 0;
  size_t anchor = 0;
  bool mouseSelecting = false;
  size_t limit = 30000;
};

struct UserState {
  std::vector<std::unique_ptr<ClassRecord>> classes;
  std::vector<std::unique_ptr<WindowRecord>> windows;
  std::vector<HWND> zOrder;  // top-level windows, bottom first
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  bool desktopReady = false;
  bool iconSet = false;
  // Set by StartStandIn: the host starts with the desktop, with these options.
  bool startHost = false;
  host::Options hostOptions;
  // The host's window was closed: every modal loop closes its dialog (WM_ENDSESSION).
  bool shuttingDown = false;
};
UserState& User();

bool IsLive(HWND hwnd);
RECT ClientScreenRect(HWND hwnd);
HWND TopLevelOf(HWND hwnd);
// The screen area where a window (its client area or the whole window) is visible.
Region VisibleRegion(HWND hwnd, bool clientOnly);
// Screen area uncovered: the desktop repaints it and the windows under it are invalidated.
void ExposeScreenRect(const RECT& rect);
// Paints the frame (border, caption, system-menu box) of a top-level window or bordered control.
void PaintFrame(HWND hwnd);
// The next window that needs WM_PAINT, in painting order, or null.
HWND NextWindowToPaint();
void ActivateWindow(HWND hwnd);
// The system-menu box in a top-level window's caption (screen coordinates), empty when it has none.
RECT SystemMenuBoxRect(HWND hwnd);
// Opens the system menu of a top-level window under its box and runs it until an item is chosen
// (its SC_ command) or the menu is dismissed (0).
int TrackSystemMenu(HWND window);
LRESULT CALLBACK MenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
constexpr const char* kMenuClass = "#32768";
// The front-most visible window that takes input, or null.
HWND TopMostEnabledWindow();
// The window that takes keyboard input and script presses: the active top-level window.
HWND ActiveTopLevel();
// Describes a window for ui.log: its kind ("window", "dialog", "msgbox"), caption, texts, buttons.
std::string DescribeForLog(HWND hwnd);
std::string StripMnemonic(std::string_view text);
std::string QuoteForLog(std::string_view text);

// --- Controls (controls_*.cpp) -------------------------------------------------------------------
LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void RegisterBuiltInClasses();
// The dialog class that dialogs and message boxes are made of.
constexpr const char* kDialogClass = "#32770";
// Dialog units to pixels with a font's base units: x * width / 4, y * height / 8.
RECT DialogUnitsToPixels(const FontMetrics& font, RECT units);
// The modal part of DialogBox and MessageBox: disables the owner, shows the dialog, runs the loop
// until EndDialog, enables the owner, destroys the dialog; the value given to EndDialog.
int RunModalDialog(HWND dialog, HWND owner);
// The stand-in's own DrawText flag, beyond those of Windows: with DT_WORDBREAK, a word wider than
// the line (a long path, say) is broken too, after its last backslash that fits, else after its
// last character that fits, so that the text never passes the width it was given.
constexpr UINT kDtBreakLongWords = 0x80000000u;
// Text drawing with the & rule, word wrap and alignment (DrawText's engine).
int DrawTextInRect(HDC hdc, std::string_view text, RECT* rect, UINT format);
void DrawFocusRectangle(HDC hdc, const RECT& rect);

// --- Messages (message_queue.cpp) ----------------------------------------------------------------
// Turns one host event into queued messages (keys to the focus, the mouse to the window under it,
// script verbs to their handlers).
void QueueHostEvent(const host::Event& event);
void RemoveMessagesFor(HWND hwnd);
// Runs a modal loop until *done: messages through IsDialogMessage for the dialog.
void RunModalLoop(HWND dialog, const bool* done);
