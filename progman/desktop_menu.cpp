/*
 * Turns a group of items into the files of the desktop's menus and keeps them in step with it. The
 * text builders make names and contents without touching the disk, and names are built from
 * SafeNamePart, so a launcher, its menu entry and its icon agree. WriteGroupFiles makes the
 * folders, queues icons and launchers for one WriteFilesWhole call, then writes the .directory and
 * the .menu. WriteFilesWhole does the disk work in a fixed order: temporaries under a shared
 * folder lock, one flush, the renames, then a sync of the folders.
 */
#include "progman/desktop_menu.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "win16/include/gdi.h"
#include "win16/include/shellapi.h"
#include "win16/include/windows_charset.h"

namespace {

constexpr const char* kPrefix = "zorvadek-progman-";
// Counts only the characters kept from the name. The hash adds nine more, so a part is at most 49
// characters long.
constexpr size_t kMaxNamePart = 40;

bool IsSafeChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_';
}

// The result is part of file names on the disk, so it has to stay the same from one run to the
// next, which std::hash does not promise.
uint32_t Fnv1a(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (char c : text) {
    // Without the cast a byte such as 0xE9 would be sign-extended where char is signed, and the
    // hash would depend on the platform.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The desktop's menu folders are the host user's, not the machine's: Program Manager reads them
// itself (win16/include/forbidden.h).
#undef getenv
// An absolute directory from the environment; relative values are ignored as the XDG rules say.
std::string AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value && value[0] == '/') return value;
  return {};
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool RemoveFile(const std::string& path, std::string& error) {
  // A file that is already gone counts as removed, so a removal that stopped half-way can be
  // repeated, and an item without its own icon is no failure.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  error = "cannot remove " + path + ": " + std::strerror(errno);
  return false;
}

// The closing '-' keeps group Game apart from group Games: zorvadek-progman-Game- does not begin
// zorvadek-progman-Games-Chess.desktop.
std::string GroupLauncherPrefix(const ProgmanGroup& group) {
  return GroupMenuName(group) + "-";
}

}  // namespace

bool FindMenuFolders(MenuFolders& folders, std::string& error) {
  std::string home = AbsoluteFromEnvironment("HOME");
  folders.dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME");
  folders.configHome = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  // Each folder falls back by itself: with HOME=/home/u and only XDG_CONFIG_HOME=/cfg set, the
  // results are /home/u/.local/share and /cfg. HOME is not needed when both variables hold
  // absolute paths.
  if (folders.dataHome.empty() && !home.empty()) folders.dataHome = home + "/.local/share";
  if (folders.configHome.empty() && !home.empty()) folders.configHome = home + "/.config";
  if (folders.dataHome.empty() || folders.configHome.empty()) {
    error = "neither XDG_DATA_HOME/XDG_CONFIG_HOME nor HOME names an absolute directory";
    return false;
  }
  return true;
}

// Chess stays Chess, while My Games becomes My_Games_ followed by eight hex digits.
std::string SafeNamePart(std::string_view name) {
  std::string safe;
  for (char c : name) {
    if (safe.size() >= kMaxNamePart) break;
    safe += IsSafeChar(c) ? c : '_';
  }
  // Done before the comparison with name, so that .hidden counts as changed and gets its hash.
  if (!safe.empty() && safe[0] == '.') safe[0] = '_';
  // Also false for a name cut at 40 characters, so two long names with the same beginning are told
  // apart by their hashes.
  if (safe == name && !safe.empty()) return safe;
  char hash[16];
  std::snprintf(hash, sizeof hash, "_%08x", static_cast<unsigned>(Fnv1a(name)));
  return (safe.empty() ? std::string("unnamed") : safe) + hash;
}

