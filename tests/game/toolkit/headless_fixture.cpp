#include "tests/game/toolkit/headless_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/platform/console.h"
#include "game/platform/graphics.h"
#include "game/platform/machine.h"
#include "host/host.h"

namespace {
bool started = false;
}

void StartHeadlessHost(std::string_view script) {
  if (started) return;
  RestartHeadlessHost(script, true);
}

void RestartHeadlessHost(std::string_view script, bool mousePresent) {
  char pattern[] = "/tmp/zorvadek-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) std::abort();
  MachineOptions options;
  options.host.headless = true;
  options.host.scriptText = std::string(script);
  options.host.outputDirectory = dir;
  options.host.mousePresent = mousePresent;
  ResetMachine();
  StartMachine(options);
  InitConsole();
  started = true;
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
