// A small Windows program over the stand-in: a full-screen window, the installer's dialogs (a
// modal one with an edit field, a modeless one kept alive by a PeekMessage loop) and one message
// box of every kind. Each answer goes to ui.log as "demo NAME=VALUE"; the exit code is 0.
//
//   win16_demo            in a window
//   HEADLESS_SCRIPT=...   headless, driven by the script
#include <cstdio>
#include <cstring>
#include <string>

#include "win16/include/gdi.h"
#include "win16/include/user.h"
#include "win16/kernel/win16_host.h"

namespace {

// Runs a fixed sequence from main: a painted main window, two modal dialogs, a modeless progress
// dialog, then the message boxes, with results reported as they come. The dialog procedures turn
// control ids into EndDialog results, 0 for going on and 1 for leaving, and DialogBox hands these
// back to main. Two variables are shared. mainWindow must be created before a dialog opens,
// because Center reads it; demoCancelled is set by InstallFilesProc while main's progress loop
// dispatches messages, and it ends that loop.
HWND mainWindow = nullptr;
bool demoCancelled = false;

// Writes the result to the log and to stdout; the stdout line goes without the "demo " prefix.
void Report(const char* name, int value) {
  LogUi(std::string("demo ") + name + "=" + std::to_string(value));
  std::printf("%s=%d\n", name, value);
}

// Puts the middle of the dialog on the middle of mainWindow, in screen coordinates. With a main
// window from 0 to 640 and a dialog 200 wide, the left edge is 320 - 100 = 220. SWP_NOSIZE makes
// the two zero sizes ignored.
void Center(HWND dialog) {
  RECT m, d;
  GetWindowRect(mainWindow, &m);
  GetWindowRect(dialog, &d);
  SetWindowPos(dialog, nullptr, (m.left + m.right) / 2 - (d.right - d.left) / 2,
               (m.top + m.bottom) / 2 - (d.bottom - d.top) / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

// The control's own text serves as the printf format, so a %s in it becomes "Demo". The result
// replaces the format, so this is run once per control.
void FormatItem(HWND dialog, int id) {
  char format[200], text[200];
  GetWindowText(GetDlgItem(dialog, id), format, sizeof format);
  std::snprintf(text, sizeof text, format, "Demo");
  SetWindowText(GetDlgItem(dialog, id), text);
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      // The extra 1 makes the 63 bands reach the bottom edge: a height of 480 gives 480 / 63 + 1 =
      // 8, and 63 * 8 = 504. The blue value runs from 0 to 62 * 4 = 248.
      const int h = r.bottom / 63 + 1;
      for (int i = 0; i < 63; ++i) {
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, (i * 4) % 256));
        RECT band{0, r.top + i * h, r.right, r.top + (i + 1) * h};
        FillRect(hdc, &band, brush);
        DeleteObject(brush);
      }
      HFONT font = CreateFont(54, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_ROMAN,
                              "Times New Roman");
      HGDIOBJ old = SelectObject(hdc, font);
      SetTextColor(hdc, RGB(255, 255, 255));
      SetBkMode(hdc, TRANSPARENT);
      TextOut(hdc, 20, 10, "Win16 Demo", 10);
      // The font must be out of the device context before it is deleted, so the earlier one goes
      // back in first.
      SelectObject(hdc, old);
      DeleteObject(font);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

BOOL CALLBACK WelcomeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) {
    Center(dialog);
    char caption[10], text[80];
    GetWindowText(dialog, caption, sizeof caption);
    std::snprintf(text, sizeof text, caption, "Demo");
    SetWindowText(dialog, text);
    FormatItem(dialog, 901);
    FormatItem(dialog, 902);
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == 1) EndDialog(dialog, 0);
  // Leaving needs a Yes; after a No, EndDialog is not called and the dialog stays open.
  if (message == WM_COMMAND && wParam == 2) {
    if (MessageBox(dialog, "Do you wish to leave the demo?", "Exit Demo",
                   MB_YESNO | MB_ICONQUESTION) == IDYES) {
      EndDialog(dialog, 1);
    }
  }
  return FALSE;
}

BOOL CALLBACK InstallToProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) {
    Center(dialog);
    FormatItem(dialog, 901);
    FormatItem(dialog, 902);
    SetWindowText(GetDlgItem(dialog, 101), "C:\\DEMO");
    return TRUE;
  }
  // Both buttons log the path and differ just in the result. The text is fetched before EndDialog,
  // while the edit field still exists; the buffer holds 130 characters and the terminator.
  if (message == WM_COMMAND && (wParam == 1 || wParam == 2)) {
    char path[131];
    SendMessage(GetDlgItem(dialog, 101), WM_GETTEXT, sizeof path, reinterpret_cast<LPARAM>(path));
    LogUi(std::string("demo path=") + path);
    EndDialog(dialog, wParam == 1 ? 0 : 1);
  }
  return FALSE;
}

