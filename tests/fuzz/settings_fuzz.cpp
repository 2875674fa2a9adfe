// Settings files of any content of at least one record (a shorter file ends the program with a
// run-time error by design): loading takes the first three bytes as they are, saving writes
// exactly the one record back, and loading that gives the same values.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/screens/settings_file.h"

namespace {

bool Start() {
  char pattern[] = "/tmp/settings-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
  return true;
}

bool Same(const Settings& a, const Settings& b) {
  return a.soundEnabled == b.soundEnabled && a.discardLimit == b.discardLimit;
}

std::array<uint8_t, 4> ReadBack() {
  std::array<uint8_t, 4> bytes{};
  FILE* file = std::fopen("zorvadek.dat", "rb");
  if (file == nullptr) std::abort();
  if (std::fread(bytes.data(), 1, bytes.size(), file) != 3 || std::fclose(file) != 0) std::abort();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = Start();
  (void)started;
  if (size < 3) return 0;
  const std::array<uint8_t, 3> record = {data[0], data[1], data[2]};
  const Settings decoded = DecodeSettings(record);
  if (EncodeSettings(decoded) != record) std::abort();

  FILE* file = std::fopen("zorvadek.dat", "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::abort();
  }
  settings = Settings{};
  LoadSettings();
  if (!Same(settings, decoded)) std::abort();

  SaveSettings();
  const std::array<uint8_t, 4> saved = ReadBack();
  if (saved[0] != data[0] || saved[1] != data[1] || saved[2] != data[2]) std::abort();
  settings = Settings{};
  LoadSettings();
  if (!Same(settings, decoded)) std::abort();
  return 0;
}
