// notepad: Notepad for the Windows stand-in; shows one text file.
//
//   notepad FILE          FILE is a host path (ShellExecute maps the DOS one)
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "notepad/text_view.h"
#include "win16/include/gdi.h"
#include "win16/include/user.h"
#include "win16/include/windows.h"

namespace {

// Also the length of the square arrow buttons at both ends of the bar, so painting and hit testing
// must use the same value.
constexpr int kBarWidth = 17;
constexpr int kTextMargin = 3;
constexpr int kLeftStep = 8;
// 4,194,304 bytes, and a file of exactly that size still opens. The bound also keeps the int
// arithmetic in range: a file this large made of tabs alone reaches column 33,554,432.
constexpr size_t kLargestFile = 4 * 1024 * 1024;

// The state that the window procedure's handlers share. view.lineCount must equal
// text.lines.size(), and Measure keeps lineHeight and charWidth at 1 or more because both serve as
// divisors.
struct NotepadRecord {
  TextLines text;
  TextView view;
  int leftColumn = 0;
  int lineHeight = 16;
  int charWidth = 8;
  HFONT font = nullptr;
  HWND window = nullptr;
};

NotepadRecord notepadState;

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The bar is not a window of its own but a strip of the client area, so painting and clicks both
// take its place from here. A client 600 wide gives a bar from 583 up to, not including, 600.
RECT BarRect(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return RECT{client.right - kBarWidth, 0, client.right, client.bottom};
}

// Needs the font and view.lineCount set beforehand. Only whole lines count as visible: a height of
// 410 with lines of 16 gives 25.
void Measure(HWND hwnd) {
  HDC hdc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(hdc, notepadState.font);
  TEXTMETRIC metrics;
  GetTextMetrics(hdc, &metrics);
  // The font has to leave the device context before that is released; the old object goes back in
  // first.
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  notepadState.lineHeight = std::max(1, metrics.tmHeight + metrics.tmExternalLeading);
  notepadState.charWidth = std::max(1, metrics.tmAveCharWidth);
  RECT client;
  GetClientRect(hwnd, &client);
  notepadState.view.visibleLines = std::max(1, client.bottom / notepadState.lineHeight);
  // A scroll by zero moves nothing by itself but clamps top again. With 100 lines and top at 80, a
  // window grown to 25 lines pulls top back to 75, so no empty space opens below the text.
  ScrollLines(notepadState.view, 0);
}

// Draws a raised box: fill, black border, then a white edge inside at left and top and a grey one
// at bottom and right. LineTo leaves out its end point, hence the ends one pixel further on. The
// grey lines come last and take over the corners they share with the white ones.
void Framed(HDC hdc, const RECT& r, COLORREF fill) {
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
  FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HPEN dark = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
  HGDIOBJ old = SelectObject(hdc, light);
  MoveTo(hdc, r.left + 1, r.bottom - 2);
  LineTo(hdc, r.left + 1, r.top + 1);
  LineTo(hdc, r.right - 1, r.top + 1);
  SelectObject(hdc, dark);
  MoveTo(hdc, r.left + 1, r.bottom - 2);
  LineTo(hdc, r.right - 2, r.bottom - 2);
  LineTo(hdc, r.right - 2, r.top);
  // A pen still selected must not be deleted, so the old one returns before both go.
  SelectObject(hdc, old);
  DeleteObject(light);
  DeleteObject(dark);
}

// Four rows of 1, 3, 5 and 7 pixels, starting from the tip: downwards for an up arrow, upwards for
// a down arrow. The + 1 makes up for the end point LineTo omits. The caller selects the pen.
void Arrow(HDC hdc, const RECT& box, bool up) {
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  for (int row = 0; row < 4; ++row) {
    const int y = up ? cy - 2 + row : cy + 1 - row;
    MoveTo(hdc, cx - row, y);
    LineTo(hdc, cx + row + 1, y);
  }
}

void PaintScrollBar(HDC hdc, const RECT& bar) {
  HBRUSH track = CreateSolidBrush(RGB(192, 192, 192));
  FillRect(hdc, &bar, track);
  DeleteObject(track);
  const RECT upBox{bar.left, bar.top, bar.right, bar.top + kBarWidth};
  const RECT downBox{bar.left, bar.bottom - kBarWidth, bar.right, bar.bottom};
  Framed(hdc, upBox, RGB(192, 192, 192));
  Framed(hdc, downBox, RGB(192, 192, 192));
  HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_PEN));
  Arrow(hdc, upBox, true);
  Arrow(hdc, downBox, false);
  SelectObject(hdc, old);
  // Negative when the window is too low for both buttons; ThumbOf then returns a length of zero
  // and no thumb is drawn.
  const int trackLength = bar.bottom - bar.top - 2 * kBarWidth;
  ThumbSpan thumb = ThumbOf(notepadState.view, trackLength);
  // For a text that fits, ThumbOf returns the whole track as the thumb, so the line counts are
  // compared here to leave the track plain.
  if (notepadState.view.lineCount > notepadState.view.visibleLines && thumb.length > 0) {
    const RECT box{bar.left, bar.top + kBarWidth + thumb.offset, bar.right,
                   bar.top + kBarWidth + thumb.offset + thumb.length};
    Framed(hdc, box, RGB(192, 192, 192));
  }
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  RECT text{0, 0, client.right - kBarWidth, client.bottom};
  FillRect(hdc, &text, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ old = SelectObject(hdc, notepadState.font);
  SetTextColor(hdc, RGB(0, 0, 0));
  SetBkMode(hdc, TRANSPARENT);
  const TextView& view = notepadState.view;
  // With text.right 583, a margin of 3 and characters 8 wide, 580 / 8 gives 72 whole columns;
  // adding 2 covers the one cut at the edge with one to spare. ETO_CLIPPED keeps the surplus off
  // the scroll bar.
  const int columns = (text.right - kTextMargin) / notepadState.charWidth + 2;  // a cut one too
  for (int row = 0; row < view.visibleLines && view.top + row < view.lineCount; ++row) {
    const std::string shown =
        ShownColumns(notepadState.text, static_cast<size_t>(view.top) + static_cast<size_t>(row),
                     notepadState.leftColumn, columns);
    if (shown.empty()) continue;
    ExtTextOut(hdc, kTextMargin, row * notepadState.lineHeight, ETO_CLIPPED, &text, shown.c_str(),
               static_cast<UINT>(shown.size()), nullptr);
  }
  SelectObject(hdc, old);
  PaintScrollBar(hdc, BarRect(hwnd));
  EndPaint(hwnd, &ps);
}

