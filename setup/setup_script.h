// Reading SETUP.INI: the [Application] values, the [Files] and [System] entries, the [Icons] items.
#pragma once

#include <string>

#include "win16/include/windows.h"

// Fills SetupInfo's script fields and FileList from SetupInfo.ScriptPath. False when an entry does
// not fit its field; the box naming it has been shown then.
bool ReadSetupScript();
// Appends one FileEntry; false (after the box) when the key is too long or not a DOS name, its
// description too long, or its line cut inside the fields that are read.
bool AddFileEntry(const char* key, int isSystem);
// Fills IconList from [Icons], read from the script on the disk now in the drive, with paths in
// the confirmed DestDir. False at the first item that does not fit its fields or names no valid
// DOS file, after a box owned by owner naming it.
bool ReadIconSection(HWND owner);
bool AddIconEntry(HWND owner, const char* key);

// The key names of a section, each ended by a NUL and the list by one more; read whole, however
// long it is.
std::string ReadKeyList(const char* section);
