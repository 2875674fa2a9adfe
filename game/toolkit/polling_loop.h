// The polling loop that the table and both dialogs run, the key and click paths into a command
// handler, and the input state they share.
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(TOOLKIT);

constexpr uint8_t NoCommandKey = 'X';
constexpr uint8_t EscapeKey = 27;

extern uint8_t currentKey;      // the key the loop or a modal wait read last
extern uint8_t closeRequested;  // 1 when a click handler asked its loop to close

// A command handler takes the letter of a key or click and may change it (to Escape, to end the
// loop); it answers 1 when a click closes the loop that polls it.
using CommandHandler = uint8_t (*)(uint8_t& letter, bool fromMouse);
// The key up-cased in place and handed to dispatch.
void DispatchKey(uint8_t& key, CommandHandler dispatch);
// A pending left click turned into a letter by hitTest and handed to dispatch; 0 without one.
uint8_t DispatchClick(uint8_t (*hitTest)(int16_t x, int16_t y), CommandHandler dispatch);

// Every 10 ms a pending click goes to clickHandler and a waiting key to keyHandler, the pointer
// hidden around each; returns once a handler asks to close (1) or an Escape has been handled.
void PollCommands(void (*keyHandler)(uint8_t& key), uint8_t (*clickHandler)());
