// Picture files of any content: the loader's test of what can be drawn whole, the drawing of what
// passes (clipped at every corner of the screen), and the loader itself on the files that pass.
// Files that fail would show the error strip and wait 5 s, which the unit tests cover instead.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/cards/picture_loader.h"
#include "game/platform/graphics.h"
#include "game/platform/heap.h"
#include "tests/support/scratch_folder.h"

namespace {

// The file the loader reads, by its full name: the fuzzer's own corpus paths may be relative, so
// the current directory stays as it is.
std::string picturePath;

bool Start() {
  // Removed with what it holds when the fuzzer ends.
  static const ScratchFolder scratch("picture-loader-fuzz");
  picturePath = scratch.Join("fuzz.ima");
  int16_t driver = VGA;
  int16_t mode = VGAHi;
  InitGraph(driver, mode, "");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = Start();
  (void)started;
  if (size > 65536) return 0;  // beyond what any picture file may hold
  // A buffer of exactly the file's length, so that any read past it is caught.
  const std::vector<uint8_t> bytes(data, data + size);
  if (!PictureFits(bytes.data(), static_cast<uint32_t>(size))) return 0;
  const int width = (bytes[0] | (bytes[1] << 8)) + 1;
  const int height = (bytes[2] | (bytes[3] << 8)) + 1;
  const auto at = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  const int16_t spots[][2] = {
      {0, 0}, {-3, -5}, {at(639 - width / 2), 477}, {at(2 - width), at(1 - height)}};
  for (const auto& spot : spots) PutImage(spot[0], spot[1], bytes.data(), CopyPut);

  FILE* file = std::fopen(picturePath.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::abort();
  }
  void* image = nullptr;
  uint16_t imageSize = 0;
  bool ok = false;
  LoadPicture(picturePath, image, imageSize, ok);
  if (!ok || imageSize != size || std::memcmp(image, data, size) != 0) std::abort();
  FreeMem(image, imageSize);
  return 0;
}
