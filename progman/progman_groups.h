// Program Manager's groups: kept in a small state file under $XDG_DATA_HOME/zorvadek-progman/ and
// changed by the DDE commands, each change carried through to the menu files.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "progman/desktop_menu.h"

struct ProgmanState {
  std::vector<ProgmanGroup> groups;
  int activeGroup = -1;  // where AddItem puts its item
  bool exitRequested = false;
};

std::string StateFilePath(const MenuFolders& folders);
// A missing file is an empty state; a damaged one is an error and leaves state empty.
bool LoadProgmanState(const MenuFolders& folders, ProgmanState& state, std::string& error);
bool SaveProgmanState(const MenuFolders& folders, const ProgmanState& state, std::string& error);

// Carries out one execute text, whole or not at all: the commands run in order on the state, and
// only when none is refused are the files they changed written (an item writes its own launcher
// and its group's menu, never the other launchers). A text that is malformed, holds a refused
// command or cannot be written leaves every file as it was. stillWorking, when given, is called
// now and then while the files are written.
bool ExecuteProgmanText(const MenuFolders& folders, ProgmanState& state, std::string_view text,
                        std::string& error, const std::function<void()>& stillWorking = {});

// Carries out one execute text that a DDE client sent. The state is read afresh from the file,
// which another Program Manager may have changed since; the group AddItem fills and a requested
// exit carry over from the texts before. A damaged file refuses the text and is left as it is.
bool ServeExecuteText(const MenuFolders& folders, ProgmanState& state, std::string_view text,
                      std::string& error, const std::function<void()>& stillWorking = {});

// The item's program and arguments from a DOS command line through the drive map; false when the
// program lies off its drive or its folder does not exist.
bool ResolveItemCommand(ProgmanItem& item, const std::string& workingDirectory, std::string& error);

// "Group" lines, each followed by its "  Title = C:\PATH\PROGRAM.EXE" lines; control characters
// show as "?".
std::string ListingOf(const ProgmanState& state);
