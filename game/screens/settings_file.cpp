#include "game/screens/settings_file.h"

#include <string_view>

#include "game/engine/game_state.h"
#include "game/screens/table_screen.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/platform/console.h"
#include "game/toolkit/platform/dos.h"

#include "game/toolkit/platform/forbidden.h"

Settings settings;

namespace {

constexpr std::string_view kSettingsFile = "zorvadek.dat";
// A new image is written here and renamed over the settings file only when it is whole, so that a
// crash or a full disk never leaves a short settings file behind.
constexpr std::string_view kNewSettingsFile = "zorvadek.new";
constexpr uint16_t kFileNotFound = 2;

void StopOnError(uint16_t code) {
  if (code != 0) RunTimeError(code, kSettingsFile);
}

// Writes the record to the new file and puts it in place; 0 or the DOS error of the failed step.
uint16_t WriteNewFile(DosFile& file) {
  const std::array<uint8_t, 3> bytes = EncodeSettings(settings);
  uint16_t code = DosWrite(file, bytes.data(), static_cast<uint16_t>(bytes.size()));
  const uint16_t closeCode = DosClose(file);
  if (code == 0) code = closeCode;
  if (code == 0) code = DosReplace(kNewSettingsFile, kSettingsFile);
  if (code != 0) DosErase(kNewSettingsFile);
  return code;
}

}  // namespace

std::array<uint8_t, 3> EncodeSettings(const Settings& s) {
  const auto limit = static_cast<uint16_t>(s.discardLimit);
  return {s.soundEnabled, static_cast<uint8_t>(limit & 0xFF), static_cast<uint8_t>(limit >> 8)};
}

Settings DecodeSettings(const std::array<uint8_t, 3>& bytes) {
  Settings s;
  s.soundEnabled = bytes[0];
  s.discardLimit = static_cast<int16_t>(static_cast<uint16_t>(bytes[1] | (bytes[2] << 8)));
  return s;
}

void LoadSettings() {
  DosFile file;
  const uint16_t openCode = DosOpen(kSettingsFile, DosAccess::ReadWrite, file);
  if (openCode != 0) {
    // Creating a file that exists but may not be written fails as the open did.
    if (openCode != kFileNotFound) StopOnError(openCode);
    StopOnError(DosCreate(kNewSettingsFile, file));
    settings.soundEnabled = 1;
    settings.discardLimit = 5;
    StopOnError(WriteNewFile(file));
    return;
  }
  std::array<uint8_t, 3> bytes{};
  const uint16_t readCode = DosRead(file, bytes.data(), static_cast<uint16_t>(bytes.size()));
  if (readCode != 0) {
    DosClose(file);
    StopOnError(readCode);
  }
  settings = DecodeSettings(bytes);
  StopOnError(DosClose(file));
}

void SaveSettings() {
  DosFile file;
  uint16_t code = DosOpen(kSettingsFile, DosAccess::ReadWrite, file);
  if (code == 0) {
    DosClose(file);
  } else if (code == kFileNotFound) {
    code = 0;
  }
  if (code == 0) code = DosCreate(kNewSettingsFile, file);
  if (code != 0) {
    // The file keeps what it held; the new values still take effect for this run.
    DrawText(300, 200, "Could not save changes!!");
    Delay(10000);
    return;
  }
  StopOnError(WriteNewFile(file));
}

void ApplySettings() {
  gameState.soundOn = settings.soundEnabled;
  gameState.maxDiscards = settings.discardLimit;
  ShowSoundState();
}
