#include "setup/setup_script.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "setup/setup_globals.h"

namespace {

constexpr int kKeyListBuffer = 4097;
constexpr int kFileValueBuffer = 129;
constexpr int kIconTitleBuffer = 41;

// Entries that do not fit their fields are refused rather than cut: a cut name would install (or
// look for) a different file than the script lists.
void RefuseEntry(HWND owner, const char* text) {
  MessageBox(owner, text, "Setup", MB_OK | MB_ICONEXCLAMATION);
}

// The whole value of a key, however long, to tell a value that fills its buffer from one that was
// cut by it.
std::string ReadWholeValue(const char* section, const char* key) {
  std::vector<char> buffer(256);
  for (;;) {
    const int size = static_cast<int>(buffer.size());
    const int n =
        GetPrivateProfileString(section, key, "", buffer.data(), size, SetupInfo.ScriptPath);
    if (n < size - 1) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

// Reads a value with the field's own buffer; sets cut when the value was longer than it holds.
int ReadValue(const char* section, const char* key, char* buffer, int size, bool& cut) {
  const int n = GetPrivateProfileString(section, key, "", buffer, size, SetupInfo.ScriptPath);
  cut = n >= size - 1 && ReadWholeValue(section, key).size() > static_cast<size_t>(n);
  return n;
}

// The first three fields as strtok cuts them.
std::vector<std::string> LeadingFields(std::string value) {
  std::vector<std::string> fields;
  for (char* field = dos::strtok(value.data(), ","); field != nullptr && fields.size() < 3;
       field = dos::strtok(nullptr, ",")) {
    fields.emplace_back(field);
  }
  return fields;
}

bool FieldsSurviveCut(const char* cutValue, const std::string& wholeValue) {
  return LeadingFields(cutValue) == LeadingFields(wholeValue);
}

template <typename Each>
void ForEachKey(const char* section, Each each) {
  const std::string list = ReadKeyList(section);
  for (size_t pos = 0; pos < list.size() && list[pos] != '\0';) {
    const char* name = list.c_str() + pos;
    const size_t length = std::strlen(name);
    if (!each(name)) return;
    pos += length + 1;
  }
}

}  // namespace

std::string ReadKeyList(const char* section) {
  // A list cut by its buffer comes back two short of it; the buffer grows until the list fits, so
  // that no listed file is skipped.
  std::vector<char> buffer(kKeyListBuffer);
  for (;;) {
    const int size = static_cast<int>(buffer.size());
    const int n =
        GetPrivateProfileString(section, nullptr, "", buffer.data(), size, SetupInfo.ScriptPath);
    if (n < size - 2) return std::string(buffer.data(), static_cast<size_t>(n) + 1);
    buffer.resize(buffer.size() * 2);
  }
}

bool ReadSetupScript() {
  const char* script = SetupInfo.ScriptPath;
  GetPrivateProfileString("Application", "Name", "Setup", SetupInfo.AppName, 65, script);

  char number[81] = {};
  GetPrivateProfileString("Application", "SpaceRequired", "1000000", number, 81, script);
  SetupInfo.SpaceRequired = dos::atol(number);

  const int directoryLength =
      GetPrivateProfileString("Application", "Directory", "C:\\", SetupInfo.DestDir, 131, script);
  // A cut directory would be created and filled in place of the one the script names.
  if (directoryLength >= 130 && ReadWholeValue("Application", "Directory").size() > 130) {
    RefuseEntry(nullptr,
                "The Directory line in the [Application] section of SETUP.INI is longer than 130 "
                "characters.");
    return false;
  }
  const size_t destLength = std::strlen(SetupInfo.DestDir);
  if (destLength > 0 && SetupInfo.DestDir[destLength - 1] == '\\') {
    SetupInfo.DestDir[destLength - 1] = '\0';
  }

  GetPrivateProfileString("Application", "Group Description", SetupInfo.AppName,
                          SetupInfo.GroupDescription, 41, script);
  GetPrivateProfileString("Application", "ReadMe", "NOREADME", SetupInfo.ReadMeFile, 15, script);

  bool fits = true;
  ForEachKey("Files", [&](const char* name) { return fits = AddFileEntry(name, 0); });
  if (!fits) return false;
  ForEachKey("System", [&](const char* name) { return fits = AddFileEntry(name, 1); });
  return fits;
}

bool AddFileEntry(const char* key, int isSystem) {
  const char* section = isSystem != 0 ? "System" : "Files";
  char message[400];
  if (std::strlen(key) > 12) {
    wsprintf(message,
             "The file name %.200s in the [%s] section of SETUP.INI is longer than 12 characters.",
             key, section);
    RefuseEntry(nullptr, message);
    return false;
  }

  // A name DOS would not take (a blank inside it, say) could never be found on the disk.
  char path[sizeof SetupInfo.SourceDir + 13];
  wsprintf(path, "%s%s", SetupInfo.SourceDir, key);
  OFSTRUCT parsed;
  if (OpenFile(path, &parsed, OF_PARSE) == HFILE_ERROR) {
    wsprintf(message, "The file name %s in the [%s] section of SETUP.INI is not a valid DOS name.",
             key, section);
    RefuseEntry(nullptr, message);
    return false;
  }

  auto* entry = new FileEntry{};
  AppendEntry(FileList, entry);
  std::strcpy(entry->FileName, key);

  char value[kFileValueBuffer] = {};
  bool cut = false;
  ReadValue(section, key, value, kFileValueBuffer, cut);
  entry->IsSystemFile = isSystem != 0 ? 1 : 0;
  // A line is cut to its 128 characters; that is harmless while the cut spares the fields the
  // installer reads, and would otherwise change what the entry says.
  if (cut && !FieldsSurviveCut(value, ReadWholeValue(section, key))) {
    wsprintf(message,
             "The line of %s in the [%s] section of SETUP.INI is longer than 128 characters, and "
             "its description, disk or overwrite letter lies past them.",
             key, section);
    RefuseEntry(nullptr, message);
    return false;
  }

  char* fields[3] = {};
  char* field = dos::strtok(value, ",");
  for (int i = 0; i < 3 && field != nullptr; ++i) {
    fields[i] = field;
    field = dos::strtok(nullptr, ",");
  }
  if (fields[0] != nullptr && std::strlen(fields[0]) > 40) {
    wsprintf(message,
             "The description of %s in the [%s] section of SETUP.INI is longer than 40 characters.",
             key, section);
    RefuseEntry(nullptr, message);
    return false;
  }
  if (fields[0] != nullptr) std::strcpy(entry->Description, fields[0]);
  entry->DiskNumber = static_cast<int16_t>(fields[1] != nullptr ? dos::atol(fields[1]) : 0);
  entry->OverwriteMode =
      fields[2] != nullptr
          ? static_cast<char>(dos::toupper(static_cast<unsigned char>(fields[2][0])))
          : '\0';
  return true;
}

bool ReadIconSection(HWND owner) {
  bool fits = true;
  ForEachKey("Icons", [&](const char* name) { return fits = AddIconEntry(owner, name); });
  return fits;
}

bool AddIconEntry(HWND owner, const char* key) {
  char message[400];
  char title[kIconTitleBuffer] = {};
  bool cut = false;
  ReadValue("Icons", key, title, kIconTitleBuffer, cut);
  const std::string path = std::string(SetupInfo.DestDir) + "\\" + key;
  // Items that would not fit, or name no file DOS could have installed (a blank in the name would
  // split the program's path), are refused rather than made into entries that start nothing.
  OFSTRUCT parsed;
  if (cut) {
    wsprintf(
        message,
        "The title of %.200s in the [Icons] section of SETUP.INI is longer than 40 characters.",
        key);
  } else if (path.size() > 130) {
    wsprintf(message, "The program item %s\\%.200s has a path longer than 130 characters.",
             SetupInfo.DestDir, key);
  } else if (OpenFile(path.c_str(), &parsed, OF_PARSE) == HFILE_ERROR) {
    wsprintf(message,
             "The program item %.200s in the [Icons] section of SETUP.INI is not a valid "
             "DOS file name.",
             key);
  } else {
    auto* entry = new IconEntry{};
    AppendEntry(IconList, entry);
    std::strcpy(entry->Title, title);
    std::strcpy(entry->ProgramPath, path.c_str());
    return true;
  }
  RefuseEntry(owner, message);
  return false;
}
