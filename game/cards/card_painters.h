// Card faces assembled from the built-in bitmaps.
// Suit index 0 diamonds, 1 hearts, 2 clubs, 3 spades.
#pragma once

#include <cstdint>

#include "game/engine/game_state.h"
#include "game/layer.h"

ZORVADEK_LAYER(CARDS);

void PaintCard(Card card, int16_t x, int16_t y);
void PaintAce(int16_t suitIndex, int16_t x, int16_t y);
void PaintPips(uint8_t rank, int16_t suitIndex, int16_t x, int16_t y);       // 2..10
void PaintCourtCard(uint8_t rank, int16_t suitIndex, int16_t x, int16_t y);  // 'J', 'Q', 'K'
void PaintJoker(int16_t x, int16_t y);
void PaintCardBack(int16_t x, int16_t y);
void ShowCardBack(int16_t slot);
void ShowCardBacks();
