// The message bar at the bottom of the table.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/layer.h"

ZORVADEK_LAYER(TOOLKIT);

// The prompts by their numbers, which are what ShowMessage takes and currentMessage holds.
constexpr int16_t kMessageBlank = 1;
constexpr int16_t kMessageChooseWithLetters = 2;
constexpr int16_t kMessagePlayOutHand = 3;
constexpr int16_t kMessageDealBeforeDraw = 4;
constexpr int16_t kMessageDealBeforeHold = 5;  // the same text as 4
constexpr int16_t kMessageDealNextHand = 6;
constexpr int16_t kMessagePickHolds = 7;
constexpr int16_t kMessagePressToContinue = 17;
constexpr int16_t kMessageToggleValue = 40;
constexpr int16_t kMessageTooManyDiscards = 41;
constexpr int16_t kMessageSeeDebug = 52;
constexpr int16_t kMessageNone = 99;  // no text: the bar cleared

extern int16_t currentMessage;

// The text of message n, empty when n has none.
std::string_view MessageText(int16_t n);
void ShowMessage(int16_t n);
