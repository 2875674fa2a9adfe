// DOS drives over host directories. The installer sees C:\GAMES\FILE.EXE; the host sees
// ~/.local/share/zorvadek-win16/drive_c/GAMES/FILE.EXE.
//
// Drive A: is the directory of the running executable, drive C: is
// <data home>/zorvadek-win16/drive_c, and C: gets WINDOWS\SYSTEM on first use, unless the machine's
// settings (Win16Settings::drives) name another directory; any other letter exists only when the
// settings name a directory for it.
//
// Names are found without regard to case, as on a FAT disk. A name that does not exist yet is
// created in upper case, as DOS wrote every name. A path never leaves its drive's directory: ".."
// above the root and symbolic links that point outside are refused.
//
// Each name of a path is read as DOS reads it: trailing blanks and dots are dropped ("GAMES. " is
// GAMES), and a name that still holds a blank, a control character or one of " * + , / : ; < = > ?
// [ \ ] | , or more than one dot, names nothing (InvalidName).
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class PathStatus {
  Found,          // hostPath is the existing file or directory
  Missing,        // the last name does not exist; hostPath is where it would be created
  ParentMissing,  // a directory on the way, or the drive itself, does not exist
  Refused,        // the path would leave its drive's directory
  InvalidName,    // a name on the way is not one DOS accepts
};

struct MappedPath {
  PathStatus status = PathStatus::ParentMissing;
  std::string hostPath;
  std::string dosPath;  // full and upper case: "C:\GAMES\FILE.EXE"
  bool isDirectory = false;
  char drive = 0;
};

// Maps a DOS path (backslashes or slashes, with or without a drive, absolute or relative to the
// drive's current directory).
MappedPath MapDosPath(std::string_view dosPath);

// The full DOS form of a path, without touching the disk: drive, root, "." and ".." folded, upper
// case. False when ".." climbs above the root or a name is not one DOS accepts.
bool FullDosPath(std::string_view dosPath, std::string& full);

// A single name as DOS reads it: trailing blanks and dots dropped. False when what is left is
// empty or not a name DOS accepts.
bool DosNameOf(std::string_view name, std::string& dosName);

// Points a drive at a host directory (a disk change for A:). An empty dir unmaps the drive.
void SetDriveDirectory(char letter, std::string dir);
// The host directory of a drive, C: created on first use; empty when the drive does not exist.
std::string DriveDirectory(char letter);
// Forgets every drive set so far and every current directory; the settings apply again.
void ResetDriveMap();

// The current drive (initially A:, where the installer was started) and each drive's current
// directory as DOS components.
char CurrentDrive();
void SetCurrentDirectory(char drive, std::vector<std::string> components);

// The running executable: its host path and its name as DOS shows it (A:\SETUP.EXE).
std::string ExecutablePath();
std::string ExecutableDirectory();
std::string ModuleDosPath();

// A script verb of the headless host that concerns drives ("disk DIR"). False for other verbs.
bool Win16HandleScriptCommand(std::string_view verb, std::string_view argument);
