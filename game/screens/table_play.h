// The deal, the holds and the draw as the table shows them: the engine decides
// (game/engine/hand_operations.h, draw_and_score.h), these paint the cards and labels, play the
// sounds, write the messages and wait where the table waits.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/layer.h"

ZORVADEK_LAYER(SCREENS);

struct CountedResult;

// The Deal command: the engine deals (DealHand), the table shows the cards one by one.
void Deal();
// Waits, paints the card at deck position pos in the slot and clicks.
void ShowCardFace(int16_t slot, int16_t pos);
// Cheat mode's chooser: shows the card at deckPos in a popup and returns the key pressed,
// NoCommandKey for a click.
uint8_t CheatChooseCard();

void ToggleHold(int16_t slot);
void DrawHoldLabels(uint8_t colour);
// The Draw command: the engine draws and scores (DrawReplacements), the table shows it.
void DrawCards();
// Sounds and shows a result the engine counted.
void AnnounceResult(int16_t points, const CountedResult& result);
void ShowHandResult(int16_t points, std::string_view name);
