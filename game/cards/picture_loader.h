// Picture files (*.ima): one image each, in the four-plane layout.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/layer.h"

ZORVADEK_LAYER(CARDS);

// Whether a file of these bytes can be drawn whole: at least its header, at most 65,535 bytes (the
// size is a 16-bit count), and every row its header claims.
bool PictureFits(const uint8_t* bytes, uint32_t length);
// Files that do not fit are refused like a missing one: the error strip, 5 s, ok false.
void LoadPicture(std::string_view name, void*& image, uint16_t& size, bool& ok);
