// What one backend gives the machine: its name, whether it runs a given machine, and its entry
// points. host.cpp picks the first backend in the build's table (backends.cpp) that serves the
// options handed to Init and calls through it; nothing above host/ knows which one runs.
//
// An entry left empty is something the backend does not have: the call does nothing (or gives 0,
// false or an empty string). host.cpp owns the one picture (Framebuffer()) that every backend
// shows, and clears it at Reset.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/host.h"

namespace host {

struct Backend {
  const char* name = nullptr;
  // Whether this backend runs the machine options describe.
  bool (*serves)(const Options& options) = nullptr;
  // Virtual time and scripted input (IsHeadless).
  bool headless = false;

  void (*init)(const Options& options) = nullptr;
  // Ends the machine without ending the process; Init may start another.
  void (*reset)() = nullptr;
  // The process ends with code right after this: stop the sound, show the last picture, flush.
  void (*exit)(int code) = nullptr;

  void (*invalidate)() = nullptr;
  void (*present)() = nullptr;
  void (*setPointerVisible)(bool visible) = nullptr;
  bool (*mousePresent)() = nullptr;
  void (*pointerPosition)(int& x, int& y) = nullptr;
  void (*setWindowTitle)(std::string_view title) = nullptr;
  void (*setWindowIcon)(int width, int height, const uint32_t* argb) = nullptr;

  bool (*pollEvent)(Event& event) = nullptr;
  bool (*waitEvent)(Event& event, uint64_t deadlineMs) = nullptr;

  uint64_t (*nowMs)() = nullptr;
  void (*sleepMs)(uint32_t ms) = nullptr;
  uint32_t (*timeOfDayMs)() = nullptr;

  void (*setTone)(uint32_t hz) = nullptr;

  void (*logText)(int x, int y, int colour, std::string_view font, std::string_view text) = nullptr;
  void (*logLine)(std::string_view logName, std::string_view line) = nullptr;
  std::string (*outputDirectory)() = nullptr;
};

// Each backend's row, defined in its own folder.
namespace headless {
extern const Backend kBackend;  // virtual time, a script, snaps and logs
}
namespace sdl {
extern const Backend kBackend;  // an SDL2 window and its speaker
}
namespace web {
extern const Backend kBackend;  // a canvas and Web Audio in a page
}

// The backends this build has, in the order they are asked (backends.cpp).
std::span<const Backend* const> Backends();

}  // namespace host
