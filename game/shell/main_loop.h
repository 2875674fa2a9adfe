// The polling loop of the table and of the dialogs.
#pragma once

void RunMainLoop();
// Runs the game from start-up to shutdown (main calls it).
[[noreturn]] void RunGame();
