#include "setup/setup_globals.h"

SetupInfoRecord SetupInfo;
FileListHead FileList;
IconListHead IconList;

HINSTANCE hInstance;
HWND hMainWnd;
int16_t CancelRequested;
uint32_t BytesCopied;
int16_t PercentDone;

void ClearFileList() {
  for (FileEntry* e = FileList.Head; e != nullptr;) {
    FileEntry* next = e->Next;
    delete e;
    e = next;
  }
  FileList = {};
}

void ClearIconList() {
  for (IconEntry* e = IconList.Head; e != nullptr;) {
    IconEntry* next = e->Next;
    delete e;
    e = next;
  }
  IconList = {};
}
