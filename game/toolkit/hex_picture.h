// Built-in pictures are kept as text: one hex digit (palette index) per pixel, one line per row.
// This turns such a text into the four-plane image layout that PutImage draws.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/layer.h"

ZORVADEK_LAYER(TOOLKIT);

// Blank lines and lines starting with '#' are skipped; every row must have the same width.
// Malformed text is a build-time fault of the program: it aborts with a message naming the picture.
std::vector<uint8_t> ImageFromHex(std::string_view name, std::string_view text);
// Width and height of an image in the four-plane layout.
int16_t ImageWidth(const uint8_t* image);
int16_t ImageHeight(const uint8_t* image);
