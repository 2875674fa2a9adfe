// Popup windows that save what they cover, the modal wait and the error strip.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/layer.h"

ZORVADEK_LAYER(TOOLKIT);

struct SavedArea {
  void* image = nullptr;
  uint16_t size = 0;
};

void OpenPopup(int16_t x, int16_t y, int16_t width, int16_t height, bool innerFrame,
               bool saveBackground, uint8_t face, std::string_view title, SavedArea& area);
// A block of the heap; when there is none, the memory message, 5 s and the end of the program.
void* GetMemOrShutDown(uint16_t size);
void ClosePopup(int16_t x, int16_t y, SavedArea& area);
void WaitForKeyOrClick(int16_t message);
void ShowErrorStrip(std::string_view text);
