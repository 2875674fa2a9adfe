// The installer's entry: WinMain's fixed sequence and the exit code that tells where it stopped.
#include <cstring>

#include "setup/installer_dialogs.h"
#include "setup/progman_group.h"
#include "setup/setup_globals.h"
#include "setup/setup_script.h"
#include "win16/include/windows.h"

namespace {

// Where the installation stopped, as its exit code tells it.
enum ExitCode : int {
  Installed = 0,
  StoppedAtStart = 1,  // the script, the window class or the welcome dialog
  StoppedAtDestination = 2,
  StoppedAtCopying = 3,
  StoppedAtGroup = 4,
};

// Ends an incomplete installation: the not-installed box last, then the main window goes.
int NotInstalled(ExitCode exitCode) {
  ShowNotInstalled();
  if (hMainWnd != nullptr) DestroyWindow(hMainWnd);
  return exitCode;
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int nCmdShow) {
  ClearFileList();
  ClearIconList();

  GetSystemDirectory(SetupInfo.SystemDir, sizeof SetupInfo.SystemDir);
  char module[128] = {};
  char drive[dos::MAXDRIVE] = {};
  char dir[dos::MAXDIR] = {};
  GetModuleFileName(instance, module, sizeof module);
  dos::fnsplit(module, drive, dir, nullptr, nullptr);
  wsprintf(SetupInfo.SourceDir, "%s%s", drive, dir);
  wsprintf(SetupInfo.ScriptPath, "%s%s", SetupInfo.SourceDir, "SETUP.INI");
  // An entry too long for its field stops the installation before anything is shown or copied.
  if (!ReadSetupScript()) return NotInstalled(StoppedAtStart);

  static char className[80];
  wsprintf(className, "%s Setup", SetupInfo.AppName);
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MAINWNDPROC;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, "Setup");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = className;
  if (RegisterClass(&wc) == 0) {
    char text[200];
    wsprintf(text, "Error initializing %s Setup. Please exit and restart Windows, then try again.",
             SetupInfo.AppName);
    MessageBox(nullptr, text, "Setup", MB_OK | MB_ICONEXCLAMATION);
    return NotInstalled(StoppedAtStart);
  }

  hInstance = instance;
  hMainWnd = CreateWindow(className, className, WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                          GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, hInstance, nullptr);
  ShowWindow(hMainWnd, nCmdShow);
  UpdateWindow(hMainWnd);

  if (WelcomeDialog(hMainWnd) != 0) return NotInstalled(StoppedAtStart);
  if (InstallToDialog(hMainWnd) != 0) return NotInstalled(StoppedAtDestination);
  if (InstallFilesDialog(hMainWnd) != 0) return NotInstalled(StoppedAtCopying);

  // The items are checked as they are read, from the disk in the drive now.
  if (!ReadIconSection(hMainWnd)) return NotInstalled(StoppedAtGroup);
  if (CreateProgmanGroup() != GroupMade) {
    ShowGroupError();
    return NotInstalled(StoppedAtGroup);
  }
  if (std::strcmp(SetupInfo.ReadMeFile, "NOREADME") != 0) OfferReadMe();
  DestroyWindow(hMainWnd);
  return Installed;
}
