#include "game/screens/settings_file.h"

#include <string>
#include <string_view>

#include "game/engine/game_state.h"
#include "game/platform/console.h"
#include "game/platform/dos.h"
#include "game/screens/table_screen.h"
#include "game/toolkit/buttons.h"

Settings settings;

namespace {

constexpr std::string_view kSettingsFile = "zorvadek.dat";
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kFileExists = 80;

void StopOnError(uint16_t code) {
  if (code != 0) RunTimeError(code, kSettingsFile);
}

// The record goes into a new file of a name of its own beside the settings file, which takes the
// settings file's place in one step once it is whole: a crash or a full disk never leaves a short
// settings file, and a game reading it meanwhile sees the old record or the new one. Another game
// saving at the same moment writes a file of its own. replace is false when the settings file was
// missing: a file another game made meanwhile is then kept. 0 or the DOS error of the failed step.
uint16_t WriteBeside(DosFile& file, const std::string& temporary, bool replace) {
  const std::array<uint8_t, 3> bytes = EncodeSettings(settings);
  uint16_t code = DosWrite(file, bytes.data(), static_cast<uint16_t>(bytes.size()));
  const uint16_t closeCode = DosClose(file);
  if (code == 0) code = closeCode;
  if (code == 0) {
    code = replace ? DosReplace(temporary, kSettingsFile) : DosRename(temporary, kSettingsFile);
  }
  if (code == 0) return 0;
  DosErase(temporary);
  return code == kFileExists ? 0 : code;
}

// For a directory that takes no new file while the settings file itself may be written: the three
// bytes over the old ones in one write, so that a reader never finds the file short, and then
// anything a longer file held after them is cut off.
uint16_t WriteInPlace(DosFile& file) {
  const std::array<uint8_t, 3> bytes = EncodeSettings(settings);
  uint16_t code = DosWriteAt(file, 0, bytes.data(), static_cast<uint16_t>(bytes.size()));
  if (code == 0) code = DosTruncate(file, static_cast<uint32_t>(bytes.size()));
  const uint16_t closeCode = DosClose(file);
  return code != 0 ? code : closeCode;
}

// False when no file could be made or opened for the new record (the old one then stays);
// otherwise error is 0 or the DOS error to stop the program with. Breaks are held only while the
// file is put in place, never while a run-time error waits on the screen.
bool WriteSettingsFile(uint16_t& error) {
  const BreaksHeld held;
  error = 0;
  DosFile target;
  const uint16_t code = DosOpen(kSettingsFile, DosAccess::ReadWrite, target);
  if (code != 0 && code != kFileNotFound) return false;
  const bool exists = code == 0;
  DosFile file;
  std::string temporary;
  if (DosCreateTemp(kSettingsFile, temporary, file) == 0) {
    if (exists) DosClose(target);
    error = WriteBeside(file, temporary, true);
    return true;
  }
  if (!exists) return false;
  // In place only into the settings file itself: never through a link to a file elsewhere, never
  // into a file that other names share. That one is opened anew for the write, so that a name
  // swapped for a link meanwhile is refused as well.
  DosClose(target);
  DosFile own;
  if (DosOpenSoleName(kSettingsFile, own) != 0) return false;
  error = WriteInPlace(own);
  return true;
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
    settings.soundEnabled = 1;
    settings.discardLimit = 5;
    uint16_t code = 0;
    {
      const BreaksHeld held;
      std::string temporary;
      code = DosCreateTemp(kSettingsFile, temporary, file);
      if (code == 0) code = WriteBeside(file, temporary, false);
    }
    StopOnError(code);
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
  uint16_t error = 0;
  if (WriteSettingsFile(error)) {
    StopOnError(error);
    return;
  }
  // The file keeps what it held; the new values still take effect for this run.
  DrawText(300, 200, "Could not save changes!!");
  Delay(10000);
}

void ApplySettings() {
  gameState.soundOn = settings.soundEnabled;
  gameState.maxDiscards = settings.discardLimit;
  ShowSoundState();
}
