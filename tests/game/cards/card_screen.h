// The screen the card tests paint on: a headless machine in 640x480 graphics with the card images
// made, once for the test program.
#pragma once

#include <cstdint>

#include "game/cards/card_images.h"
#include "game/platform/graphics.h"
#include "tests/game/engine/headless_world.h"

namespace card_screen {

inline void Start() {
  test_world::StartHeadless();
  int16_t driver = VGA;
  int16_t mode = VGAHi;
  InitGraph(driver, mode, "");
  InitCardImages();
}

}  // namespace card_screen
