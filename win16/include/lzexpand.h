// LZEXPAND: reads files made by the disk compressor (the SZDD format) as their expanded bytes, and
// plain files unchanged.
#pragma once

#include "win16/include/kernel.h"
#include "win16/include/types.h"

constexpr int LZERROR_BADINHANDLE = -1;
constexpr int LZERROR_BADOUTHANDLE = -2;
constexpr int LZERROR_READ = -3;
constexpr int LZERROR_WRITE = -4;
constexpr int LZERROR_GLOBALLOC = -5;
constexpr int LZERROR_GLOBLOCK = -6;
constexpr int LZERROR_BADVALUE = -7;
constexpr int LZERROR_UNKNOWNALG = -8;

// OF_READ of a compressed file gives a handle of LZEXPAND's own; of a plain file the DOS handle.
// Any other style goes to OpenFile. A negative LZERROR_ code when a compressed header is damaged.
HFILE LZOpenFile(LPSTR fileName, OFSTRUCT* info, WORD style);
// Up to count expanded bytes; 0 at the end; LZERROR_READ once the data proves damaged (it ends
// inside a match or short of the length its header gives) and on every read after.
int LZRead(HFILE file, LPSTR buffer, int count);
// Closes LZEXPAND's handles and plain DOS handles alike.
void LZClose(HFILE file);
// The name the file had before compression: the letter stored in the header replaces the trailing
// underscore, in the case of the name's last letter. A plain file keeps its name. destination must
// hold strlen(source)+1 characters. TRUE, or LZERROR_BADINHANDLE (name copied unchanged) when the
// file cannot be read, LZERROR_BADVALUE (likewise) when the stored letter is not one DOS takes in
// a name.
int GetExpandedName(LPCSTR source, LPSTR destination);
