// Program Manager's groups as the freedesktop menus know them: a group is a submenu of the
// applications menu (a .directory file and a merged .menu file), each item a .desktop launcher.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ProgmanItem {
  std::string title;
  std::string commandLine;  // as the command gave it: C:\GAMES\GAME.EXE /SWITCH
  std::string program;      // host path of the program
  std::vector<std::string> arguments;
  std::string directory;  // host directory the program starts in
  // A document (a text file) rather than a program: the desktop's own opener opens it, as
  // Notepad does in the window.
  bool isDocument = false;
};

struct ProgmanGroup {
  std::string name;
  std::vector<ProgmanItem> items;
};

// $XDG_DATA_HOME and $XDG_CONFIG_HOME, or their defaults under $HOME.
struct MenuFolders {
  std::string dataHome;
  std::string configHome;
};

bool FindMenuFolders(MenuFolders& folders, std::string& error);

// A name reduced to letters, digits, '.' and '_' (no '-', which separates group from item in a
// launcher's name), at most about 50 characters, no leading dot, never empty. A name that had to
// change gets a hash of the original, so that different names stay different files.
std::string SafeNamePart(std::string_view name);

// One argument of an Exec line: in double quotes, with " ` $ \ escaped and % doubled.
std::string QuoteExecArgument(std::string_view argument);
// The whole Exec value before the file format's own escaping; a program whose path holds a '%'
// is started through env, as field codes may not appear in the program's name.
std::string ExecValue(const std::string& program, const std::vector<std::string>& arguments);
// The escapes of a string value of a desktop file: \\ \n \t \r, and \s for a leading blank.
std::string EscapeDesktopString(std::string_view value);

// A name in the Windows character set as a string value of a desktop file: UTF-8, escaped.
std::string DesktopText(std::string_view windowsText);

std::string GroupMenuName(const ProgmanGroup& group);  // zorvadek-progman-<group>
std::string LauncherFileName(const ProgmanGroup& group, const ProgmanItem& item);

// icon: the path of the item's own icon file, or empty for the generic one.
std::string LauncherText(const ProgmanItem& item, const std::string& icon = {});
std::string DirectoryEntryText(const ProgmanGroup& group);
std::string MergedMenuText(const ProgmanGroup& group);

std::string ApplicationsFolder(const MenuFolders& folders);
std::string DirectoriesFolder(const MenuFolders& folders);
std::string MergedMenusFolder(const MenuFolders& folders);
// $XDG_DATA_HOME/icons/hicolor/32x32/apps, where an item's own icon goes as its launcher's name
// with ".png" for ".desktop".
std::string IconsFolder(const MenuFolders& folders);
std::string LauncherIconPath(const MenuFolders& folders, const std::string& launcherFile);

// The icon the item's program carries (ExtractIcon) as a PNG; false when it carries none or it
// cannot be read, and the item then shows the generic icon.
bool ProgramIconPng(const ProgmanItem& item, std::string& png);

// Writes the launchers (only those named in changedLaunchers, when it is given), then the
// .directory file, then the menu, each whole or not at all; written whole, also removes launchers
// of the group that no longer belong to it. stillWorking, when given, is called between files.
bool WriteGroupFiles(const MenuFolders& folders, const ProgmanGroup& group,
                     const std::set<std::string>* changedLaunchers,
                     const std::function<void()>& stillWorking, std::string& error);
// The menu first, so that no menu is left naming a launcher that is gone.
bool RemoveGroupFiles(const MenuFolders& folders, const ProgmanGroup& group, std::string& error);

// The file written through a temporary beside it and renamed into place.
bool WriteFileWhole(const std::string& path, const std::string& content, std::string& error);
// Several files (path, content), each through a temporary beside it renamed into place, with one
// flush to the disk for all of them rather than one each: a flush costs milliseconds, and a group
// may have hundreds of launchers. A failure before the renames removes every temporary and leaves
// every file as it was. stillWorking, when given, is called after each file.
bool WriteFilesWhole(const std::vector<std::pair<std::string, std::string>>& files,
                     const std::function<void()>& stillWorking, std::string& error);
bool MakeDirectories(const std::string& path, std::string& error);
