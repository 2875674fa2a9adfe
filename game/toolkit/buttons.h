// Bevels, raised and icon buttons, the press animation, plain text.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/layer.h"

ZORVADEK_LAYER(TOOLKIT);

// light colours the top and left edges, shade the bottom and right; swapping them makes the area
// look pressed in.
void DrawBevel(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t light, uint8_t shade);
void DrawSunkenFrame(int16_t x, int16_t y, int16_t width, int16_t height);
// hotKey is the zero-based index of the letter to underline, negative for none. An empty caption
// leaves just the face.
void DrawRaisedButton(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t face,
                      std::string_view caption, int16_t hotKey);
void DrawIconButton(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t face,
                    std::string_view caption, int16_t hotKey, int16_t icon);
// Blocks for 600 ms and leaves the button looking pressed.
void AnimateButtonPress(int16_t x, int16_t y, int16_t width, int16_t height);
void DrawText(int16_t x, int16_t y, std::string_view text);
