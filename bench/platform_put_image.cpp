/*
 * Times copying a card-sized image to the screen, whole and hanging over the edges, and reading
 * one back. Each benchmark first calls CardImage, which starts the graphics mode and captures the
 * picture, before its timed loop.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "game/platform/graphics.h"

namespace {

// A card: 57 x 80 pixels, every colour used, taken from the screen as the game's images are.
std::vector<uint8_t> CardImage() {
  int16_t driver = VGA;
  int16_t mode = VGAHi;
  InitGraph(driver, mode, "");
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 57; ++x) PutPixel(x, y, static_cast<uint8_t>((x / 3 + y) % 16));
  }
  std::vector<uint8_t> image(ImageSize(0, 0, 56, 79));
  GetImage(0, 0, 56, 79, image.data());
  return image;
}

void BM_PutImageCard(benchmark::State& state) {
  const std::vector<uint8_t> image = CardImage();
  for (auto _ : state) {
    PutImage(121, 150, image.data(), CopyPut);  // an odd x, as the card slots have
    benchmark::DoNotOptimize(ScreenPixels()[150 * 640 + 121]);
  }
  state.SetItemsProcessed(state.iterations() * 57 * 80);
}
BENCHMARK(BM_PutImageCard);

void BM_PutImageCardClipped(benchmark::State& state) {
  const std::vector<uint8_t> image = CardImage();
  for (auto _ : state) {
    // Leaves 36 of the 57 columns and 50 of the 80 rows on the 640 x 480 screen.
    PutImage(-21, 430, image.data(), CopyPut);
    benchmark::DoNotOptimize(ScreenPixels()[479 * 640]);
  }
}
BENCHMARK(BM_PutImageCardClipped);

void BM_GetImageCard(benchmark::State& state) {
  std::vector<uint8_t> image = CardImage();
  for (auto _ : state) {
    // Corners are inclusive: 121 + 56 = 177 and 150 + 79 = 229, the 57 x 80 size the buffer was
    // made for.
    GetImage(121, 150, 177, 229, image.data());
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_GetImageCard);

}  // namespace
