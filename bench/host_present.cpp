// What one shown frame costs: a wholly new picture scaled 2x into the window and presented, with
// the pointer drawn over it, on the path ZORVADEK_RENDER picks; and what a headless snap costs.
//
// The window runs on whatever SDL_VIDEODRIVER names; without one it uses SDL's "dummy" driver,
// which renders in software like a machine without a GPU. Under Xvfb, SDL_VIDEODRIVER=x11 measures
// the whole road to the X server.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/headless/png_writer.h"
#include "host/host.h"

namespace {

constexpr int kPixels = host::kScreenWidth * host::kScreenHeight;

void PaintFrame(uint32_t seed) {
  uint32_t* pixels = host::Framebuffer();
  for (int i = 0; i < host::kScreenWidth * host::kScreenHeight; ++i) {
    pixels[i] = (static_cast<uint32_t>(i) * 2654435761u + seed) & 0x00FFFFFFu;
  }
}

void StartWindow() {
  static bool started = false;
  if (started) return;
  started = true;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  host::Options options;
  options.title = "host_present";
  host::Init(host::ReadEnvironment(options));
}

void PresentFrame(benchmark::State& state) {
  StartWindow();
  host::SetPointerVisible(state.range(0) != 0);
  // Two pictures in turn, so that every frame changes every pixel.
  std::vector<uint32_t> frames[2];
  for (uint32_t i = 0; i < 2; ++i) {
    PaintFrame(i + 1);
    frames[i].assign(host::Framebuffer(), host::Framebuffer() + kPixels);
  }
  size_t next = 0;
  for (auto _ : state) {
    std::copy(frames[next].begin(), frames[next].end(), host::Framebuffer());
    next ^= 1u;
    host::Invalidate();
    host::Present();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PresentFrame)->Arg(0)->Arg(1)->ArgName("pointer")->Unit(benchmark::kMicrosecond);

void WritePngSnap(benchmark::State& state) {
  PaintFrame(7);
  std::string path = (std::filesystem::temp_directory_path() / "host_present_bench.png").string();
  std::string error;
  for (auto _ : state) {
    if (!host::WritePng(path, host::kScreenWidth, host::kScreenHeight, host::Framebuffer(),
                        error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(WritePngSnap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
