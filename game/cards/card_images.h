// The built-in card bitmaps.
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(CARDS);

enum class IndexColour : uint8_t { Red, Black };

void InitCardImages();
bool CardImagesReady();

const uint8_t* CardBlankImage();
const uint8_t* CardBackImage();
const uint8_t* JokerCardImage();
const uint8_t* BigPipImage(int16_t suitIndex);
// inverted: turned half a turn about the pip's own centre, for the lower half of a card
const uint8_t* MediumPipImage(int16_t suitIndex, bool inverted = false);
const uint8_t* SmallPipImage(int16_t suitIndex, bool inverted);
// rank: 2..10, 'J', 'Q', 'K', 'A'
const uint8_t* IndexImage(uint8_t rank, IndexColour colour, bool inverted);
// rank: 'J', 'Q', 'K'
const uint8_t* CourtPortraitImage(uint8_t rank, int16_t suitIndex);
// Five medium pips as one picture, where pips stand so close that one's white ground would cut
// into its neighbour: the 7's upper part (33 x 38), the 9's middle and each half of the 10
// (33 x 31).
enum class PipGroup : uint8_t { SevenUpper, NineMiddle, TenUpper, TenLower };
const uint8_t* PipGroupImage(PipGroup group, int16_t suitIndex);
