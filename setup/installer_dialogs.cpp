/*
 * Shows the installer's windows and turns the user's answers into 0 to go on or 1 to stop. The
 * welcome and destination dialogs are modal and return once their procedure calls EndDialog, while
 * the progress dialog is modeless so that the copy can run in the same thread while it is open.
 * The procedures share SetupInfo for the texts and the destination, and two flags that stop the
 * run: shuttingDown, set by the main window, and CancelRequested, set by the progress dialog.
 * hInstance and hMainWnd must be set before a dialog opens, since its procedure centers it on the
 * main window.
 */
#include "setup/installer_dialogs.h"

#include <cstring>
#include <string>

#include "setup/file_copy.h"
#include "setup/setup_globals.h"
#include "setup/setup_script.h"

namespace {

constexpr int kDestinationEdit = 101;
constexpr int kProgressAnchor = 201;
constexpr int kBarWidth = 300;
constexpr int kBarHeight = 20;

DLGPROC AsDialogProc(FARPROC proc) {
  return reinterpret_cast<DLGPROC>(proc);
}
FARPROC AsFarProc(DLGPROC proc) {
  return reinterpret_cast<FARPROC>(proc);
}

// Runs one modal dialog of the installer through its procedure instance.
int RunDialog(HWND owner, LPCSTR templateName, DLGPROC procedure) {
  FARPROC instance = MakeProcInstance(AsFarProc(procedure), hInstance);
  const int result = DialogBox(hInstance, templateName, owner, AsDialogProc(instance));
  FreeProcInstance(instance);
  return result;
}

// The bar has no control of its own: the top left corner of control 201 places it. GetWindowRect
// answers in screen coordinates, so the corner is converted to the client coordinates that drawing
// in the dialog uses.
POINT AnchorOfBar(HWND hDlg) {
  RECT anchor;
  GetWindowRect(GetDlgItem(hDlg, kProgressAnchor), &anchor);
  POINT corner{anchor.left, anchor.top};
  ScreenToClient(hDlg, &corner);
  return corner;
}

const char* DosErrorReason(int code) {
  switch (code) {
    case dos::kEmfile:
      return "too many files are open";
    case dos::kEinval:
      return "the name is not valid";
    default:
      return "DOS reported an error";
  }
}

// DOS drops the blanks and dots that end a name ("C:\\GAMES. " is C:\\GAMES); the path the
// installer goes on with, and hands to Program Manager, drops them too, so that no blank is left
// to split a program item's path.
void DropTrailingBlanksAndDots(char* path) {
  std::string out;
  std::string name;
  auto endName = [&] {
    size_t keep = name.size();
    while (keep > 0 && (name[keep - 1] == ' ' || name[keep - 1] == '.')) --keep;
    // "." and ".." name directories and stay as they are.
    if (name != "." && name != "..") name.resize(keep);
    out += name;
    name.clear();
  };
  for (const char* p = path; *p != '\0'; ++p) {
    // A colon ends a name only as the second character of the path, after a drive letter. In
    // "C:.." the ".." is therefore a name of its own and is kept.
    if (*p == '\\' || *p == '/' || (*p == ':' && out.empty() && name.size() == 1)) {
      endName();
      out += *p;
    } else {
      name += *p;
    }
  }
  endName();
  std::strcpy(path, out.c_str());
}

}  // namespace

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(hwnd, &paint);
      PaintBackground(hwnd, hdc, 63);
      HFONT font = CreateFont(54, 0, 0, 0, 700, TRUE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_ROMAN | DEFAULT_PITCH,
                              "Times New Roman");
      HGDIOBJ old = SelectObject(hdc, font);
      SetTextColor(hdc, RGB(255, 255, 255));
      SetBkMode(hdc, TRANSPARENT);
      TextOut(hdc, 20, 10, SetupInfo.AppName, static_cast<int>(std::strlen(SetupInfo.AppName)));
      SelectObject(hdc, old);
      DeleteObject(font);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_ENDSESSION:
      // A zero wParam means that the session goes on after all, so the flag is left alone then.
      if (wParam != 0) shuttingDown = 1;
      return 0;
    case WM_CLOSE: {
      // The full-screen window is not closed by itself: a Close (Alt+F4 after a press on the
      // gradient) goes to the dialog of the moment, whose Exit or Cancel decides.
      HWND popup = GetLastActivePopup(hwnd);
      // A dialog's default handling turns WM_CLOSE into an IDCANCEL command, which leads to
      // ConfirmExit. With no popup open, the window handed back is hwnd itself and the message is
      // dropped.
      if (popup != hwnd) SendMessage(popup, WM_CLOSE, 0, 0);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void PaintBackground(HWND hwnd, HDC hdc, int bands) {
  RECT client;
  GetClientRect(hwnd, &client);
  // The added 1 makes up for the rounding down, so the bands reach the bottom edge: a height of
  // 480 with 63 bands gives 8 pixels each, 504 in all. bands must not be 0.
  const int bandHeight = client.bottom / bands + 1;
  // With 63 bands the step is 4, so blue runs from 0 at the top to 248 in the last band.
  const int step = 255 / bands;
  for (int i = 0; i < bands; ++i) {
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, (i * step) % 256));
    RECT band{0, client.top + i * bandHeight, client.right, client.top + (i + 1) * bandHeight};
    FillRect(hdc, &band, brush);
    DeleteObject(brush);
  }
}

