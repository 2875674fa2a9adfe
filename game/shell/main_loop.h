// The table's main loop and the program from start-up to shutdown.
#pragma once

#include "game/layer.h"

ZORVADEK_LAYER(SHELL);

void RunMainLoop();
// Runs the game from start-up to shutdown (main calls it).
[[noreturn]] void RunGame();
