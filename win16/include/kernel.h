// KERNEL as the installer calls it: profile files, the Windows and system directories, the module
// name and DOS file handles. Paths are DOS paths over the drive mapping of win16/drive_map.h.
#pragma once

#include "win16/include/types.h"

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_EXIST = 0x4000;

constexpr int OFS_MAXPATHNAME = 128;

struct OFSTRUCT {
  BYTE cBytes = 0;
  BYTE fFixedDisk = 0;
  WORD nErrCode = 0;  // a DOS error code: 2 file not found, 3 path not found, 5 access denied
  BYTE reserved[4] = {};
  char szPathName[OFS_MAXPATHNAME] = {};
};

// DOS error codes as OpenFile reports them in nErrCode.
constexpr WORD kDosErrorFileNotFound = 2;
constexpr WORD kDosErrorPathNotFound = 3;
constexpr WORD kDosErrorTooManyOpenFiles = 4;
constexpr WORD kDosErrorAccessDenied = 5;

// A bare file name is looked for in the Windows directory; anything else is a DOS path.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);

// C:\WINDOWS\SYSTEM and C:\WINDOWS. The length copied; the size needed (NUL included) when the
// buffer is too small, which then holds nothing.
UINT GetSystemDirectory(LPSTR buffer, UINT size);
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
// A:\SETUP.EXE for the running installer; the text cut to size-1.
int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);

// OF_READ, OF_WRITE, OF_READWRITE, OF_CREATE (creates or empties), OF_EXIST (opens and closes
// again; the result only says the file is there), OF_PARSE (only fills info: 0 for a path DOS
// accepts, whether or not the file exists). HFILE_ERROR with info->nErrCode on failure.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* info, UINT style);
UINT _lread(HFILE file, void* buffer, UINT count);
// A count of 0 cuts the file at the current position, as DOS does.
UINT _lwrite(HFILE file, const void* buffer, UINT count);
HFILE _lclose(HFILE file);
LONG _llseek(HFILE file, LONG offset, int origin);
