// USER: windows, messages, dialogs, controls and message boxes, as a Windows 3.1 program calls
// them. Everything draws into the host's 640x480 picture; see win16/README.md for the ui.log format
// and the script verbs "press" and "answer".
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "win16/include/types.h"

// --- Procedures ----------------------------------------------------------------------------------
using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
// void(*)() is the generic procedure type compilers let any procedure be cast to and back.
using FARPROC = void(CALLBACK*)();

// Resource names are either strings or small numbers disguised as pointers.
inline LPCSTR MAKEINTRESOURCE(unsigned id) {
  // The result is a number in pointer form: id 3 becomes address 3. It must pass IS_INTRESOURCE
  // before anything reads it as a string. Going through uintptr_t widens the id to pointer size
  // first.
  return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id));
}
// Anything below 0x10000 counts as a number, so 32512 (0x7F00) is one, while an id of 70000 would
// be taken for a string address. A null name also gives true, as number 0.
inline bool IS_INTRESOURCE(LPCSTR name) {
  return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

// Each half is cut to 16 bits, so a negative coordinate keeps only its bit pattern: MAKELPARAM(-1,
// 2) is 0x0002FFFF. LOWORD then gives 65535, and the reader must cast it to int16_t to get -1
// back. Without the mask, the sign bits of low would overwrite high.
constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>((static_cast<DWORD>(low) & 0xFFFF) |
                             ((static_cast<DWORD>(high) & 0xFFFF) << 16));
}
// The same packing as MAKELPARAM, but left as an unsigned 32-bit value; LOWORD and HIWORD take it
// apart again.
constexpr DWORD MAKELONG(int low, int high) {
  return (static_cast<DWORD>(low) & 0xFFFF) | ((static_cast<DWORD>(high) & 0xFFFF) << 16);
}

// --- Messages ------------------------------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
// Ends a message loop: GetMessage returns 0 when it takes this message. It is requested through
// PostQuitMessage and belongs to no window, so it does not reach a window procedure through
// DispatchMessage.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
// wParam TRUE: the machine shuts down (the host's window was closed); the program ends its work
// now, without questions. Every modal box and dialog open then, or opened later, is closed as by
// Escape.
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_GETDLGCODE = 0x0087;
// Presses outside the client area: wParam the part hit (HTCAPTION, HTSYSMENU), lParam the screen
// point.
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr WPARAM HTCAPTION = 2;
constexpr WPARAM HTSYSMENU = 3;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
// The SYS variants carry keys pressed while Alt is held, so a handler for WM_KEYDOWN alone misses
// combinations such as Alt+F4.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
// Numbers from here up have a meaning only within one window class, so the same value may be
// reused for different classes.
constexpr UINT WM_USER = 0x0400;

// Button, edit and dialog messages carry their Windows 3.1 numbers (WM_USER based).
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;
constexpr UINT BM_SETSTYLE = WM_USER + 4;
// Equal to BM_GETCHECK and DM_GETDEFID, all 0x0400. The receiving window's class decides the
// meaning, so sending an EM_ message to a button makes it act on a BM_ one.
constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
// The stand-in's own: a click as the user would make it (posted by the "press" verb).
constexpr UINT BM_CLICK = 0x00F5;

// Windows uses the low four bits of WM_SYSCOMMAND's wParam itself, so mask with 0xFFF0 before
// comparing with these.
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_MOUSEMENU = 0xF090;
constexpr UINT SC_KEYMENU = 0xF100;

// WM_COMMAND: wParam is the control's number; HIWORD(lParam) its notification code.
constexpr WORD BN_CLICKED = 0;
// HIWORD takes a DWORD, so an lParam wider than 32 bits loses its upper part before the code is
// read: 0x03000000 gives EN_CHANGE.
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_MAXTEXT = 0x0501;

// Bits a control returns for WM_GETDLGCODE. They tell the dialog keyboard handling which keys to
// leave to the control; without DLGC_WANTARROWS, for example, the arrow keys move the focus
// instead of the caret.
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// Button and key states, combined in the wParam of the mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;

// --- Window styles -------------------------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, exactly WS_BORDER | WS_DLGFRAME. A plain nonzero test is also true for a window that
// has only a border, so compare (style & WS_CAPTION) with WS_CAPTION.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// This and WS_MAXIMIZEBOX reuse the bits of WS_GROUP and WS_TABSTOP. The bits mean grouping and
// tab order on a control, but caption buttons on a window that has a caption.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Comes to 0x00CF0000. It does not contain WS_VISIBLE, so a window made with it alone needs
// ShowWindow.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The low 16 style bits belong to the window class, so the DS_, BS_, SS_ and ES_ values overlap
// and can be read only once the class is known.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

// The button kinds are numbers, not flags: BS_AUTOCHECKBOX (3) has the bits of both
// BS_DEFPUSHBUTTON and BS_CHECKBOX. Mask the low four bits and compare the whole value.
constexpr DWORD BS_PUSHBUTTON = 0x00;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
constexpr DWORD BS_OWNERDRAW = 0x0B;

// Static kinds are numbers too, with SS_ICON (3) equal to SS_CENTER | SS_RIGHT; SS_NOPREFIX is a
// separate flag that can be added to one.
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_SIMPLE = 0x0B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
constexpr DWORD SS_NOPREFIX = 0x80;

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_SAVEBITS = 0x0800;

