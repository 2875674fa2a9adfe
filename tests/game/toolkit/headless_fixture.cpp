#include "tests/game/toolkit/headless_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/toolkit/platform/console.h"
#include "game/toolkit/platform/graphics.h"
#include "game/toolkit/platform/heap.h"
#include "host/host.h"

namespace {
bool started = false;
}

void StartHeadlessHost(std::string_view script) {
  if (started) return;
  char pattern[] = "/tmp/zorvadek-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) std::abort();
  const std::string scriptPath = std::string(dir) + "/script";
  FILE* f = std::fopen(scriptPath.c_str(), "w");
  if (f == nullptr) std::abort();
  std::fwrite(script.data(), 1, script.size(), f);
  std::fclose(f);
  setenv("HEADLESS_SCRIPT", scriptPath.c_str(), 1);
  setenv("HEADLESS_OUT", dir, 1);
  host::Options options;
  host::Init(options);
  InitHeap();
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
