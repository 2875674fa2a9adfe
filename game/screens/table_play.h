// The deal, the holds and the draw as the table shows them: the engine decides
// (game/engine/deal_rules.h, draw_and_score.h), these paint the cards and labels, play the sounds,
// write the messages and wait where the table waits.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/layer.h"

ZORVADEK_LAYER(SCREENS);

void Deal();
int16_t TakeNextCard();
int16_t DealCardToSlot(int16_t slot);
void ShowCardFace(int16_t slot, int16_t pos);
void CheatChooseCard();

void ToggleHold(int16_t slot);
void ClearHolds();
void DrawHoldLabels(uint8_t colour);
void DrawCards();
void AnnounceResult(int16_t points);
void ShowHandResult(int16_t points, std::string_view name);
