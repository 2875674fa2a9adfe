/*
 * Translates between scan codes, characters and script key names with two constant tables.
 * PcKeyFromScan decides which character a key gives under its modifiers; the lookups by character
 * and by name only find a scan code and modifiers and then call it, so all three agree. Each
 * returns false when the tables have no match and then leaves key unchanged.
 */
#include "host/key_names.h"

#include <array>
#include <cctype>

#include "host/host.h"

namespace host {
namespace {

struct ScanChars {
  uint8_t scan;
  char normal;
  char shifted;
};

// The character keys of a US keyboard by scan code.
constexpr std::array<ScanChars, 48> kCharKeys = {{
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
}};

struct NamedKey {
  std::string_view name;
  uint8_t scan;
  uint8_t ch;  // 0 for an extended key
};

// The size must match the row count: spare rows would be zero-filled and make scan code 0 a known
// key.
constexpr std::array<NamedKey, 27> kNamedKeys = {{
    {"Enter", kScanEnter, 13},
    {"Escape", kScanEscape, 27},
    {"Backspace", kScanBackspace, 8},
    {"Tab", kScanTab, 9},
    {"Space", kScanSpace, 32},
    {"Up", kScanUp, 0},
    {"Down", kScanDown, 0},
    {"Left", kScanLeft, 0},
    {"Right", kScanRight, 0},
    {"Home", kScanHome, 0},
    {"End", kScanEnd, 0},
    {"PgUp", kScanPgUp, 0},
    {"PgDn", kScanPgDn, 0},
    {"Ins", kScanIns, 0},
    {"Del", kScanDel, 0},
    {"F1", 0x3B, 0},
    {"F2", 0x3C, 0},
    {"F3", 0x3D, 0},
    {"F4", 0x3E, 0},
    {"F5", 0x3F, 0},
    {"F6", 0x40, 0},
    {"F7", 0x41, 0},
    {"F8", 0x42, 0},
    {"F9", 0x43, 0},
    {"F10", 0x44, 0},
    {"F11", kScanF11, 0},
    {"F12", kScanF12, 0},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The character the BIOS gives for a control key with no modifiers, 0 for an extended key.
uint8_t PlainCharOfScan(uint8_t scan) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.scan == scan) return named.ch;
  }
  return 0;
}

bool IsKnownScan(uint8_t scan) {
  for (const ScanChars& keyChars : kCharKeys) {
    if (keyChars.scan == scan) return true;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.scan == scan) return true;
  }
  return false;
}

}  // namespace

bool PcKeyFromScan(uint8_t scan, uint8_t mods, PcKey& key) {
  if (!IsKnownScan(scan)) return false;
  key = PcKey{0, scan, mods};
  // Alt is tested first and so wins over Ctrl and Shift: the character stays 0.
  if (mods & kModAlt) return true;
  for (const ScanChars& keyChars : kCharKeys) {
    if (keyChars.scan != scan) continue;
    char c = (mods & kModShift) ? keyChars.shifted : keyChars.normal;
    if (mods & kModCtrl) {
      // The low five bits make the control character: 'c' is 0x63 and 'C' is 0x43, and both give
      // 3, so Shift makes no difference. Other character keys except Space keep 0, as in Ctrl+1.
      if (std::isalpha(static_cast<unsigned char>(c))) key.ch = static_cast<uint8_t>(c & 0x1F);
      if (scan == kScanSpace) key.ch = ' ';
      return true;
    }
    key.ch = static_cast<uint8_t>(c);
    return true;
  }
  if (mods & kModCtrl) {
    // Of the keys outside kCharKeys, only these two have a character with Ctrl; Escape and Tab
    // give 0.
    if (scan == kScanEnter) key.ch = 10;
    if (scan == kScanBackspace) key.ch = 127;
    return true;
  }
  key.ch = PlainCharOfScan(scan);
  // Shift+Tab is the back-tab: an extended key.
  if (scan == kScanTab && (mods & kModShift)) key.ch = 0;
  return true;
}

bool PcKeyFromChar(char c, PcKey& key) {
  for (const ScanChars& keyChars : kCharKeys) {
    // The normal column goes first, so a space, equal in both columns, comes without Shift.
    if (keyChars.normal == c) return PcKeyFromScan(keyChars.scan, 0, key);
    if (keyChars.shifted == c) return PcKeyFromScan(keyChars.scan, kModShift, key);
  }
  for (const NamedKey& named : kNamedKeys) {
    // The test for 0 keeps a NUL character from matching an arrow. Codes 8, 9, 13 and 27 are found
    // here; a newline (10) has no key.
    if (named.ch != 0 && named.ch == static_cast<uint8_t>(c)) {
      return PcKeyFromScan(named.scan, 0, key);
    }
  }
  return false;
}

bool PcKeyFromName(std::string_view name, PcKey& key) {
  uint8_t mods = 0;
  for (;;) {
    // Each pass takes one prefix off: "Ctrl+Shift+F1" becomes "Shift+F1", then "F1" with both bits
    // set.
    size_t plus = name.find('+');
    // A lone "+" (or a name ending in "+", as in "Shift++") is the plus character itself.
    if (plus == std::string_view::npos || plus == 0 || plus + 1 == name.size()) break;
    std::string_view prefix = name.substr(0, plus);
    if (EqualsIgnoringCase(prefix, "Shift")) {
      mods |= kModShift;
    } else if (EqualsIgnoringCase(prefix, "Ctrl")) {
      mods |= kModCtrl;
    } else if (EqualsIgnoringCase(prefix, "Alt")) {
      mods |= kModAlt;
    } else {
      return false;
    }
    name.remove_prefix(plus + 1);
  }
  // Case counts for a single character, unlike for the names below: 'A' brings its own Shift, so
  // "Ctrl+A" has mods 2 | 1 = 3 and character 1.
  if (name.size() == 1) {
    PcKey plain;
    if (!PcKeyFromChar(name[0], plain)) return false;
    // The character's own shift state joins the prefixes ("Ctrl+A" is Ctrl+Shift+a).
    return PcKeyFromScan(plain.scan, static_cast<uint8_t>(mods | plain.mods), key);
  }
  for (const NamedKey& named : kNamedKeys) {
    // Named keys go through PcKeyFromScan too, so "shift+tab" gives scan code 0x0F with character
    // 0.
    if (EqualsIgnoringCase(named.name, name)) return PcKeyFromScan(named.scan, mods, key);
  }
  return false;
}

}  // namespace host
