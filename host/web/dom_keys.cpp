#include "host/web/dom_keys.h"

#include "host/host.h"

namespace host::web {
namespace {

struct CodeScan {
  std::string_view code;
  uint8_t scan;
};

// Keys by their physical position (the DOM's `code`), as a US keyboard labels them.
constexpr CodeScan kCodes[] = {
    {"Escape", kScanEscape},
    {"Digit1", 0x02},
    {"Digit2", 0x03},
    {"Digit3", 0x04},
    {"Digit4", 0x05},
    {"Digit5", 0x06},
    {"Digit6", 0x07},
    {"Digit7", 0x08},
    {"Digit8", 0x09},
    {"Digit9", 0x0A},
    {"Digit0", 0x0B},
    {"Minus", 0x0C},
    {"Equal", 0x0D},
    {"Backspace", 0x0E},
    {"Tab", 0x0F},
    {"KeyQ", 0x10},
    {"KeyW", 0x11},
    {"KeyE", 0x12},
    {"KeyR", 0x13},
    {"KeyT", 0x14},
    {"KeyY", 0x15},
    {"KeyU", 0x16},
    {"KeyI", 0x17},
    {"KeyO", 0x18},
    {"KeyP", 0x19},
    {"BracketLeft", 0x1A},
    {"BracketRight", 0x1B},
    {"Enter", kScanEnter},
    {"NumpadEnter", kScanEnter},
    {"KeyA", 0x1E},
    {"KeyS", 0x1F},
    {"KeyD", 0x20},
    {"KeyF", 0x21},
    {"KeyG", 0x22},
    {"KeyH", 0x23},
    {"KeyJ", 0x24},
    {"KeyK", 0x25},
    {"KeyL", 0x26},
    {"Semicolon", 0x27},
    {"Quote", 0x28},
    {"Backquote", 0x29},
    {"Backslash", 0x2B},
    {"KeyZ", 0x2C},
    {"KeyX", 0x2D},
    {"KeyC", 0x2E},
    {"KeyV", 0x2F},
    {"KeyB", 0x30},
    {"KeyN", 0x31},
    {"KeyM", 0x32},
    {"Comma", 0x33},
    {"Period", 0x34},
    {"Slash", 0x35},
    {"Space", kScanSpace},
    {"F1", 0x3B},
    {"F2", 0x3C},
    {"F3", 0x3D},
    {"F4", 0x3E},
    {"F5", 0x3F},
    {"F6", 0x40},
    {"F7", 0x41},
    {"F8", 0x42},
    {"F9", 0x43},
    {"F10", 0x44},
    {"F11", kScanF11},
    {"F12", kScanF12},
    {"Home", kScanHome},
    {"ArrowUp", kScanUp},
    {"PageUp", kScanPgUp},
    {"ArrowLeft", kScanLeft},
    {"ArrowRight", kScanRight},
    {"End", kScanEnd},
    {"ArrowDown", kScanDown},
    {"PageDown", kScanPgDn},
    {"Insert", kScanIns},
    {"Delete", kScanDel},
    {"IntlBackslash", 0x2B},
};

struct KeypadKey {
  std::string_view code;
  uint8_t scan;
  char digit;
};

// Keypad keys type digits with Num Lock on and move the cursor with it off.
constexpr KeypadKey kKeypad[] = {
    {"Numpad7", kScanHome, '7'},      {"Numpad8", kScanUp, '8'},    {"Numpad9", kScanPgUp, '9'},
    {"Numpad4", kScanLeft, '4'},      {"Numpad6", kScanRight, '6'}, {"Numpad1", kScanEnd, '1'},
    {"Numpad2", kScanDown, '2'},      {"Numpad3", kScanPgDn, '3'},  {"Numpad0", kScanIns, '0'},
    {"NumpadDecimal", kScanDel, '.'},
};

bool IsLetterKey(std::string_view code) {
  return code.size() == 4 && code.substr(0, 3) == "Key";
}

bool IsDigitRowKey(std::string_view code) {
  return code.size() == 6 && code.substr(0, 5) == "Digit";
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The one printable ASCII character a key types, or 0 ("Enter", "Dead", "é", several characters).
char PrintableOf(std::string_view key) {
  if (key.size() != 1) return 0;
  const char c = key[0];
  return c >= ' ' && c <= '~' ? c : 0;
}

}  // namespace

bool PcKeyFromDomCode(std::string_view code, const DomKeyState& state, PcKey& key) {
  for (const KeypadKey& pad : kKeypad) {
    if (pad.code != code) continue;
    key = PcKey{0, pad.scan, state.mods};
    if (state.numLock && state.mods == 0) key.ch = static_cast<uint8_t>(pad.digit);
    return true;
  }
  for (const CodeScan& entry : kCodes) {
    if (entry.code != code) continue;
    uint8_t lookupMods = state.mods;
    // Caps Lock shifts letters only.
    if (IsLetterKey(code) && state.capsLock) lookupMods ^= kModShift;
    if (!PcKeyFromScan(entry.scan, lookupMods, key)) return false;
    key.mods = state.mods;
    return true;
  }
  return false;
}

bool PcKeyFromDomKey(std::string_view key, std::string_view code, const DomKeyState& state,
                     PcKey& pc) {
  const char typed = PrintableOf(key);
  if (IsDigitRowKey(code)) {
    // The top row gives its digit without Shift on any layout. Where Shift is what types the digit
    // (AZERTY), Shift with it still gives the digit, unshifted; elsewhere Shift gives the PC's
    // shifted character of that place.
    if ((state.mods & kModShift) != 0 && typed >= '0' && typed <= '9') {
      DomKeyState unshifted = state;
      unshifted.mods = static_cast<uint8_t>(state.mods & ~kModShift);
      return PcKeyFromDomCode(code, unshifted, pc);
    }
    return PcKeyFromDomCode(code, state, pc);
  }
  if (code.substr(0, 6) == "Numpad") return PcKeyFromDomCode(code, state, pc);
  if (IsAsciiLetter(typed)) {
    // A letter is the key it is labelled with, wherever the layout puts it; the case comes from
    // Shift and Caps Lock as on the PC.
    PcKey place;
    if (!PcKeyFromChar(static_cast<char>(typed | 0x20), place)) return false;
    uint8_t lookupMods = state.mods;
    if (state.capsLock) lookupMods ^= kModShift;
    if (!PcKeyFromScan(place.scan, lookupMods, pc)) return false;
    pc.mods = state.mods;
    return true;
  }
  if (typed != 0 && (state.mods & (kModCtrl | kModAlt)) == 0) {
    // Punctuation by its character, typed on the US key that has it.
    return PcKeyFromChar(typed, pc);
  }
  // Keys without a character (Enter, Escape, arrows, F-keys), with Ctrl or Alt, or whose character
  // the PC lacks (another alphabet, a dead key): the key at that place on the US keyboard.
  return PcKeyFromDomCode(code, state, pc);
}

}  // namespace host::web
