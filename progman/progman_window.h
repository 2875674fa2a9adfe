// The window a person sees: every group a titled box, every item an icon with its title below;
// a double-click starts the item.
#pragma once

#include "progman/desktop_menu.h"
#include "progman/progman_groups.h"

// Runs until the window is closed; serves DDE meanwhile when serveDde is set. Returns the exit
// code.
int RunProgmanWindow(const MenuFolders& folders, bool serveDde);

// The item under a point of the client area, by the layout the window draws: false when none.
bool ItemAtPoint(const ProgmanState& state, int clientWidth, int x, int y, size_t& group,
                 size_t& item);
