/*
 * Maps DOS paths to host paths through one global table that holds, for each drive letter, a host
 * directory and a current directory. A path is first split and folded against that table, then
 * walked one component at a time from the drive's real directory, and a link met on the way must
 * lead back inside that directory. The table fills itself from the settings on first use, so code
 * that reads it calls LoadDrives first. Changing a disk or a current directory edits the table,
 * and a reset empties it so that the next use loads it again.
 */
#include "win16/include/drive_map.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "win16/include/ascii_case.h"
#include "win16/include/settings.h"
#include "win16/include/user.h"
#include "win16/include/windows_charset.h"

namespace {

struct DriveRecord {
  bool explicitlySet = false;
  std::string directory;
  // Components below the drive's root, outermost first; empty means the root itself.
  std::vector<std::string> currentDirectory;
};

struct DriveMapRecord {
  bool loaded = false;
  std::array<DriveRecord, 26> drives;
  char currentDrive = 'A';
};

DriveMapRecord driveMap;

// The headless script's "disk DIR" arrives through USER's message pump.
[[maybe_unused]] const bool kDiskVerbRegistered = [] {
  RegisterScriptVerb("disk", [](std::string_view dir) { Win16HandleScriptCommand("disk", dir); });
  return true;
}();

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string DefaultDriveC() {
  const std::string& base = StandInSettings().dataHome;
  return base.empty() ? std::string() : base + "/zorvadek-win16/drive_c";
}

void LoadDrives() {
  if (driveMap.loaded) return;
  driveMap.loaded = true;
  for (int i = 0; i < 26; ++i) {
    DriveRecord& drive = driveMap.drives[i];
    if (drive.explicitlySet) continue;
    drive.directory = StandInSettings().drives[i];
    // A setting wins. Without one, A: (index 0) falls back to the executable's folder and C:
    // (index 2) to the data home; other letters stay empty, which means no such drive.
    if (drive.directory.empty() && i == 0) drive.directory = ExecutableDirectory();
    if (drive.directory.empty() && i == 2) drive.directory = DefaultDriveC();
  }
}

// Makes missing parents first by recursion: for /a/b/c with only /a present it makes /a/b, then
// /a/b/c. A path that exists succeeds only if it is a directory.
bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  // Another process may make the directory between the stat and this call, so EEXIST counts as
  // success.
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// The entry of dir whose name matches name: the exact spelling first, else the first in sorted
// order of those that match without regard to case.
std::optional<std::string> FindEntry(const std::string& dir, const std::string& name) {
  struct stat st {};
  // lstat, not stat, so that a dangling link counts as an entry and MapDosPath refuses it instead
  // of reporting a free name.
  if (::lstat((dir + "/" + name).c_str(), &st) == 0) return name;
  DIR* handle = ::opendir(dir.c_str());
  if (!handle) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* entry = ::readdir(handle)) {
    std::string_view candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    // readdir has no fixed order, so the smallest name is kept to make the choice repeatable: for
    // SETUP.EXE, "Setup.exe" wins over "setup.exe".
    if (SameIgnoringCase(candidate, name) && (!best || candidate < *best)) {
      best = std::string(candidate);
    }
  }
  ::closedir(handle);
  return best;
}

// Both paths must already be resolved, since this compares text only. The separator test keeps
// /disk2 from counting as inside /disk.
bool Inside(const std::string& path, const std::string& root) {
  if (path == root) return true;
  if (root == "/") return true;
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path[root.size()] == '/';
}

std::optional<std::string> RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return std::nullopt;
  return std::string(resolved);
}

bool IsRefusedInName(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::strchr(" \"*+,/:;<=>?[\\]|", c) != nullptr;
}

// The drive letter and components of a DOS path, "." and ".." folded; nullopt when ".." climbs
// above the root. badName is set when a component is not a name DOS accepts.
struct SplitPath {
  char drive = 0;
  std::vector<std::string> components;
  bool badName = false;
};

