/*
 * Forwards the fixture calls to the one shared machine and reads its screen back through GetPixel.
 */
#include "tests/game/toolkit/headless_fixture.h"

#include "game/platform/graphics.h"
#include "tests/game/support/headless_machine.h"

void StartHeadlessHost(std::string_view script) {
  // Only the first start counts: once a machine exists, the script given here is ignored and the
  // old one runs on.
  if (SharedMachine() == nullptr) RestartHeadlessHost(script, true);
}

void RestartHeadlessHost(std::string_view script, bool mousePresent) {
  RestartSharedMachine(script, mousePresent);
}

void FreshScreen() {
  StartHeadlessHost("");
  int16_t driver = VGA;
  int16_t mode = VGAHi;
  InitGraph(driver, mode, "");
}

std::vector<uint8_t> ScreenCopy() {
  std::vector<uint8_t> pixels(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) pixels[y * 640 + x] = GetPixel(x, y);
  }
  return pixels;
}