BOOL CALLBACK InstallFilesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) {
    Center(dialog);
    return TRUE;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(dialog, &ps);
    RECT r;
    GetWindowRect(GetDlgItem(dialog, 201), &r);
    // The frame lies one pixel outside the bar: 302 x 22 around the 300 x 20 that DrawProgress
    // fills. GetWindowRect answers in screen coordinates, hence the conversion to the dialog's
    // own.
    POINT p{r.left - 1, r.top - 1};
    ScreenToClient(dialog, &p);
    Rectangle(hdc, p.x, p.y, p.x + 302, p.y + 22);
    EndPaint(dialog, &ps);
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == 2) {
    if (MessageBox(dialog, "Stop copying?", "Demo", MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // The loop in main tests this before its next step, so no further progress is drawn after a
      // Yes.
      demoCancelled = true;
      EndDialog(dialog, 1);
    } else {
      // Paints at once whatever the message box left invalid, without waiting for the loop to
      // fetch the paint message.
      UpdateWindow(dialog);
    }
  }
  return FALSE;
}

// Draws straight into the dialog, outside WM_PAINT, at 3 pixels per percent, so 100 fills the
// 300-pixel bar.
void DrawProgress(HWND dialog, int percent) {
  HDC hdc = GetDC(dialog);
  RECT r;
  GetWindowRect(GetDlgItem(dialog, 201), &r);
  POINT p{r.left, r.top};
  ScreenToClient(dialog, &p);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT done{p.x, p.y, p.x + 3 * percent, p.y + 20};
  FillRect(hdc, &done, blue);
  DeleteObject(blue);
  RECT rest{p.x + 3 * percent + 1, p.y, p.x + 300, p.y + 20};
  FillRect(hdc, &rest, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  char text[8];
  std::snprintf(text, sizeof text, "%d%%", percent);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(255, 255, 255));
  // The same text is drawn twice in one place, white where it lies on the blue part and black on
  // the rest, so it stays readable as the edge passes under it. At 50 percent the blue is 150
  // pixels wide, so the text, which starts at 130, is white for its first 20 pixels.
  ExtTextOut(hdc, p.x + 130, p.y + 2, ETO_CLIPPED, &done, text,
             static_cast<UINT>(std::strlen(text)), nullptr);
  SetTextColor(hdc, RGB(0, 0, 0));
  ExtTextOut(hdc, p.x + 130, p.y + 2, ETO_CLIPPED, &rest, text,
             static_cast<UINT>(std::strlen(text)), nullptr);
  ReleaseDC(dialog, hdc);
}

}  // namespace

int main() {
  host::Init(Win16HostOptions(ReadWin16Environment("win16 demo").host));
  Win16InitDesktop();
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWndProc;
  wc.hIcon = LoadIcon(Win16ProgramInstance(), "Setup");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "Demo Window";
  if (RegisterClass(&wc) == 0) return 1;
  mainWindow =
      CreateWindow("Demo Window", "Demo Window", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                   GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
  ShowWindow(mainWindow, SW_SHOWNORMAL);
  UpdateWindow(mainWindow);

  FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(WelcomeProc), nullptr);
  Report("welcome", DialogBox(nullptr, "dlg_Welcome", mainWindow, reinterpret_cast<DLGPROC>(proc)));
  // Freed after DialogBox has returned, since the dialog calls its procedure through this pointer
  // until then.
  FreeProcInstance(proc);
  Report("installto", DialogBox(nullptr, "dlg_installto", mainWindow, InstallToProc));

  HWND files = CreateDialog(nullptr, "DLG_INSTALLFILES", mainWindow, InstallFilesProc);
  SetWindowText(GetDlgItem(files, 102), "Demo & files");
  SetWindowText(GetDlgItem(files, 1001), "A:\\DEMO.EX_");
  SetWindowText(GetDlgItem(files, 1002), "C:\\DEMO\\DEMO.EXE");
  // Counts 0, 2, ... 100: 51 steps with a 20 ms sleep in each, unless cancelled.
  for (int percent = 0; percent <= 100 && !demoCancelled; percent += 2) {
    DrawProgress(files, percent);
    host::SleepMs(20);
    MSG msg;
    // PeekMessage does not wait, so the bar advances without input; at most one message is taken
    // per step. The "Stop copying?" box opens inside DispatchMessage, so progress stands still
    // until it is answered.
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  Report("cancelled", demoCancelled ? 1 : 0);
  DestroyWindow(files);

  Report("ok", MessageBox(mainWindow, "Everything went well.", "Demo", MB_OK | MB_ICONINFORMATION));
  Report("okcancel", MessageBox(mainWindow, "Please insert disk #2", "New Disk Needed",
                                MB_OKCANCEL | MB_ICONSTOP));
  Report("yesno",
         MessageBox(mainWindow, "C:\\DEMO\\DEMO.EXE already exists.\nDo you wish to overwrite it?",
                    "File Already Exists", MB_YESNO | MB_ICONQUESTION));
  Report("exclamation",
         MessageBox(nullptr,
                    "Error initializing Demo Setup. Please exit and restart Windows, then try "
                    "again.",
                    "Setup", MB_OK | MB_ICONEXCLAMATION));
  DestroyWindow(mainWindow);
  host::Exit(0);
}
