// The deck, the table's start, the shuffle and the deal.
#pragma once

#include <cstdint>

void InitTable();
void ShuffleDeck(int16_t n);
void Deal();
int16_t TakeNextCard();
int16_t DealCardToSlot(int16_t slot);
void ShowCardFace(int16_t slot, int16_t pos);
void CheatChooseCard();