// The backslashes added here belong to the Exec quoting alone. LauncherText then passes the whole
// line through EscapeDesktopString, which doubles each one again: the argument A\B is "A\\B" here
// and "A\\\\B" in the file.
std::string QuoteExecArgument(std::string_view argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::string ExecValue(const std::string& program, const std::vector<std::string>& arguments) {
  std::string line;
  if (program.find('%') != std::string::npos) line = "env ";
  line += QuoteExecArgument(program);
  for (const std::string& argument : arguments) {
    line += ' ';
    line += QuoteExecArgument(argument);
  }
  return line;
}

std::string EscapeDesktopString(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        // Only a blank at the very start needs the escape, since the ones after it are then no
        // longer leading: two blanks and an A become \s, a blank and the A.
        out += i == 0 ? "\\s" : " ";
        break;
      default:
        // Other control characters have no escape; a blank keeps the line whole.
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    }
  }
  return out;
}

// A title or group name leaves for the desktop, which reads UTF-8: from the Windows character
// set, the bytes it leaves unassigned shown as blanks, then escaped.
std::string DesktopText(std::string_view windowsText) {
  // The blanking is done while one byte is still one character; in UTF-8 the same byte values can
  // be parts of longer sequences. Code points 0x80 to 0x9F are control characters too, but
  // EscapeDesktopString looks only for bytes below 0x20 and for 0x7f and would let them through.
  std::string assigned(windowsText);
  for (char& c : assigned) {
    const char32_t code = WindowsCharToUnicode(static_cast<uint8_t>(c));
    if (code >= 0x80 && code < 0xA0) c = ' ';
  }
  return EscapeDesktopString(WindowsTextToUtf8(assigned));
}

std::string GroupMenuName(const ProgmanGroup& group) {
  return kPrefix + SafeNamePart(group.name);
}

// Group Games and title Chess give zorvadek-progman-Games-Chess.desktop. The name is also the
// item's identity: AddItem replaces the item with the same file name, and changedLaunchers holds
// these names.
std::string LauncherFileName(const ProgmanGroup& group, const ProgmanItem& item) {
  return GroupLauncherPrefix(group) + SafeNamePart(item.title) + ".desktop";
}

std::string LauncherText(const ProgmanItem& item, const std::string& icon) {
  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Version=1.0\n";
  text += "Name=" + DesktopText(item.title) + "\n";
  text += "Comment=" + DesktopText(item.commandLine) + "\n";
  // A document's launcher names the installed file and the desktop's opener, nothing of the disk
  // or of the build it came from.
  const std::string exec = item.isDocument ? "xdg-open " + QuoteExecArgument(item.program)
                                           : ExecValue(item.program, item.arguments);
  // The second of two layers: the arguments are already quoted for the Exec syntax, and this
  // escapes the result for the file format. A reader undoes them in reverse, so the order cannot
  // be swapped.
  text += "Exec=" + EscapeDesktopString(exec) + "\n";
  text += "Path=" + EscapeDesktopString(item.directory) + "\n";
  text += "Icon=" + (icon.empty() ? std::string("applications-other") : EscapeDesktopString(icon)) +
          "\n";
  text += "Terminal=false\n";
  text += "Categories=X-Zorvadek-Progman;\n";
  return text;
}

std::string DirectoryEntryText(const ProgmanGroup& group) {
  std::string text = "[Desktop Entry]\n";
  text += "Type=Directory\n";
  text += "Version=1.0\n";
  text += "Name=" + DesktopText(group.name) + "\n";
  text += "Icon=folder\n";
  return text;
}

std::string MergedMenuText(const ProgmanGroup& group) {
  std::string name = GroupMenuName(group);
  std::string text =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
      "<Menu>\n"
      "  <Name>Applications</Name>\n"
      "  <Menu>\n";
  text += "    <Name>" + XmlEscaped(name) + "</Name>\n";
  // Has to match the file name WriteGroupFiles gives the .directory file. The title the user sees
  // comes from the Name in that file, not from the menu's own Name.
  text += "    <Directory>" + XmlEscaped(name) + ".directory</Directory>\n";
  text += "    <Include>\n";
  std::set<std::string> named;
  for (const ProgmanItem& item : group.items) {
    std::string file = LauncherFileName(group, item);
    // insert reports false for a name already in the set, so items that share a launcher file are
    // listed once, at their first place.
    if (named.insert(file).second) text += "      <Filename>" + XmlEscaped(file) + "</Filename>\n";
  }
  text += "    </Include>\n";
  text += "  </Menu>\n";
  text += "</Menu>\n";
  return text;
}

