// Holds, the draw, scoring and the result line.
#pragma once

#include <cstdint>
#include <string_view>

void ToggleHold(int16_t slot);
void ClearHolds();
void DrawHoldLabels(uint8_t colour);
void DrawCards();
void AnnounceResult(int16_t points);
void ShowHandResult(int16_t points, std::string_view name);