void CenterDialog(HWND main, HWND hDlg) {
  RECT m, d;
  GetWindowRect(main, &m);
  GetWindowRect(hDlg, &d);
  // Both rectangles are in screen coordinates: a main window from 0 to 640 and a dialog 200 wide
  // give x = 320 - 100 = 220. The zero sizes passed below are ignored because of SWP_NOSIZE.
  const int x = (m.left + m.right) / 2 - (d.right - d.left) / 2;
  const int y = (m.top + m.bottom) / 2 - (d.bottom - d.top) / 2;
  SetWindowPos(hDlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

// The control's text from the dialog template serves as the wsprintf format, with AppName as its
// one argument, so it may hold at most one %s. The result replaces the format, which is why this
// runs once, at WM_INITDIALOG.
void FormatDlgItemText(HWND hDlg, int id) {
  char format[200] = {};
  char text[kWsprintfLimit] = {};
  GetDlgItemText(hDlg, id, format, sizeof format);
  wsprintf(text, format, SetupInfo.AppName);
  text[199] = '\0';
  SetDlgItemText(hDlg, id, text);
}

bool ConfirmExit(HWND owner) {
  // The user closed the window: that is the answer already.
  if (shuttingDown != 0) return true;
  char text[300];
  char caption[100];
  wsprintf(text, "Setup has not completed the installation of %s.\n Do you wish to exit Setup now?",
           SetupInfo.AppName);
  wsprintf(caption, "Exit %s Setup", SetupInfo.AppName);
  // The box may also have been closed by the shutdown while it was open.
  return MessageBox(owner, text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES || shuttingDown != 0;
}

BOOL CALLBACK WELCOMEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterDialog(hMainWnd, hDlg);
      char format[10] = {};
      char caption[100] = {};
      GetWindowText(hDlg, format, sizeof format);
      // The caption is a format as well, of which at most nine characters are read.
      wsprintf(caption, format, SetupInfo.AppName);
      SetWindowText(hDlg, caption);
      FormatDlgItemText(hDlg, 901);
      FormatDlgItemText(hDlg, 902);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK) {
        EndDialog(hDlg, 0);
      } else if (wParam == IDCANCEL && ConfirmExit(hDlg)) {
        EndDialog(hDlg, 1);
      }
      return FALSE;
    default:
      return FALSE;
  }
}

int WelcomeDialog(HWND owner) {
  return RunDialog(owner, "dlg_Welcome", WELCOMEDLGPROC) != 0 ? 1 : 0;
}

BOOL CALLBACK INSTALLTODLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterDialog(hMainWnd, hDlg);
      FormatDlgItemText(hDlg, 901);
      FormatDlgItemText(hDlg, 902);
      SetDlgItemText(hDlg, kDestinationEdit, SetupInfo.DestDir);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        // ValidateDestination closes the dialog itself when the directory is usable; otherwise it
        // stays open for another try.
        ValidateDestination(hDlg);
      } else if (wParam == IDCANCEL && ConfirmExit(hDlg)) {
        EndDialog(hDlg, 1);
      }
      return FALSE;
    default:
      return FALSE;
  }
}

int InstallToDialog(HWND owner) {
  return RunDialog(owner, "dlg_InstallTo", INSTALLTODLGPROC) != 0 ? 1 : 0;
}

