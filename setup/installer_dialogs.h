// The installer's face: the full-screen main window, its three dialogs, the progress bar and the
// boxes that end an incomplete installation.
#pragma once

#include "win16/include/windows.h"

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK WELCOMEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK INSTALLTODLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK INSTALLFILESDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

void PaintBackground(HWND hwnd, HDC hdc, int bands);
void CenterDialog(HWND main, HWND hDlg);
void FormatDlgItemText(HWND hDlg, int id);
bool ConfirmExit(HWND owner);

// 0 for Continue, 1 for a confirmed Exit.
int WelcomeDialog(HWND owner);
int InstallToDialog(HWND owner);
// Runs CopyAllFiles inside the modeless progress dialog: 0 when every file was handled, 1 when the
// copy was cancelled or failed.
int InstallFilesDialog(HWND owner);

void ValidateDestination(HWND hDlg);
void DrawProgress(HWND hDlg, int percent);
void ShowNotInstalled();
