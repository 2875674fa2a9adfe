// What each final hand pays: the game's own table, or any other with the same order of hands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/layer.h"
#include "game/odds/hold_values.h"

ZORVADEK_LAYER(ODDS);

// The points of each category, in the order of kCategoriesBestFirst.
using PayTable = std::array<int64_t, kCategoryCount>;

// A pay may be at most this far from nothing either way: every total stays exact in 64 bits.
constexpr int64_t kLargestPay = 1000000;

PayTable GamePays();
// Eleven whole numbers, comma-separated, from Royal Flush down to Nothing, none above the one
// before it (a joker stands for the card that makes the better hand, so a better hand may not pay
// less). nullopt with the reason in `why`.
std::optional<PayTable> ParsePays(std::string_view text, std::string* why);
// "500,200,...,-5".
std::string PaysText(const PayTable& pays);
// Each hold's points total counted again from its final hands.
void Reprice(std::array<HoldValue, kHoldCount>& holds, const PayTable& pays);
