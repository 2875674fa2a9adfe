/*
 * Holds the storage for the installer's shared state and empties its two linked lists.
 */
#include "setup/setup_globals.h"

SetupInfoRecord SetupInfo;
FileListHead FileList;
IconListHead IconList;

HINSTANCE hInstance;
HWND hMainWnd;
int16_t CancelRequested;
int16_t shuttingDown;
uint32_t BytesCopied;
int16_t PercentDone;

namespace {

template <typename List>
void FreeList(List& list) {
  for (auto* e = list.Head; e != nullptr;) {
    auto* next = e->Next;
    delete e;
    e = next;
  }
  // Tail must be cleared too, or AppendEntry would write into a deleted entry.
  list = {};
}

}  // namespace

void ClearFileList() {
  FreeList(FileList);
}

void ClearIconList() {
  FreeList(IconList);
}
