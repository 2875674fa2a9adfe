/*
 * Keeps the list of groups in a text file and carries out execute texts on it. ServeExecuteText
 * reloads the file and hands over to ExecuteProgmanText, which parses the text and runs each
 * command through ApplyCommand on the state in memory. ApplyCommand notes what changed in a
 * ProgmanChanges, and only when every command has succeeded does WriteChanges write the menu files
 * and, last, the group list. If a command or a write fails, the state goes back to what it was
 * before the text.
 */
#include "progman/progman_groups.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "progman/progman_commands.h"
#include "win16/include/ascii_case.h"
#include "win16/include/drive_map.h"
#include "win16/include/process_start.h"
#include "win16/include/windows_charset.h"

namespace {

// LoadProgmanState compares the first line with this exactly, so any change here makes it reject
// the files already saved.
constexpr const char* kStateHeader = "zorvadek-progman 1";
// In bytes, for each argument of any command: 1024 pass and 1025 are refused.
constexpr size_t kMaxArgument = 1024;

// Leaves no raw tab or line end in a field, so SaveProgmanState can use them as separators.
// C:\TEMP is stored as C:\\TEMP, and UnescapeField reverses it.
std::string EscapeField(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool UnescapeField(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash with nothing after it is damage, as EscapeField writes them in pairs or with a
    // letter.
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

// An empty line gives one empty field, so fields[0] exists whenever this returns true.
bool SplitFields(const std::string& line, std::vector<std::string>& fields) {
  fields.clear();
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    std::string field;
    // Without a further tab, tab is npos and the length is far too big; substr then stops at the
    // end of the line.
    if (!UnescapeField(std::string_view(line).substr(start, tab - start), field)) return false;
    fields.push_back(std::move(field));
    if (tab == std::string::npos) return true;
    start = tab + 1;
  }
}

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    // Through the cast, bytes from 0x80 up, letters in the Windows character set, are not taken
    // for negative values below 0x20.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

int FindGroup(const ProgmanState& state, std::string_view name) {
  for (size_t i = 0; i < state.groups.size(); ++i) {
    if (SameIgnoringCase(state.groups[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

// Quotes have no meaning here, so a path with a blank in it falls into two words. Text of blanks
// alone gives no words.
std::vector<std::string> SplitBlanks(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  while ((start = text.find_first_not_of(" \t", start)) != std::string_view::npos) {
    size_t end = text.find_first_of(" \t", start);
    words.emplace_back(text.substr(start, end - start));
    // After the last word end is npos, and the next search from there finds nothing and ends the
    // loop.
    start = end;
  }
  return words;
}

// C:\GAMES\CHESS.EXE gives CHESS and A.B.C gives A.B. A name that begins with its only dot is kept
// whole.
std::string DosBaseName(std::string_view path) {
  size_t cut = path.find_last_of("\\/:");
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::string HostParent(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A program the host can run: ELF, or a script that names its interpreter. Only a regular file is
// read, so that a FIFO in a program's place never holds Program Manager up.
bool IsHostProgram(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  char head[4] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(head, sizeof head);
  // gcount guards against files shorter than four bytes; a file that cannot be opened gives 0 and
  // is no program.
  const bool elf = in.gcount() == 4 && std::memcmp(head,
                                                   "\x7f"
                                                   "ELF",
                                                   4) == 0;
  const bool script = in.gcount() >= 2 && head[0] == '#' && head[1] == '!';
  return elf || script;
}

// The documents Windows opens in Notepad when an item names them (its .TXT and .INI
// associations); run as programs they would start nothing.
bool IsNotepadDocument(std::string_view dosPath) {
  // Searching for the separators as well keeps a dot in a folder's name from counting: in
  // C:\A.TXT\README the last hit is the backslash, so there is no extension.
  const size_t dot = dosPath.find_last_of(".\\:");
  if (dot == std::string_view::npos || dosPath[dot] != '.') return false;
  const std::string_view ext = dosPath.substr(dot + 1);
  return SameIgnoringCase(ext, "TXT") || SameIgnoringCase(ext, "INI");
}

// A text file the item names, which the launcher opens rather than runs; what the item opens
// with is decided where it is opened, never stored.
bool IsDocument(std::string_view dosPath, const std::string& hostPath) {
  // The content outranks the name: a #! script called RUN.TXT is a program. A .TXT file that does
  // not exist yet counts as a document.
  return IsNotepadDocument(dosPath) && !IsHostProgram(hostPath);
}

// A DOS program copied to the host has lost its execute bit; Program Manager made it runnable
// by listing it, so a host program (ELF or a #! script) of the user's own gets the bit back.
void MakeRunnable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & S_IXUSR) != 0) {
    return;
  }
  if (!IsHostProgram(path)) return;
  // Keeps the permission bits without the file type. Execute is then added for the owner and for
  // whoever may read: 0644 becomes 0755 and 0640 becomes 0750.
  mode_t mode = st.st_mode & 07777;
  mode |= S_IXUSR;
  if (mode & S_IRGRP) mode |= S_IXGRP;
  if (mode & S_IROTH) mode |= S_IXOTH;
  ::chmod(path.c_str(), mode);
}

bool Refuse(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

// Uses argument 0 as the command line, 1 as the title and 6 as the start directory; the others are
// not read. The group changes only after ResolveItemCommand has succeeded.
bool AddItem(ProgmanState& state, const std::vector<std::string>& args, std::string& error,
             std::string& file) {
  if (state.activeGroup < 0) return Refuse(error, "AddItem without a group");
  if (args.empty() || args[0].empty()) return Refuse(error, "AddItem without a command line");
  ProgmanItem item;
  item.commandLine = args[0];
  std::vector<std::string> words = SplitBlanks(item.commandLine);
  // Catches a command line of blanks alone, which the check for an empty one lets pass; words[0]
  // is needed next.
  if (words.empty()) return Refuse(error, "AddItem without a command line");
  item.title = args.size() > 1 && !args[1].empty() ? args[1] : DosBaseName(words[0]);
  std::string workingDirectory = args.size() > 6 ? args[6] : std::string();
  if (!ResolveItemCommand(item, workingDirectory, error)) return false;
  ProgmanGroup& group = state.groups[static_cast<size_t>(state.activeGroup)];
  // The same title again replaces the item, so that installing twice leaves one launcher.
  file = LauncherFileName(group, item);
  // Compared by launcher file name, the name that must be unique on the disk. A replaced item
  // keeps its place in the group.
  for (ProgmanItem& existing : group.items) {
    if (LauncherFileName(group, existing) == file) {
      existing = item;
      return true;
    }
  }
  group.items.push_back(std::move(item));
  return true;
}

// What a text changed, for writing only that: each item costs the same however big its group.
struct ProgmanChanges {
  // A group listed here and in launchers as well is written whole.
  std::set<std::string> wholeGroups;  // names (upper case) of groups to write whole
  // An empty set is a valid entry: the group's .directory and menu are written, but no launcher.
  std::map<std::string, std::set<std::string>> launchers;  // group -> launcher files changed
  // Full copies, because RemoveGroupFiles needs the items after the group has left the state.
  std::vector<ProgmanGroup> removed;
};

// Games and GAMES share the key GAMES, in line with FindGroup, which ignores case.
std::string GroupKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = UpperAscii(c);
  return key;
}

// Applies one command to state; writes nothing.
bool ApplyCommand(ProgmanState& state, const ProgmanCommand& command, std::string& error,
                  ProgmanChanges& changes) {
  const auto& args = command.arguments;
  for (const std::string& arg : args) {
    if (arg.size() > kMaxArgument) return Refuse(error, command.name + ": an argument is too long");
  }
  const std::string& name = command.name;
  if (SameIgnoringCase(name, "CreateGroup")) {
    if (args.empty() || args[0].empty()) return Refuse(error, "CreateGroup without a name");
    // An existing group is made active with its items untouched, so running the same text again
    // does not make a second one.
    int found = FindGroup(state, args[0]);
    if (found < 0) {
      state.groups.push_back(ProgmanGroup{args[0], {}});
      found = static_cast<int>(state.groups.size()) - 1;
    }
    state.activeGroup = found;
    // Its .directory and menu are written; its launchers only when a group of that name went
    // earlier in the text and may have left some that are no longer its own.
    const std::string key = GroupKey(state.groups[static_cast<size_t>(found)].name);
    // The lookup alone creates the entry, and launchers already noted in it stay.
    changes.launchers[key];
    // For [DeleteGroup(Games)][CreateGroup(Games)] WriteChanges skips the removal, as the group
    // exists again at the end. The whole write then clears the old launchers.
    for (const ProgmanGroup& gone : changes.removed) {
      if (GroupKey(gone.name) == key) changes.wholeGroups.insert(key);
    }
    return true;
  }
  if (SameIgnoringCase(name, "AddItem")) {
    std::string file;
    if (!AddItem(state, args, error, file)) return false;
    const ProgmanGroup& group = state.groups[static_cast<size_t>(state.activeGroup)];
    changes.launchers[GroupKey(group.name)].insert(file);
    return true;
  }
  if (SameIgnoringCase(name, "ShowGroup")) {
    int found = args.empty() ? -1 : FindGroup(state, args[0]);
    if (found < 0) return Refuse(error, "ShowGroup: no such group");
    state.activeGroup = found;
    return true;
  }
  if (SameIgnoringCase(name, "DeleteGroup")) {
    int found = args.empty() ? -1 : FindGroup(state, args[0]);
    if (found < 0) return Refuse(error, "DeleteGroup: no such group");
    const std::string key = GroupKey(state.groups[static_cast<size_t>(found)].name);
    // Copied before the erase below. Writes noted earlier in the text are dropped with the group,
    // as it no longer has files to write.
    changes.removed.push_back(state.groups[static_cast<size_t>(found)]);
    changes.wholeGroups.erase(key);
    changes.launchers.erase(key);
    state.groups.erase(state.groups.begin() + found);
    // activeGroup is an index and has to follow the erase. With group 3 active, deleting 1 makes
    // it 2; deleting 3 makes it -1, and AddItem is refused until a group is created or shown.
    if (state.activeGroup == found)
      state.activeGroup = -1;
    else if (state.activeGroup > found)
      --state.activeGroup;
    return true;
  }
  if (SameIgnoringCase(name, "Reload")) {
    if (args.empty() || args[0].empty()) {
      for (const ProgmanGroup& group : state.groups)
        changes.wholeGroups.insert(GroupKey(group.name));
      return true;
    }
    int found = FindGroup(state, args[0]);
    if (found < 0) return Refuse(error, "Reload: no such group");
    changes.wholeGroups.insert(GroupKey(state.groups[static_cast<size_t>(found)].name));
    return true;
  }
  if (SameIgnoringCase(name, "ExitProgman")) {
    // Only sets a flag: later commands in the text still run, and if one fails the flag is put
    // back with the rest of the state.
    state.exitRequested = true;
    return true;
  }
  return Refuse(error, "unknown command " + name);
}

// Writes what a text changed: the groups removed, then for each group changed its new launchers
// (or all of them), its .directory and its menu; then the state.
bool WriteChanges(const MenuFolders& folders, const ProgmanState& state,
                  const ProgmanChanges& changes, const std::function<void()>& stillWorking,
                  std::string& error) {
  for (const ProgmanGroup& group : changes.removed) {
    // A group deleted and made again in the same text is in the state, so its files are left for
    // the loop below.
    if (FindGroup(state, group.name) < 0 && !RemoveGroupFiles(folders, group, error)) return false;
  }
  for (const ProgmanGroup& group : state.groups) {
    const std::string key = GroupKey(group.name);
    const bool whole = changes.wholeGroups.count(key) != 0;
    auto launchers = changes.launchers.find(key);
    if (!whole && launchers == changes.launchers.end()) continue;
    if (!WriteGroupFiles(folders, group, whole ? nullptr : &launchers->second, stillWorking,
                         error)) {
      return false;
    }
  }
  // Last, so that a failure in the menu files leaves the saved list as it was.
  return SaveProgmanState(folders, state, error);
}

}  // namespace

std::string StateFilePath(const MenuFolders& folders) {
  return folders.dataHome + "/zorvadek-progman/groups";
}

bool LoadProgmanState(const MenuFolders& folders, ProgmanState& state, std::string& error) {
  // Cleared first: after a failure the caller has an empty state, not a partly read one.
  state = ProgmanState{};
  std::ifstream in(StateFilePath(folders), std::ios::binary);
  // A file that cannot be opened, as before the first save, gives an empty list and success.
  if (!in) return true;
  std::string line;
  if (!std::getline(in, line) || line != kStateHeader) {
    error = StateFilePath(folders) + " is not a group list";
    return false;
  }
  ProgmanState loaded;
  std::vector<std::string> fields;
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    if (!SplitFields(line, fields)) break;
    if (fields[0] == "group" && fields.size() == 2 && !fields[1].empty()) {
      loaded.groups.push_back(ProgmanGroup{fields[1], {}});
      continue;
    }
    // Title, command line, program and directory are required, and any further fields are
    // arguments. An item line ahead of the first group line is damage.
    if (fields[0] == "item" && fields.size() >= 5 && !loaded.groups.empty()) {
      ProgmanItem item{fields[1], fields[2], fields[3], {}, fields[4]};
      item.arguments.assign(fields.begin() + 5, fields.end());
      const std::vector<std::string> words = SplitBlanks(item.commandLine);
      // Worked out again on each load, since the program's file may have changed since the item
      // was saved.
      item.isDocument = !words.empty() && IsDocument(words[0], item.program);
      loaded.groups.back().items.push_back(std::move(item));
      continue;
    }
    error = StateFilePath(folders) + ":" + std::to_string(number) + ": damaged line";
    return false;
  }
  if (!in.eof()) {
    error = StateFilePath(folders) + ":" + std::to_string(number) + ": damaged line";
    return false;
  }
  state = std::move(loaded);
  return true;
}

bool SaveProgmanState(const MenuFolders& folders, const ProgmanState& state, std::string& error) {
  std::string text = std::string(kStateHeader) + "\n";
  for (const ProgmanGroup& group : state.groups) {
    text += "group\t" + EscapeField(group.name) + "\n";
    for (const ProgmanItem& item : group.items) {
      // The directory comes before the arguments so that their number can vary; LoadProgmanState
      // reads the fields in this same order.
      text += "item\t" + EscapeField(item.title) + "\t" + EscapeField(item.commandLine) + "\t" +
              EscapeField(item.program) + "\t" + EscapeField(item.directory);
      for (const std::string& argument : item.arguments) {
        text += '\t';
        text += EscapeField(argument);
      }
      text += "\n";
    }
  }
  std::string path = StateFilePath(folders);
  return MakeDirectories(HostParent(path), error) && WriteFileWhole(path, text, error);
}

// Fills program, arguments, directory and isDocument from commandLine. With C:\GAMES\CHESS.EXE /2P
// the program is the mapped host path, the one argument is /2P, and the directory is the program's
// own folder unless workingDirectory names another.
bool ResolveItemCommand(ProgmanItem& item, const std::string& workingDirectory,
                        std::string& error) {
  if (HasControlCharacter(item.commandLine) || HasControlCharacter(workingDirectory)) {
    return Refuse(error, "AddItem: control characters in a path");
  }
  std::vector<std::string> words = SplitBlanks(item.commandLine);
  if (words.empty()) return Refuse(error, "AddItem without a command line");
  MappedPath program = MapDosPath(words[0]);
  // A missing program is accepted, so an item may be added before its file is copied. The start
  // directory below must already exist.
  if ((program.status != PathStatus::Found && program.status != PathStatus::Missing) ||
      program.isDirectory || program.hostPath.empty()) {
    return Refuse(error, "AddItem: " + words[0] + " is not a program on a drive");
  }
  item.program = program.hostPath;
  // Arguments are text in the Windows character set; the program gets them as the host writes
  // text. A host path is bytes that a launcher, written in UTF-8, can only name when they are.
  item.arguments.clear();
  for (size_t i = 1; i < words.size(); ++i) item.arguments.push_back(WindowsTextToUtf8(words[i]));
  if (!IsValidUtf8(item.program)) {
    return Refuse(error, "AddItem: the host path of " + words[0] + " is not UTF-8");
  }
  if (!workingDirectory.empty()) {
    MappedPath directory = MapDosPath(workingDirectory);
    if (directory.status != PathStatus::Found || !directory.isDirectory) {
      return Refuse(error, "AddItem: " + workingDirectory + " is not a directory");
    }
    item.directory = directory.hostPath;
  } else {
    item.directory = HostParent(item.program);
  }
  if (!IsValidUtf8(item.directory)) {
    return Refuse(error, "AddItem: the host path of the start directory is not UTF-8");
  }
  // Comes after every check that can refuse the item, so a refused one leaves the program's mode
  // unchanged.
  if (program.status == PathStatus::Found) MakeRunnable(item.program);
  item.isDocument = IsDocument(words[0], item.program);
  return true;
}

bool ExecuteProgmanText(const MenuFolders& folders, ProgmanState& state, std::string_view text,
                        std::string& error, const std::function<void()>& stillWorking) {
  std::vector<ProgmanCommand> commands;
  if (!ParseProgmanCommands(text, commands, error)) return false;
  // A full copy, as the commands change state directly and a later one may fail.
  ProgmanState before = state;
  ProgmanChanges changes;
  for (const ProgmanCommand& command : commands) {
    if (!ApplyCommand(state, command, error, changes)) {
      // Nothing has been written to the menu folders yet, so restoring the memory is enough.
      state = std::move(before);
      return false;
    }
  }
  if (WriteChanges(folders, state, changes, stillWorking, error)) return true;
  // Put back what the files said before; the error already names what failed. A group the text
  // made goes again, its .directory included.
  std::string ignored;
  // New groups go first, then the earlier ones are written whole, which also clears launchers the
  // text had added. The group list needs no such step, because WriteChanges saves it last.
  for (const ProgmanGroup& group : state.groups) {
    if (FindGroup(before, group.name) < 0) RemoveGroupFiles(folders, group, ignored);
  }
  for (const ProgmanGroup& group : before.groups) {
    WriteGroupFiles(folders, group, nullptr, {}, ignored);
  }
  state = std::move(before);
  return false;
}

bool ServeExecuteText(const MenuFolders& folders, ProgmanState& state, std::string_view text,
                      std::string& error, const std::function<void()>& stillWorking) {
  ProgmanState fresh;
  // Read afresh for each text, so that changes saved by another copy are kept and not overwritten.
  // If the load fails, state stays as it was.
  if (!LoadProgmanState(folders, fresh, error)) return false;
  // The active group and the exit request are not in the file and are carried over by hand. An
  // index past the end of the new list becomes -1.
  fresh.activeGroup =
      state.activeGroup < static_cast<int>(fresh.groups.size()) ? state.activeGroup : -1;
  fresh.exitRequested = state.exitRequested;
  state = std::move(fresh);
  if (ExecuteProgmanText(folders, state, text, error, stillWorking)) return true;
  error = "refused: " + error;
  return false;
}

std::string ListingOf(const ProgmanState& state) {
  // A name may hold line ends and other control characters; one line per entry stays readable.
  auto printable = [](const std::string& text) {
    std::string out;
    // Done before the conversion to UTF-8, while each byte is one character. A name with a line
    // end in it shows a ? there.
    for (char c : text) out += HasControlCharacter(std::string_view(&c, 1)) ? '?' : c;
    return out;
  };
  std::string out;
  for (const ProgmanGroup& group : state.groups) {
    out += WindowsTextToUtf8(printable(group.name)) + "\n";
    for (const ProgmanItem& item : group.items) {
      out += "  " + WindowsTextToUtf8(printable(item.title)) + " = " +
             WindowsTextToUtf8(printable(item.commandLine)) + "\n";
    }
  }
  return out;
}
