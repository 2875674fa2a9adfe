// The copy engine: every FileList entry found on its disk, expanded into place, stamped and counted
// on the progress bar.
#pragma once

#include "setup/setup_globals.h"
#include "win16/include/windows.h"

// What became of one entry, by the number the copy has always returned.
enum CopyResult : int {
  CopyDone = 0,         // copied, or skipped by its overwrite rule
  CopyCancelled = 1,    // the disk prompt or the progress dialog's Cancel
  CopyReadFailed = 2,   // a read error, a stored name DOS refuses, or a path that does not fit
  CopyWriteFailed = 3,  // the destination could not be written
};

// CopyDone when every entry was copied or skipped; CopyCancelled when the run stopped at an entry.
int CopyAllFiles(HWND hDlg);
CopyResult CopyOneFile(HWND hDlg, FileEntry* entry);

// The bar's percentage for a byte count, within 0..100.
int PercentOf(uint32_t bytesCopied, int32_t spaceRequired);
