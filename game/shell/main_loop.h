// The table's main loop and the program from start-up to shutdown.
#pragma once

void RunMainLoop();
// Runs the game from start-up to shutdown (main calls it).
[[noreturn]] void RunGame();
