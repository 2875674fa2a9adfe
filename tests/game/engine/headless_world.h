// The headless machine for tests that draw, wait or sound: started once per test program (or
// afresh by a test that needs a script of its own), with its logs read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/support/headless_machine.h"

namespace test_world {

// The shared machine's folder: its logs and whatever a test writes beside them.
inline std::filesystem::path Directory() {
  if (SharedMachine() == nullptr) return {};
  return SharedMachine()->Folder();
}

// script: the headless script; a long wait at its end keeps the virtual clock from running out.
// Whatever machine ran before is reset: screen, keyboard, clock and logs start again.
inline void RestartHeadless(std::string_view script) {
  std::string padded(script);
  padded += "\nwait 3600000\nsnap end.png\n";
  RestartSharedMachine(padded, false);
}

inline void StartHeadless(std::string_view script = "") {
  if (SharedMachine() == nullptr) RestartHeadless(script);
}

struct Tone {
  uint64_t startMs = 0;
  uint64_t lengthMs = 0;
  uint32_t hertz = 0;
  bool operator==(const Tone&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Tone& tone) {
  return out << '{' << tone.startMs << ' ' << tone.lengthMs << ' ' << tone.hertz << '}';
}

// The tones of sound.log that started at fromMs or later, their starts made relative to fromMs.
inline std::vector<Tone> TonesSince(uint64_t fromMs) {
  std::vector<Tone> tones;
  std::ifstream log(Directory() / "sound.log");
  Tone tone;
  while (log >> tone.startMs >> tone.lengthMs >> tone.hertz) {
    if (tone.startMs < fromMs) continue;
    tone.startMs -= fromMs;
    tones.push_back(tone);
  }
  return tones;
}

// The texts of text.log drawn at fromMs or later, as "X Y COLOUR FONT TEXT".
inline std::vector<std::string> TextsSince(uint64_t fromMs) {
  std::vector<std::string> texts;
  std::ifstream log(Directory() / "text.log");
  std::string line;
  while (std::getline(log, line)) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos || std::stoull(line.substr(0, blank)) < fromMs) continue;
    texts.push_back(line.substr(blank + 1));
  }
  return texts;
}

}  // namespace test_world
