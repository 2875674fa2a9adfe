#include "game/engine/game_state.h"

#include "game/toolkit/platform/forbidden.h"

GameState gameState;