// With WINDOWS\SYSTEM current on C:, "C:..\foo.txt" starts from those two components, drops SYSTEM
// and gives C:\WINDOWS\FOO.TXT.
std::optional<SplitPath> SplitDosPath(std::string_view path) {
  LoadDrives();
  SplitPath split;
  if (path.size() >= 2 && path[1] == ':') {
    split.drive = UpperAscii(path[0]);
    path.remove_prefix(2);
  } else {
    split.drive = driveMap.currentDrive;
  }
  bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
  // Whatever character stood before the colon is the drive here, so the range check keeps the
  // index within the table.
  if (!absolute && split.drive >= 'A' && split.drive <= 'Z') {
    split.components = driveMap.drives[split.drive - 'A'].currentDirectory;
  }
  size_t start = 0;
  // Doubled or trailing separators give empty parts, which are skipped; an empty path therefore
  // yields the current directory.
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (split.components.empty()) return std::nullopt;
      split.components.pop_back();
    } else if (!part.empty() && part != ".") {
      std::string name;
      if (!DosNameOf(part, name)) {
        // The bad component is kept as typed and the split goes on, so that a later ".." still
        // folds and the joined path can show the name.
        split.badName = true;
        name = part;
      }
      split.components.push_back(UpperText(name));
    }
    start = end + 1;
  }
  return split;
}

// The result has at least the three characters of "C:\", which chdir relies on when it cuts them
// off.
std::string JoinDos(const SplitPath& split) {
  std::string out;
  out += split.drive;
  out += ":\\";
  for (size_t i = 0; i < split.components.size(); ++i) {
    if (i) out += '\\';
    out += split.components[i];
  }
  return out;
}

}  // namespace

// Trailing spaces and dots are dropped before the checks, so "SETUP.EXE." becomes SETUP.EXE, while
// "A.B.C" fails for its second dot. dosName is written even when the result is false.
bool DosNameOf(std::string_view name, std::string& dosName) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
  dosName.assign(name);
  if (name.empty() || std::count(name.begin(), name.end(), '.') > 1 || name.front() == '.') {
    return false;
  }
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return IsRefusedInName(static_cast<unsigned char>(c)); });
}

// Works on the text and the drive table alone, so the path need not exist; full is left untouched
// on failure.
bool FullDosPath(std::string_view dosPath, std::string& full) {
  std::optional<SplitPath> split = SplitDosPath(dosPath);
  if (!split || split->badName) return false;
  full = JoinDos(*split);
  return true;
}

// Missing is reported only when the last component alone is absent, and hostPath then says where
// to create it. An absent or non-directory parent, or a drive without a directory, returns the
// status MappedPath starts with.
MappedPath MapDosPath(std::string_view dosPath) {
  MappedPath mapped;
  std::optional<SplitPath> split = SplitDosPath(dosPath);
  if (!split) {
    mapped.status = PathStatus::Refused;
    return mapped;
  }
  mapped.drive = split->drive;
  mapped.dosPath = JoinDos(*split);
  if (split->badName) {
    mapped.status = PathStatus::InvalidName;
    return mapped;
  }
  if (split->drive < 'A' || split->drive > 'Z') return mapped;
  std::string rootDir = DriveDirectory(split->drive);
  if (rootDir.empty()) return mapped;
  // The root is resolved too, because link targets are compared with it as real paths.
  std::optional<std::string> root = RealPath(rootDir);
  if (!root) return mapped;

  std::string current = *root;
  const std::vector<std::string>& parts = split->components;
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    // DOS names are in the Windows character set and host names in UTF-8; a disk copied
    // byte for byte may still hold the name as DOS wrote it.
    const std::string hostName = WindowsTextToUtf8(parts[i]);
    std::optional<std::string> entry = FindEntry(current, hostName);
    if (!entry && hostName != parts[i]) entry = FindEntry(current, parts[i]);
    if (!entry) {
      if (!last) return mapped;
      mapped.status = PathStatus::Missing;
      mapped.hostPath = current + "/" + hostName;
      return mapped;
    }
    std::string candidate = current + "/" + *entry;
    struct stat st {};
    if (::lstat(candidate.c_str(), &st) != 0) return mapped;
    if (S_ISLNK(st.st_mode)) {
      // A link that dangles or points outside could carry a create or a read off the drive.
      std::optional<std::string> target = RealPath(candidate);
      if (!target || !Inside(*target, *root)) {
        mapped.status = PathStatus::Refused;
        return mapped;
      }
      // The walk goes on from the resolved target, so current stays a real path within the root.
      candidate = *target;
      if (::stat(candidate.c_str(), &st) != 0) return mapped;
    }
    if (!last && !S_ISDIR(st.st_mode)) return mapped;
    current = candidate;
  }
  // A bare root such as "A:\" has no components and skips the loop, so it gets its status and type
  // here.
  struct stat st {};
  if (::stat(current.c_str(), &st) != 0) return mapped;
  mapped.status = PathStatus::Found;
  mapped.hostPath = current;
  mapped.isDirectory = S_ISDIR(st.st_mode);
  return mapped;
}

