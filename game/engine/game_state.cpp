/*
 * Defines the one gameState object that the engine's functions share.
 */
#include "game/engine/game_state.h"

GameState gameState;
