// The PC keyboard as both backends describe it: US layout, BIOS characters and set-1 scan codes.
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

struct PcKey {
  uint8_t ch = 0;
  uint8_t scan = 0;
  uint8_t mods = 0;
};

// Scan codes of the keys that have no character of their own.
constexpr uint8_t kScanEscape = 0x01;
constexpr uint8_t kScanBackspace = 0x0E;
constexpr uint8_t kScanTab = 0x0F;
constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanSpace = 0x39;
constexpr uint8_t kScanF1 = 0x3B;
constexpr uint8_t kScanF10 = 0x44;
constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanPgUp = 0x49;
constexpr uint8_t kScanLeft = 0x4B;
constexpr uint8_t kScanRight = 0x4D;
constexpr uint8_t kScanEnd = 0x4F;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanPgDn = 0x51;
constexpr uint8_t kScanIns = 0x52;
constexpr uint8_t kScanDel = 0x53;
constexpr uint8_t kScanF11 = 0x85;
constexpr uint8_t kScanF12 = 0x86;

// The key as the BIOS reports it when the key with this scan code is pressed with mods held.
// Extended keys (arrows, F-keys, Home...) give character 0; Alt gives character 0 for every key;
// Ctrl+letter gives the control character. False for a scan code the table does not know.
bool PcKeyFromScan(uint8_t scan, uint8_t mods, PcKey& key);

// The key that types character c (printable ASCII, or Enter/Tab/Backspace/Escape by their
// control codes): its scan code and Shift when c is a shifted character. False when no key of the
// US layout types c.
bool PcKeyFromChar(char c, PcKey& key);

// A script key name: a single character, or Enter Escape Backspace Tab Space Up Down Left Right
// Home End PgUp PgDn Ins Del F1..F12 (case does not matter), optionally after Shift+ Ctrl+ Alt+.
bool PcKeyFromName(std::string_view name, PcKey& key);

}  // namespace host