std::string ApplicationsFolder(const MenuFolders& folders) {
  return folders.dataHome + "/applications";
}
std::string DirectoriesFolder(const MenuFolders& folders) {
  return folders.dataHome + "/desktop-directories";
}
std::string MergedMenusFolder(const MenuFolders& folders) {
  return folders.configHome + "/menus/applications-merged";
}

std::string IconsFolder(const MenuFolders& folders) {
  return folders.dataHome + "/icons/hicolor/32x32/apps";
}

std::string LauncherIconPath(const MenuFolders& folders, const std::string& launcherFile) {
  const std::string suffix = ".desktop";
  std::string name = launcherFile;
  if (name.size() > suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    name.resize(name.size() - suffix.size());
  }
  return IconsFolder(folders) + "/" + name + ".png";
}

bool ProgramIconPng(const ProgmanItem& item, std::string& png) {
  HICON icon = ExtractIcon(nullptr, item.program.c_str(), 0);
  if (icon == nullptr) return false;
  const bool made = IconPngBytes(icon, png);
  DestroyIcon(icon);
  return made;
}

bool MakeDirectories(const std::string& path, std::string& error) {
  // Makes each missing parent in turn: for /a/b it tries /a, then /a/b, where slash is npos and
  // part is the whole path. Starting at 1 skips the root's slash, which would give an empty first
  // part.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      error = "cannot create " + part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  // mkdir gives EEXIST for a plain file as well, so the end result is checked here; stat also
  // accepts a link to a directory.
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = path + " is not a directory";
    return false;
  }
  return true;
}

namespace {

// Puts all of content into fd, readable by everyone; 0 or the errno of the failure.
int WriteAll(int fd, const std::string& content) {
  // write may take only part of the data: after 4096 of 10000 bytes the next call offers the
  // remaining 5904.
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Ends the loop with an error, since done would otherwise stand still.
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  // mkstemp makes a file only its owner can read, and a rename keeps the mode. fchmod sets 0644
  // whatever the umask is.
  return ::fchmod(fd, 0644) == 0 ? 0 : errno;
}

constexpr size_t kTemporaryTag = 6;  // the X's of mkstemp

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view LeafOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A temporary is one of our own files' names with a dot and six letters or digits after it: a
// launcher, group entry or menu named zorvadek-progman-..., or the groups file in its own folder.
bool IsOwnTemporary(std::string_view folder, std::string_view name) {
  if (name.size() < kTemporaryTag + 1) return false;
  // zorvadek-progman-Games.menu.a1B2c3 splits into the tag a1B2c3, the dot, and own, which is
  // zorvadek-progman-Games.menu.
  const std::string_view tag = name.substr(name.size() - kTemporaryTag);
  for (char c : tag) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  if (name[name.size() - kTemporaryTag - 1] != '.') return false;
  const std::string_view own = name.substr(0, name.size() - kTemporaryTag - 1);
  // So plain a name is claimed only in the folder that StateFilePath uses.
  if (own == "groups") return LeafOf(folder) == "zorvadek-progman";
  return own.rfind(kPrefix, 0) == 0 &&
         (EndsWith(own, ".desktop") || EndsWith(own, ".directory") || EndsWith(own, ".menu"));
}

// Must be called with the exclusive lock on folderFd held; that is what shows no writer still uses
// these files. A folder that cannot be listed is left as it is.
void RemoveLeftovers(const std::string& folder, int folderFd) {
  // closedir closes the descriptor it was given, so the listing gets a duplicate, and folderFd
  // stays open with its lock.
  const int listFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
  if (dir == nullptr) {
    if (listFd >= 0) ::close(listFd);
    return;
  }
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir)) {
    struct stat st {};
    if (IsOwnTemporary(folder, entry->d_name) &&
        ::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      leftovers.emplace_back(entry->d_name);
    }
  }
  ::closedir(dir);
  for (const std::string& name : leftovers) ::unlinkat(folderFd, name.c_str(), 0);
}

