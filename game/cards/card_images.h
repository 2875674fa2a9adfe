// The built-in card bitmaps.
#pragma once

#include <cstdint>

enum class IndexColour : uint8_t { Red, Black };

void InitCardImages();
bool CardImagesReady();

const uint8_t* CardBlankImage();
const uint8_t* CardBackImage();
const uint8_t* JokerCardImage();
const uint8_t* BigPipImage(int16_t suitIndex);
const uint8_t* MediumPipImage(int16_t suitIndex);
const uint8_t* SmallPipImage(int16_t suitIndex, bool inverted);
// rank: 2..10, 'J', 'Q', 'K', 'A'
const uint8_t* IndexImage(uint8_t rank, IndexColour colour, bool inverted);
// rank: 'J', 'Q', 'K'; red for suit indices 0 and 1
const uint8_t* CourtPortraitImage(uint8_t rank, IndexColour colour);
const uint8_t* TallFivePipImage(int16_t suitIndex);
const uint8_t* ShortFivePipImage(int16_t suitIndex);
