// The copy engine: every FileList entry found on its disk, expanded into place, stamped and counted
// on the progress bar.
#pragma once

#include "setup/setup_globals.h"
#include "win16/windows.h"

// 0 when every entry was copied or skipped; 1 when the run stopped at an entry.
int CopyAllFiles(HWND hDlg);
// 0 copied or skipped, 1 cancelled, 2 a read error or an entry whose path does not fit, 3 a write
// error.
int CopyOneFile(HWND hDlg, FileEntry* entry);

// The bar's percentage for a byte count, within 0..100.
int PercentOf(uint32_t bytesCopied, int32_t spaceRequired);
