// The browser's keyboard as the PC keyboard the programs expect: a KeyboardEvent's `key` and
// `code` and its modifier and lock states, turned into the BIOS character and set-1 scan code.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/key_names.h"

namespace host::web {

struct DomKeyState {
  uint8_t mods = 0;  // kModShift | kModCtrl | kModAlt
  bool capsLock = false;
  bool numLock = false;
};

// False for a key the PC keyboard has no counterpart of (Meta, media keys, unknown codes).
bool PcKeyFromDomCode(std::string_view code, const DomKeyState& state, PcKey& key);

// A KeyboardEvent as the key it is labelled with: letters and punctuation by the character the
// layout gives (`key`), the digit row, the keypad and the keys without a character by their place
// (`code`). The digit row gives digits without Shift on any layout.
bool PcKeyFromDomKey(std::string_view key, std::string_view code, const DomKeyState& state,
                     PcKey& pc);

}  // namespace host::web
