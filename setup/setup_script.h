// Reading SETUP.INI: the [Application] values, the [Files] and [System] entries, the [Icons] items.
#pragma once

#include <string>

#include "win16/windows.h"

// Fills SetupInfo's script fields and FileList from SetupInfo.ScriptPath. False when an entry does
// not fit its field; the box naming it has been shown then.
bool ReadSetupScript();
// Appends one FileEntry; false (after the box) when the key, its line or its description is too
// long for its field.
bool AddFileEntry(const char* key, int isSystem);
// Fills IconList from [Icons], with paths in the confirmed DestDir.
void ReadIconSection();
void AddIconEntry(const char* key);
// Whether every [Icons] item fits its fields with the confirmed DestDir; false after a box owned by
// owner naming the first one that does not.
bool IconSectionFits(HWND owner);

// The key names of a section, each ended by a NUL and the list by one more; read whole, however
// long it is.
std::string ReadKeyList(const char* section);
