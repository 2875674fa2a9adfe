/*
 * Decodes the built-in icon texts once, on first use, into a map keyed by icon number. The map
 * does not change after that, so the pointers IconImage gives out stay valid.
 */
#include "game/toolkit/icon_set.h"

#include <map>
#include <string>
#include <vector>

#include "game/toolkit/hex_picture.h"
#include "icon_sources.h"

namespace {

bool iconSetReady = false;
std::map<int16_t, std::vector<uint8_t>> iconImages;

}  // namespace

void InitIconSet() {
  if (iconSetReady) return;
  for (const auto& [stem, text] : kIconSources) {
    // The table ends with an empty pair; every other entry is named "icon<number>".
    if (stem.size() <= 4 || stem.substr(0, 4) != "icon") continue;
    int number = 0;
    bool digits = true;
    for (char c : stem.substr(4)) {
      if (c < '0' || c > '9') digits = false;
      number = number * 10 + (c - '0');
    }
    // The map's key is an int16_t, so a larger number is skipped rather than cut down to another
    // icon's.
    if (!digits || number > 32767) continue;
    iconImages[static_cast<int16_t>(number)] = ImageFromHex(stem, text);
  }
  iconSetReady = true;
}

// Loads the set itself if needed, so no earlier InitIconSet call is required.
const uint8_t* IconImage(int16_t icon) {
  InitIconSet();
  auto found = iconImages.find(icon);
  return found == iconImages.end() ? nullptr : found->second.data();
}
