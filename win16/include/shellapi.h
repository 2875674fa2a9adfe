// SHELL: ShellExecute without a shell. The file is a DOS path, started directly; the Windows
// directory's NOTEPAD.EXE is the Notepad stand-in, given its parameter as a host path.
#pragma once

#include "win16/include/types.h"
#include "win16/include/user.h"  // SW_HIDE, SW_SHOWNORMAL

// Error results (values of 32 and below).
constexpr UINT SE_ERR_FNF = 2;
constexpr UINT SE_ERR_PNF = 3;
constexpr UINT SE_ERR_ACCESSDENIED = 5;
constexpr UINT SE_ERR_OOM = 8;
constexpr UINT SE_ERR_BADFORMAT = 11;
constexpr UINT SE_ERR_NOASSOC = 31;

// Starts the program and returns at once, without waiting for it: above 32 on success, else one of
// the codes above, cast to HINSTANCE as Windows does. Only the "open" operation (or none) is known.
// In a headless run the program is not started. Each call writes one ui.log line:
// "exec FILE PARAMETERS", with " failed CODE" appended when it did not start.
HINSTANCE ShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                       LPCSTR directory, int showCommand);
