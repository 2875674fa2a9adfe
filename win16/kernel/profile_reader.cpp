/*
 * Parses profile text into a ProfileIndex and answers lookups from it. BuildProfileIndex walks the
 * text with ForEachLine, which hands it ParseLine's result for one line at a time, and stores
 * names and values as views into the text the index owns. ReadIndexedProfileString then picks a
 * list or a value and copies it out, cut to the buffer; ReadProfileString does both steps for a
 * single lookup.
 */
#include "win16/kernel/private/profile_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win16/include/ascii_case.h"

namespace {

std::string_view Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

struct ProfileLine {
  enum class Kind { Section, Key, Other } kind = Kind::Other;
  std::string_view name;
  std::string_view value;
};

ProfileLine ParseLine(std::string_view line) {
  ProfileLine parsed;
  line = Trim(line);
  if (line.empty() || line.front() == ';') return parsed;
  if (line.front() == '[') {
    line.remove_prefix(1);
    size_t close = line.find(']');
    parsed.kind = ProfileLine::Kind::Section;
    // Without a closing bracket find gives npos and the rest of the line is the name; text after a
    // bracket is dropped.
    parsed.name = Trim(line.substr(0, close));
    return parsed;
  }
  // The first '=' divides, so "a=b=c" is key a with value "b=c".
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.kind = ProfileLine::Kind::Key;
  parsed.name = Trim(line.substr(0, equals));
  parsed.value = Trim(line.substr(equals + 1));
  // A lone quote is no pair, hence the size check. Trimming came first, so blanks inside the
  // quotes stay part of the value.
  if (parsed.value.size() >= 2 && (parsed.value.front() == '"' || parsed.value.front() == '\'') &&
      parsed.value.back() == parsed.value.front()) {
    parsed.value = parsed.value.substr(1, parsed.value.size() - 2);
  }
  return parsed;
}

template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    // A line ends at LF, CR LF or a lone CR, whichever the file's maker used.
    size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    if (!visit(ParseLine(line))) return;
    if (end == std::string_view::npos) return;
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crLf ? 2 : 1));
  }
}

std::string UpperKey(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// For names A and BC the list is 5 characters. Size 6 holds it with the final NUL and returns 5;
// size 5 copies 3 of them, ends with two NULs and returns 3.
int CopyList(const std::vector<std::string_view>& names, char* buffer, int size) {
  if (size <= 0) return 0;
  std::string list;
  for (std::string_view name : names) {
    list.append(name);
    list.push_back('\0');
  }
  if (list.size() + 1 <= static_cast<size_t>(size)) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<int>(list.size());
  }
  // One byte holds just a NUL; size - 2 below would be negative.
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), static_cast<size_t>(size - 2));
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

int CopyValue(std::string_view value, char* buffer, int size) {
  if (size <= 0) return 0;
  size_t length = std::min(value.size(), static_cast<size_t>(size - 1));
  // An empty view may have a null data pointer, which memcpy must not be given.
  if (length) std::memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace

void BuildProfileIndex(std::string text, ProfileIndex& index) {
  index.sectionNames.clear();
  index.sections.clear();
  // The text moves in before parsing, since the names and values are views into it; it must not
  // change afterwards.
  index.text = std::move(text);
  ProfileIndex::Section* current = nullptr;
  ForEachLine(index.text, [&](const ProfileLine& line) {
    if (line.kind == ProfileLine::Kind::Section) {
      // Cleared first, so that keys under a repeated section are dropped rather than added to the
      // section before it.
      current = nullptr;
      auto [it, added] = index.sections.try_emplace(UpperKey(line.name));
      if (added) {
        if (!line.name.empty()) index.sectionNames.push_back(line.name);
        it->second.name = line.name;
        // Stays valid as more sections are added: unordered_map does not move its elements.
        current = &it->second;
      }
      return true;
    }
    if (current == nullptr || line.kind != ProfileLine::Kind::Key) return true;
    // Later duplicates of a key are neither listed nor looked up.
    if (current->values.try_emplace(UpperKey(line.name), line.value).second && !line.name.empty()) {
      current->keyNames.push_back(line.name);
    }
    return true;
  });
}

int ReadIndexedProfileString(const ProfileIndex& index, const char* section, const char* key,
                             const char* defaultValue, char* buffer, int size) {
  if (!buffer) return 0;
  if (!section) return CopyList(index.sectionNames, buffer, size);
  auto found = index.sections.find(UpperKey(Trim(section)));
  if (!key) {
    return CopyList(
        found == index.sections.end() ? std::vector<std::string_view>{} : found->second.keyNames,
        buffer, size);
  }
  if (found != index.sections.end()) {
    auto value = found->second.values.find(UpperKey(Trim(key)));
    // A key present with an empty value yields that, not the default.
    if (value != found->second.values.end()) return CopyValue(value->second, buffer, size);
  }
  return CopyValue(defaultValue ? std::string_view(defaultValue) : std::string_view(), buffer,
                   size);
}

int ReadProfileString(std::string_view text, const char* section, const char* key,
                      const char* defaultValue, char* buffer, int size) {
  ProfileIndex index;
  BuildProfileIndex(std::string(text), index);
  return ReadIndexedProfileString(index, section, key, defaultValue, buffer, size);
}
