// The profile-file rules of GetPrivateProfileString over a file's text, apart from any disk.
//
// Sections and keys match without regard to case; blanks around section names, keys and values are
// dropped; a value in a matching pair of quotes (" or ') loses them; lines starting with ';' are
// comments and lines without '=' are not keys. Of duplicate sections only the first counts, and of
// duplicate keys in it only the first.
#pragma once

// Program code (setup, Program Manager, Notepad) sees win16's public headers alone.
#ifdef ZORVADEK_PROGRAM_CODE
#error "program code includes an internal header of win16: use win16/include/ instead"
#endif

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A profile file's text read once into its sections and keys, so that each lookup costs the same
// however long the file is.
struct ProfileIndex {
  struct Section {
    std::string_view name;
    std::vector<std::string_view> keyNames;  // each key once, as first written, in file order
    std::unordered_map<std::string, std::string_view> values;  // upper-case key -> first value
  };
  ProfileIndex() = default;
  // The names and values point into text.
  ProfileIndex(const ProfileIndex&) = delete;
  ProfileIndex& operator=(const ProfileIndex&) = delete;

  std::string text;
  std::vector<std::string_view> sectionNames;         // each section once, in file order
  std::unordered_map<std::string, Section> sections;  // upper-case name -> the first such section
};

void BuildProfileIndex(std::string text, ProfileIndex& index);
// ReadProfileString over an index.
int ReadIndexedProfileString(const ProfileIndex& index, const char* section, const char* key,
                             const char* defaultValue, char* buffer, int size);

// As GetPrivateProfileString: section null lists every section, key null every key of the section
// (each ended by NUL, the list by one more); otherwise the value, else defaultValue, cut to size-1.
// Returns the characters copied, not counting the final NUL; a cut list returns size-2.
int ReadProfileString(std::string_view text, const char* section, const char* key,
                      const char* defaultValue, char* buffer, int size);
