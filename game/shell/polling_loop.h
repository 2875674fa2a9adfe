// The polling loop that the table and both dialogs run.
#pragma once

#include <cstdint>

// Every 10 ms a pending click goes to clickHandler and a waiting key to keyHandler, the pointer
// hidden around each; returns once a handler asks to close (1) or an Escape has been handled.
void PollCommands(void (*keyHandler)(uint8_t& key), uint8_t (*clickHandler)());
