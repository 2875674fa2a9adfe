// Settings files of any content of at least one record (a shorter file ends the program with a
// run-time error by design): loading takes the first three bytes as they are, saving writes
// exactly the one record back, and loading that gives the same values.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/screens/settings_file.h"
#include "tests/support/scratch_folder.h"

namespace {

// The settings file lives in the current directory; each run moves into a scratch directory and
// back, so that the fuzzer's own relative corpus paths still work.
struct Directories {
  int original = -1;
  int scratch = -1;
};

Directories Start() {
  // Removed with what it holds when the fuzzer ends.
  static const ScratchFolder scratch("settings-fuzz");
  Directories d{open(".", O_RDONLY | O_DIRECTORY),
                open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY)};
  if (d.original < 0 || d.scratch < 0) std::abort();
  return d;
}

bool Same(const Settings& a, const Settings& b) {
  return a.soundEnabled == b.soundEnabled && a.discardLimit == b.discardLimit;
}

// The saved file, which must hold exactly one record.
std::array<uint8_t, 4> ReadBack() {
  std::array<uint8_t, 4> bytes{};
  FILE* file = std::fopen("zorvadek.dat", "rb");
  if (file == nullptr) std::abort();
  if (std::fread(bytes.data(), 1, bytes.size(), file) != 3 || std::fclose(file) != 0) std::abort();
  return bytes;
}

// Run in the scratch directory; false means a fault.
bool Check(const uint8_t* data, size_t size) {
  const std::array<uint8_t, 3> record = {data[0], data[1], data[2]};
  const Settings decoded = DecodeSettings(record);
  if (EncodeSettings(decoded) != record) return false;

  FILE* file = std::fopen("zorvadek.dat", "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    return false;
  }
  settings = Settings{};
  LoadSettings();
  if (!Same(settings, decoded)) return false;

  SaveSettings();
  const std::array<uint8_t, 4> saved = ReadBack();
  if (saved[0] != data[0] || saved[1] != data[1] || saved[2] != data[2]) return false;
  settings = Settings{};
  LoadSettings();
  if (!Same(settings, decoded)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Directories dirs = Start();
  if (size < 3) return 0;
  if (fchdir(dirs.scratch) != 0) std::abort();
  const bool sound = Check(data, size);
  if (fchdir(dirs.original) != 0 || !sound) std::abort();
  return 0;
}
