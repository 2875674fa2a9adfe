// Each part of the game's PC puts itself back as it was before the program started; ResetMachine
// calls them all.
#pragma once

void ResetConsoleState();
void ResetGraphicsState();
void ResetMouseDriverState();
void ResetPcState();