void ValidateDestination(HWND hDlg) {
  char message[400];
  // A longer path would be cut to its first 130 characters and another directory made.
  if (GetWindowTextLength(GetDlgItem(hDlg, kDestinationEdit)) > 130) {
    MessageBox(hDlg, "The directory you have entered is longer than 130 characters.", "Setup",
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The field holds 130 characters and the NUL, matching the limit checked above. The global is
  // overwritten before the directory is known to be usable, and a further try replaces it.
  GetDlgItemText(hDlg, kDestinationEdit, SetupInfo.DestDir, sizeof SetupInfo.DestDir);
  DropTrailingBlanksAndDots(SetupInfo.DestDir);
  const size_t length = std::strlen(SetupInfo.DestDir);
  // Paths are later built as DestDir, a backslash and a name, so a closing one is removed:
  // "C:\GAMES\" becomes "C:\GAMES".
  if (length > 0 && SetupInfo.DestDir[length - 1] == '\\') SetupInfo.DestDir[length - 1] = '\0';

  if (dos::mkdir(SetupInfo.DestDir) == 0) {
    EndDialog(hDlg, 0);
    return;
  }
  switch (dos::errnoValue) {
    // mkdir makes just the last directory of a path, so C:\A\B fails this way while C:\A is
    // missing.
    case dos::kEnoent:
      MessageBox(hDlg,
                 "The path you have specified does not exist. Please check the directory listed "
                 "and enter a valid path.",
                 "No such directory", MB_OK);
      break;
    case dos::kEacces: {
      // This error also comes back for a directory that already exists, which is a good
      // destination. Changing into it tells the two cases apart, and the next call goes back to
      // the source directory whatever the outcome.
      const bool exists = dos::chdir(SetupInfo.DestDir) == 0;
      dos::chdir(SetupInfo.SourceDir);
      if (exists) {
        EndDialog(hDlg, 0);
      } else {
        MessageBox(hDlg,
                   "You may not create the specified directory. \nIf you are installing to a "
                   "floppy, make sure that it is not write protected. If you are installing to a "
                   "network, make sure you have full rights in the specified directory",
                   "Access Denied", MB_OK);
      }
      break;
    }
    default:
      // Left silent, the dialog would seem to ignore Continue.
      wsprintf(message, "The directory %s could not be created: %s (error %d).", SetupInfo.DestDir,
               DosErrorReason(dos::errnoValue), dos::errnoValue);
      MessageBox(hDlg, message, "Setup", MB_OK | MB_ICONEXCLAMATION);
      break;
  }
}

BOOL CALLBACK INSTALLFILESDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterDialog(hMainWnd, hDlg);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(hDlg, &paint);
      // The frame encloses the bar: one pixel outside it on every side.
      const POINT corner = AnchorOfBar(hDlg);
      // The frame is 302 by 22 pixels around a bar of 300 by 20. Rectangle also fills its inside,
      // so the bar itself reappears with the next DrawProgress.
      Rectangle(hdc, corner.x - 1, corner.y - 1, corner.x - 1 + kBarWidth + 2,
                corner.y - 1 + kBarHeight + 2);
      EndPaint(hDlg, &paint);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDCANCEL) {
        if (ConfirmExit(hDlg)) {
          // The flag records the cancel for the run, since InstallFilesDialog returns what
          // CopyAllFiles gives and not a value from this procedure.
          CancelRequested = 1;
          EndDialog(hDlg, 1);
        } else {
          // Repaints at once what the question box covered, without waiting for the message queue
          // to run empty.
          UpdateWindow(hDlg);
        }
      }
      return FALSE;
    default:
      return FALSE;
  }
}

int InstallFilesDialog(HWND owner) {
  FARPROC instance = MakeProcInstance(AsFarProc(INSTALLFILESDLGPROC), hInstance);
  HWND dialog = CreateDialog(hInstance, "dlg_InstallFiles", owner, AsDialogProc(instance));
  if (dialog == nullptr) {
    FreeProcInstance(instance);
    return 1;
  }
  const int result = CopyAllFiles(dialog);
  // The window may already be gone when the copy returns. The procedure instance is freed after
  // it, because destroying a window still sends messages to its procedure.
  if (IsWindow(dialog)) DestroyWindow(dialog);
  FreeProcInstance(instance);
  return result;
}

void DrawProgress(HWND hDlg, int percent) {
  // Beyond 0..100 the bar would leave its 300-pixel frame.
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  HDC hdc = GetDC(hDlg);
  const POINT corner = AnchorOfBar(hDlg);
  const int x0 = corner.x;
  const int y0 = corner.y;

  // Each percent is 3 pixels of the 300, so 45 percent fills 135.
  RECT filled{x0, y0, x0 + 3 * percent, y0 + kBarHeight};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(hdc, &filled, blue);
  DeleteObject(blue);
  RECT rest{x0 + 3 * percent + 1, y0, x0 + kBarWidth, y0 + kBarHeight};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(hdc, &rest, white);
  DeleteObject(white);

  char text[8];
  const int length = wsprintf(text, "%d%%", percent);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(255, 255, 255));
  // The number is drawn twice at the same place, white clipped to the blue part and black clipped
  // to the rest, so it stays readable where the edge crosses it. It starts 130 pixels in, so up to
  // 43 percent (129 pixels) it is wholly black.
  ExtTextOut(hdc, x0 + 130, y0 + 2, ETO_CLIPPED, &filled, text, static_cast<UINT>(length), nullptr);
  SetTextColor(hdc, RGB(0, 0, 0));
  ExtTextOut(hdc, x0 + 130, y0 + 2, ETO_CLIPPED, &rest, text, static_cast<UINT>(length), nullptr);
  ReleaseDC(hDlg, hdc);
}

void ShowNotInstalled() {
  // During a shutdown no box may hold up the end of the session.
  if (shuttingDown != 0) return;
  char text[300];
  wsprintf(text,
           "%s has not been properly installed.\n You may need to run Setup again in its entirety "
           "for proper operation.",
           SetupInfo.AppName);
  MessageBox(nullptr, text, "Setup", MB_OK | MB_ICONINFORMATION);
}
