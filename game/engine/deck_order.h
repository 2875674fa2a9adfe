// The order of the deck: the cards it starts with, the substitutes of the joker search, and the
// random generator behind the shuffle. Nothing here draws or reads the clock.
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(ENGINE);

// The cards of the deck, jokers included.
constexpr int16_t kDeckSize = 54;

// Positions 1..52 by suit (diamonds, hearts, clubs, spades), 2 up to the ace; jokers at 53 and 54.
void BuildStartingDeck();
void FillReferenceCards();

// The seed that a time of day gives: hours, minutes, seconds and hundredths, one byte each.
uint32_t TimeSeed(uint16_t hour, uint16_t minute, uint16_t second, uint16_t hundredths);
void SeedRandom(uint32_t seed);
// A uniform integer in 1..n, n >= 1.
int16_t RandomUpTo(int16_t n);
// The hundred passes of the shuffle with the generator as it stands; partners are drawn from 1..n.
void ShufflePasses(int16_t n);
