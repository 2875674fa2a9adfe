// The installer's global records: what the script says, the lists read from it, and the state of
// the run. Everything lives for the whole run and starts at zero.
#pragma once

#include <cstdint>

#include "win16/include/windows.h"

struct SetupInfoRecord {
  char AppName[65];
  int32_t SpaceRequired;
  char DestDir[131];
  char GroupDescription[41];
  char ReadMeFile[15];
  char SystemDir[131];
  char SourceDir[68];  // drive (2) + directory (65) as fnsplit gives them
  char ScriptPath[77];
};

struct FileEntry {
  char FileName[13];
  char Description[41];
  int16_t IsSystemFile;
  char OverwriteMode;
  int16_t DiskNumber;
  FileEntry* Next;
};

struct IconEntry {
  char Title[41];
  char ProgramPath[131];
  IconEntry* Next;
};

struct FileListHead {
  FileEntry* Head;
  FileEntry* Tail;
};

struct IconListHead {
  IconEntry* Head;
  IconEntry* Tail;
};

extern SetupInfoRecord SetupInfo;
extern FileListHead FileList;
extern IconListHead IconList;

extern HINSTANCE hInstance;
extern HWND hMainWnd;
extern int16_t CancelRequested;
// Set when the machine shuts down (the window's close button): the installer stops where it is, as
// the Exit or Cancel of that moment would, and asks nothing more.
extern int16_t shuttingDown;
extern uint32_t BytesCopied;
extern int16_t PercentDone;

// Frees both lists and leaves them empty.
void ClearFileList();
void ClearIconList();

// Puts entry at the tail of list, so that the list keeps the order the script gives.
template <typename List, typename Entry>
void AppendEntry(List& list, Entry* entry) {
  if (list.Tail != nullptr) {
    list.Tail->Next = entry;
  } else {
    list.Head = entry;
  }
  list.Tail = entry;
}
