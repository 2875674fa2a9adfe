// The profile-file rules of GetPrivateProfileString over a file's text, apart from any disk.
//
// Sections and keys match without regard to case; blanks around section names, keys and values are
// dropped; a value in a matching pair of quotes (" or ') loses them; lines starting with ';' are
// comments and lines without '=' are not keys. Of duplicate sections only the first counts, and of
// duplicate keys in it only the first.
#pragma once

#include <string_view>

// As GetPrivateProfileString: section null lists every section, key null every key of the section
// (each ended by NUL, the list by one more); otherwise the value, else defaultValue, cut to size-1.
// Returns the characters copied, not counting the final NUL; a cut list returns size-2.
int ReadProfileString(std::string_view text, const char* section, const char* key,
                      const char* defaultValue, char* buffer, int size);
