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

// The icon a program carries, as Program Manager shows it for an item. The stand-in's programs are
// host executables, so a program carries its icon in a section of its own, ".zorvadek.icon", that
// holds a 32x32 picture in the resource compiler's icon format (rows of hex digits of the icon
// palette, '.' transparent, '#' lines and blank lines skipped). file is the program's host path;
// only icon 0 exists. Null when the file is no program of the host's format, carries no icon or
// its icon is damaged. The icon is the caller's: DestroyIcon frees it.
HICON ExtractIcon(HINSTANCE instance, LPCSTR file, UINT index);