void SetDriveDirectory(char letter, std::string dir) {
  letter = UpperAscii(letter);
  if (letter < 'A' || letter > 'Z') return;
  LoadDrives();
  DriveRecord& drive = driveMap.drives[letter - 'A'];
  drive.explicitlySet = true;
  drive.directory = std::move(dir);
  // The old current directory belonged to the previous disk and may not exist on the new one.
  drive.currentDirectory.clear();
}

// Empty means the drive has no usable directory. For C: each call also makes sure the system
// folders exist; mkdir on one already there just fails and changes nothing.
std::string DriveDirectory(char letter) {
  letter = UpperAscii(letter);
  if (letter < 'A' || letter > 'Z') return {};
  LoadDrives();
  const std::string& dir = driveMap.drives[letter - 'A'].directory;
  if (letter == 'C' && !dir.empty()) {
    // A fresh drive C: holds the Windows directory, as a machine with Windows installed does.
    if (!MakeDirectories(dir)) return {};
    // Only within the drive: a WINDOWS (or SYSTEM) that is a link out of it gets nothing made
    // through it, and the paths under it are refused by MapDosPath.
    std::optional<std::string> root = RealPath(dir);
    // An existing "Windows" in another case is used as it is, rather than getting a second folder
    // beside it.
    std::string windows = dir + "/" + FindEntry(dir, "WINDOWS").value_or("WINDOWS");
    ::mkdir(windows.c_str(), 0755);
    std::optional<std::string> windowsReal = RealPath(windows);
    if (root && windowsReal && Inside(*windowsReal, *root)) {
      std::string system =
          *windowsReal + "/" + FindEntry(*windowsReal, "SYSTEM").value_or("SYSTEM");
      ::mkdir(system.c_str(), 0755);
    }
  }
  return dir;
}

void ResetDriveMap() {
  driveMap = DriveMapRecord{};
}

char CurrentDrive() {
  LoadDrives();
  return driveMap.currentDrive;
}

// Stores the components unchecked; chdir has them verified by MapDosPath first. The current drive
// does not change.
void SetCurrentDirectory(char drive, std::vector<std::string> components) {
  drive = UpperAscii(drive);
  if (drive < 'A' || drive > 'Z') return;
  LoadDrives();
  driveMap.drives[drive - 'A'].currentDirectory = std::move(components);
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length.
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  return std::string(buffer, static_cast<size_t>(length));
}

std::string ExecutableDirectory() {
  std::string path = ExecutablePath();
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ModuleDosPath() {
  std::string path = ExecutablePath();
  size_t slash = path.find_last_of('/');
  // A: is where LoadDrives puts the executable's own folder by default.
  return "A:\\" + UpperText(slash == std::string::npos ? path : path.substr(slash + 1));
}

bool Win16HandleScriptCommand(std::string_view verb, std::string_view argument) {
  if (verb != "disk") return false;
  std::string dir(argument);
  while (!dir.empty() && (dir.back() == ' ' || dir.back() == '\t')) dir.pop_back();
  // The directory is not checked here; if it does not exist, paths on A: fail later, when
  // MapDosPath resolves the root.
  SetDriveDirectory('A', dir);
  return true;
}
