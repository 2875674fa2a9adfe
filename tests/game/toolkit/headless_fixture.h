// Starts the headless host once per test program, with a script of its own, so that drawing,
// delays, keys and clicks behave as in the game.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

void StartHeadlessHost(std::string_view script);
// Resets whatever machine ran before and starts a fresh one with this script and mouse.
void RestartHeadlessHost(std::string_view script, bool mousePresent);
// Starts the host (with an empty script unless started before), the console and a fresh screen.
void FreshScreen();
// The indexed screen, row by row.
std::vector<uint8_t> ScreenCopy();
