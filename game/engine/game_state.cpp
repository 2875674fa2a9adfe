#include "game/engine/game_state.h"

#include "game/platform/forbidden.h"

GameState gameState;