// Keys and clicks both scroll through here. Callers may pass a top outside the text, such as
// view.top - 1 on the first line, since ScrollTo clamps it; the left column is held at zero or
// above.
void ScrollAndShow(HWND hwnd, int top, int leftColumn) {
  const int oldTop = notepadState.view.top, oldLeft = notepadState.leftColumn;
  ScrollTo(notepadState.view, top);
  notepadState.leftColumn = std::max(0, leftColumn);
  // Nothing moved, as with Up on the first line: no log entry and no repaint.
  if (notepadState.view.top == oldTop && notepadState.leftColumn == oldLeft) return;
  // Positions are logged counting from 1, while the state counts from 0.
  LogUi("notepad top=" + std::to_string(notepadState.view.top + 1) +
        " left=" + std::to_string(notepadState.leftColumn + 1));
  InvalidateRect(hwnd, nullptr, TRUE);
}

void OnKey(HWND hwnd, WPARAM key) {
  const TextView& view = notepadState.view;
  switch (key) {
    case VK_UP:
      ScrollAndShow(hwnd, view.top - 1, notepadState.leftColumn);
      break;
    case VK_DOWN:
      ScrollAndShow(hwnd, view.top + 1, notepadState.leftColumn);
      break;
    case VK_PRIOR:
      ScrollAndShow(hwnd, view.top - PageLines(view), notepadState.leftColumn);
      break;
    case VK_NEXT:
      ScrollAndShow(hwnd, view.top + PageLines(view), notepadState.leftColumn);
      break;
    case VK_HOME:
      ScrollAndShow(hwnd, 0, 0);
      break;
    case VK_END:
      ScrollAndShow(hwnd, LastTop(view), notepadState.leftColumn);
      break;
    case VK_LEFT:
      ScrollAndShow(hwnd, view.top, notepadState.leftColumn - kLeftStep);
      break;
    case VK_RIGHT:
      ScrollAndShow(hwnd, view.top, notepadState.leftColumn + kLeftStep);
      break;
    case VK_ESCAPE:
      // Closing takes the ordinary window route: the default handling of WM_CLOSE destroys the
      // window, and WM_DESTROY then ends the message loop.
      SendMessage(hwnd, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

void OnClick(HWND hwnd, int x, int y) {
  RECT bar = BarRect(hwnd);
  if (x < bar.left) return;
  const TextView& view = notepadState.view;
  // Hit testing works from the bar's top, with the same geometry that painted the thumb. A press
  // on the thumb itself does nothing.
  switch (ScrollPartAt(view, bar.bottom - bar.top, kBarWidth, y - bar.top)) {
    case ScrollPart::UpArrow:
      ScrollAndShow(hwnd, view.top - 1, notepadState.leftColumn);
      break;
    case ScrollPart::DownArrow:
      ScrollAndShow(hwnd, view.top + 1, notepadState.leftColumn);
      break;
    case ScrollPart::PageUp:
      ScrollAndShow(hwnd, view.top - PageLines(view), notepadState.leftColumn);
      break;
    case ScrollPart::PageDown:
      ScrollAndShow(hwnd, view.top + PageLines(view), notepadState.leftColumn);
      break;
    case ScrollPart::Thumb:
      break;
  }
}

LRESULT CALLBACK NotepadWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_SIZE:
      // Measuring comes before the repaint, which relies on the new visibleLines and top.
      Measure(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      OnKey(hwnd, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      // Mouse coordinates are signed 16-bit values packed in lParam; without the cast to short,
      // 0xFFFF would read as 65535 instead of -1.
      OnClick(hwnd, static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
              static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// The whole file, or a reason why not.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  // Only a regular file holds a text: a FIFO would keep Notepad waiting for a writer for ever.
  struct stat st {};
  // A failed stat is not reported here: the open below fails as well and supplies the reason
  // through errno. Directories are turned away along with FIFOs.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "It is not a file that holds a text.";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || static_cast<size_t>(size) > kLargestFile) {
    error = "This file is too large for Notepad.";
    return false;
  }
  // Finding the size left the position at the end; without going back the read would yield
  // nothing.
  in.seekg(0);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

// Returns 2 without a file name, 1 if the file can't be read or the class can't be registered, and
// 0 after a normal close.
int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  // The whole command line is the file's name, blanks included, as Notepad takes it.
  if (commandLine == nullptr || commandLine[0] == '\0') {
    std::fputs("usage: notepad FILE\n", stderr);
    return 2;
  }
  const std::string path = commandLine;
  const std::string title = "Notepad - " + BaseName(path);
  Win16InitDesktop();

  std::string bytes, error;
  if (!ReadWholeFile(path, bytes, error)) {
    std::fprintf(stderr, "notepad: %s: %s\n", path.c_str(), error.c_str());
    std::string text = "Cannot open " + BaseName(path) + ".\n" + error;
    MessageBox(nullptr, text.c_str(), "Notepad", MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }
  // Text, line count and font are set before the window is created, because its size and paint
  // handlers read them.
  notepadState.text = SplitTextLines(std::move(bytes));
  notepadState.view.lineCount = static_cast<int>(notepadState.text.lines.size());
  // A fixed pitch is required: tabs are expanded to columns, and one charWidth stands for every
  // character.
  notepadState.font =
      CreateFont(15, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier");

  WNDCLASS wc;
  wc.lpfnWndProc = NotepadWndProc;
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "Notepad";
  if (RegisterClass(&wc) == 0) return 1;
  notepadState.window = CreateWindow("Notepad", title.c_str(), WS_OVERLAPPEDWINDOW, 12, 24, 616,
                                     432, nullptr, nullptr, Win16ProgramInstance(), nullptr);
  // Replaces the default of one visible line before the first paint.
  Measure(notepadState.window);
  LogUi("notepad open " + path + " lines=" + std::to_string(notepadState.view.lineCount));
  ShowWindow(notepadState.window, SW_SHOWNORMAL);
  UpdateWindow(notepadState.window);

  MSG msg;
  // GetMessage returns zero for the WM_QUIT that PostQuitMessage causes.
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  DeleteObject(notepadState.font);
  return 0;
}
