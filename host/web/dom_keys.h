// The browser's keyboard as the PC keyboard the programs expect: a KeyboardEvent's `code` (the
// physical key, whatever the layout) and its modifier and lock states, turned into the BIOS
// character and set-1 scan code.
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

}  // namespace host::web