// The folders a write puts temporaries in, each held open with a shared lock from before its first
// temporary until its renames are on the disk. A Program Manager that can take a folder's lock
// exclusively knows that no temporary in it is being written, and removes those a copy killed
// part-way left behind.
class HeldFolders {
 public:
  HeldFolders() = default;
  HeldFolders(const HeldFolders&) = delete;
  HeldFolders& operator=(const HeldFolders&) = delete;
  ~HeldFolders() {
    for (const auto& [path, fd] : folders) {
      if (fd >= 0) ::close(fd);
    }
  }
  void Hold(const std::string& folder) {
    for (const auto& held : folders) {
      if (held.first == folder) return;
    }
    // A folder that cannot be listed is written without a lock: no other copy can clean it.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      // Succeeds only when nobody else holds a lock. It does not wait: while another copy is
      // writing, the clean-up is skipped.
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) RemoveLeftovers(folder, fd);
      // Turns the exclusive lock into a shared one, or takes a shared one afresh, so that several
      // copies can write at once. It waits while another copy is cleaning up.
      while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
      }
    }
    folders.emplace_back(folder, fd);
  }
  // What the renames changed survives a power cut once the folders are on the disk.
  void Sync() const {
    for (const auto& held : folders) {
      if (held.second >= 0) ::fsync(held.second);
    }
  }

 private:
  std::vector<std::pair<std::string, int>> folders;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

bool WriteFileWhole(const std::string& path, const std::string& content, std::string& error) {
  return WriteFilesWhole({{path, content}}, {}, error);
}

bool WriteFilesWhole(const std::vector<std::pair<std::string, std::string>>& files,
                     const std::function<void()>& stillWorking, std::string& error) {
  std::vector<std::string> temporaries;
  // One file stays open until all are written, for the one flush of their file system.
  int anyFd = -1;
  // Takes the code by value, because close and unlink may change errno before the message is made.
  // It removes the temporaries still listed and leaves the target files alone.
  auto fail = [&](const std::string& path, int code) {
    if (anyFd >= 0) ::close(anyFd);
    for (const std::string& t : temporaries) ::unlink(t.c_str());
    error = "cannot write " + path + ": " + std::strerror(code);
    return false;
  };
  HeldFolders held;
  for (const auto& [path, content] : files) {
    held.Hold(FolderOf(path));
    // Beside the target, so that both are on one file system and rename can replace the target in
    // one step.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(path, errno);
    // Listed before the first write, so that fail removes it too. mkstemp has already put the real
    // name in place of the X's.
    temporaries.push_back(temporary);
    const int code = WriteAll(fd, content);
    // The first file written without error stays open; any other is closed here, and an error from
    // close counts as a failed write.
    if (code == 0 && anyFd < 0) {
      anyFd = fd;
    } else if (::close(fd) != 0 || code != 0) {
      return fail(path, code != 0 ? code : errno);
    }
    if (stillWorking) stillWorking();
  }
  // With no files anyFd is still -1, nothing is flushed and the call succeeds. WriteGroupFiles
  // relies on this when no launcher has changed.
  if (anyFd >= 0) {
    // The contents must be on the disk before any rename; otherwise a power cut could leave a
    // final name on an empty or partial file.
    const bool synced = ::syncfs(anyFd) == 0;
    // Saved at once, as the close below may overwrite errno.
    const int code = errno;
    const bool closed = ::close(anyFd) == 0;
    anyFd = -1;
    if (!synced || !closed) return fail(files.front().first, synced ? errno : code);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (::rename(temporaries[i].c_str(), files[i].first.c_str()) != 0) {
      const int code = errno;
      // The first i temporaries now carry their final names. If the third of five renames fails, i
      // is 2: two files keep their new content, and fail unlinks the other three temporaries.
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<long>(i));
      return fail(files[i].first, code);
    }
  }
  held.Sync();
  return true;
}

