// zorvadek.dat: sound on or off and the maximum number of discards, three bytes.
#pragma once

#include <array>
#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(SCREENS);

struct Settings {
  uint8_t soundEnabled = 1;
  int16_t discardLimit = 5;
};

extern Settings settings;

// The file image, byte by byte: soundEnabled, then discardLimit little-endian.
std::array<uint8_t, 3> EncodeSettings(const Settings& s);
Settings DecodeSettings(const std::array<uint8_t, 3>& bytes);

void LoadSettings();
void SaveSettings();
void ApplySettings();