// The most negative int, -2147483648, which no real position or size uses. Check for it before
// doing arithmetic on the value, since subtracting from it overflows.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// --- ShowWindow, SetWindowPos, PeekMessage -------------------------------------------------------
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// Most of these bits switch something off, so flags of 0 mean resize, move, reorder and activate.
// To show a window and leave its place and order alone, pass SWP_NOSIZE | SWP_NOMOVE |
// SWP_NOZORDER | SWP_SHOWWINDOW, 0x0047.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// --- System metrics ------------------------------------------------------------------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_MOUSEPRESENT = 19;

// --- Message boxes -------------------------------------------------------------------------------
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
// The icons are values of one four-bit field, not flags: MB_ICONEXCLAMATION (0x30) contains the
// bits of both MB_ICONHAND and MB_ICONQUESTION.
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
// The masks split a type into its fields. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 |
// MB_TASKMODAL is 0x2124: type 4, icon 0x20 and default button 0x0100, with the modality bits
// above all three.
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFMASK = 0x0F00;

constexpr int IDOK = 1;
// Also the control number that dialogs use for Escape, so a Cancel button needs this id to answer
// that key; IDOK plays the same part for Enter.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// --- Keys ----------------------------------------------------------------------------------------
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
// These are key codes, not characters, and some coincide with ASCII: 0x2E is the Delete key in
// WM_KEYDOWN but a full stop in WM_CHAR. VK_MENU is Alt; VK_PRIOR and VK_NEXT are Page Up and Page
// Down.
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;

// --- Stock resources -----------------------------------------------------------------------------
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
// A reinterpret_cast is not allowed in a constant expression, so these are inline const rather
// than constexpr and cannot be case labels.
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);

// --- Records -------------------------------------------------------------------------------------
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  // With no brush here, the default procedure has nothing to erase with, and the window must paint
  // its own background.
  HBRUSH hbrBackground = nullptr;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

struct MSG {
  // Null for a message that belongs to no window, such as WM_QUIT.
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};
using LPMSG = MSG*;

// Filled by BeginPaint and handed unchanged to EndPaint. Keep one per paint, and stop using its
// hdc after EndPaint.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[16] = {};
};

// --- Windows -------------------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
// For a child window the menu argument carries the control's number instead of a menu, the number
// GetDlgItem looks for and WM_COMMAND reports.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmdShow);
void UpdateWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void SetWindowText(HWND hwnd, LPCSTR text);
// size counts the terminating NUL, whereas GetWindowTextLength does not: a text of 10 characters
// needs a buffer and a size of 11.
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
void GetWindowRect(HWND hwnd, RECT* rect);
void GetClientRect(HWND hwnd, RECT* rect);
// Converts the point in place, so calling it twice on the same POINT shifts it twice;
// ClientToScreen is the inverse.
void ScreenToClient(HWND hwnd, POINT* point);
void ClientToScreen(HWND hwnd, POINT* point);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
HWND GetParent(HWND hwnd);
// The front-most visible window that owner owns, else owner itself.
HWND GetLastActivePopup(HWND owner);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetFocus();
HWND SetFocus(HWND hwnd);
// Sends mouse messages to hwnd even when the pointer is outside it, until ReleaseCapture; each
// capture taken on a button press needs its release.
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND WindowFromPoint(POINT point);
int GetSystemMetrics(int index);

// Only marks an area as needing paint, with a null rect meaning the whole client area; the drawing
// happens later in WM_PAINT, or at once through UpdateWindow.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);

// Procedure instances were thunks binding a procedure to its data segment; a flat program needs
// none, so the procedure is its own instance.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

// --- Messages ------------------------------------------------------------------------------------
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
// Waits for a message and returns 0 for WM_QUIT, so it can be the condition of the loop. A
// filterMin and filterMax of 0 let every message through.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Adds a WM_CHAR message for a key press that yields a character and leaves msg as it is, so it
// must run before DispatchMessage and does not replace it.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Returns only after the window procedure has handled the message, with its result; PostMessage
// queues the message and returns at once, so pointers to locals must not travel in a posted one.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// The key is down when the top bit is set, which makes the short negative: test for < 0. The
// lowest bit is the toggle state.
short GetKeyState(int virtualKey);
// Milliseconds since the machine started.
DWORD GetTickCount();
void MessageBeep(UINT type);

// --- Dialogs -------------------------------------------------------------------------------------
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                   LPARAM initParam);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc);
// Returns while the dialog is still open, so the caller's own message loop has to offer it
// messages through IsDialogMessage. initParam arrives as the lParam of WM_INITDIALOG.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                       LPARAM initParam);
// The result becomes the return value of the DialogBox call that opened the dialog. For a dialog
// made by CreateDialog use DestroyWindow.
void EndDialog(HWND dialog, int result);
// A true result means the message has been dealt with, so skip TranslateMessage and
// DispatchMessage for it; otherwise the key would act twice.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Turns dialog units into pixels in place: a horizontal unit is a quarter of the base width and a
// vertical one an eighth of the base height. With a base of 8 by 16, a size of 50 by 14 becomes
// 100 by 28.
void MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// --- The stand-in's own ------------------------------------------------------------------------
// A handler for a script verb that arrives while the program pumps messages.
using ScriptVerbHandler = std::function<void(std::string_view argument)>;
// The handler may capture state, which must outlive its registration. Its argument is a view, so
// copy the text if it is needed after the handler returns.
void RegisterScriptVerb(std::string_view verb, ScriptVerbHandler handler);
// The program's instance handle, as WinMain receives it: opaque, never null.
HINSTANCE Win16ProgramInstance();
// Starts the desktop (the first USER call does it when nobody did).
void Win16InitDesktop();
// One line into ui.log (see win16/README.md).
void LogUi(std::string_view line);