namespace {

// The item's own icon, queued to be written with the launchers; its path for the launcher, or
// empty for the generic icon when the program carries none or the icons folder cannot be made
// (a missing icon never holds up the group).
std::string QueueProgramIcon(const MenuFolders& folders, const std::string& launcherFile,
                             const ProgmanItem& item,
                             std::vector<std::pair<std::string, std::string>>& written) {
  std::string png, ignored;
  if (!ProgramIconPng(item, png) || !MakeDirectories(IconsFolder(folders), ignored)) return {};
  std::string path = LauncherIconPath(folders, launcherFile);
  written.emplace_back(path, std::move(png));
  return path;
}

}  // namespace

// A null changedLaunchers means a whole write with the search for old launchers. An empty set
// writes no launcher, but still the .directory and the menu.
bool WriteGroupFiles(const MenuFolders& folders, const ProgmanGroup& group,
                     const std::set<std::string>* changedLaunchers,
                     const std::function<void()>& stillWorking, std::string& error) {
  const std::string applications = ApplicationsFolder(folders);
  const std::string directories = DirectoriesFolder(folders);
  const std::string menus = MergedMenusFolder(folders);
  if (!MakeDirectories(applications, error) || !MakeDirectories(directories, error) ||
      !MakeDirectories(menus, error)) {
    return false;
  }
  std::set<std::string> launchers;
  std::vector<std::pair<std::string, std::string>> written;
  for (const ProgmanItem& item : group.items) {
    std::string file = LauncherFileName(group, item);
    launchers.insert(file);
    if (changedLaunchers && !changedLaunchers->count(file)) continue;
    // The icon is queued ahead of its launcher and WriteFilesWhole renames in that order, so a new
    // launcher does not name an icon that is still to come.
    const std::string icon = QueueProgramIcon(folders, file, item, written);
    written.emplace_back(applications + "/" + file, LauncherText(item, icon));
  }
  // Returning here leaves the previous menu in use.
  if (!WriteFilesWhole(written, stillWorking, error)) return false;
  const std::string name = GroupMenuName(group);
  if (!WriteFileWhole(directories + "/" + name + ".directory", DirectoryEntryText(group), error) ||
      !WriteFileWhole(menus + "/" + name + ".menu", MergedMenuText(group), error)) {
    return false;
  }
  if (changedLaunchers) return true;
  // Launchers the menu no longer names; the menu is already without them.
  const std::string prefix = GroupLauncherPrefix(group);
  if (DIR* dir = ::opendir(applications.c_str())) {
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir)) {
      std::string file = entry->d_name;
      // 8 is the length of ".desktop". An item's part of the name holds no '-', so a file with a
      // further '-' after the prefix was not named by LauncherFileName and is kept.
      if (file.rfind(prefix, 0) == 0 && file.size() > 8 &&
          file.compare(file.size() - 8, 8, ".desktop") == 0 &&
          file.find('-', prefix.size()) == std::string::npos && !launchers.count(file)) {
        stale.push_back(file);
      }
    }
    ::closedir(dir);
    for (const std::string& file : stale) {
      if (!RemoveFile(applications + "/" + file, error) ||
          !RemoveFile(LauncherIconPath(folders, file), error)) {
        return false;
      }
    }
  }
  return true;
}

// Finds the launchers through the items, so it needs the group as it was when its files were
// written; DeleteGroup keeps a copy for this. It stops at the first failure.
bool RemoveGroupFiles(const MenuFolders& folders, const ProgmanGroup& group, std::string& error) {
  const std::string name = GroupMenuName(group);
  if (!RemoveFile(MergedMenusFolder(folders) + "/" + name + ".menu", error)) return false;
  for (const ProgmanItem& item : group.items) {
    const std::string launcher = LauncherFileName(group, item);
    if (!RemoveFile(ApplicationsFolder(folders) + "/" + launcher, error) ||
        !RemoveFile(LauncherIconPath(folders, launcher), error)) {
      return false;
    }
  }
  return RemoveFile(DirectoriesFolder(folders) + "/" + name + ".directory", error);
}
