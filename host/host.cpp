/*
 * Passes each host call to the backend that machine points at and builds Options from the
 * environment. Init picks the first row of the table that serves the options, and machine stays on
 * it until Reset. A backend may leave functions null: the wrapper then does nothing or returns a
 * neutral value such as 0 or false. The picture lives here, outside the backends, so drawing into
 * it works in every state.
 */
#include "host/host.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "host/backend.h"

namespace host {
namespace {

// Before Init and after Reset no backend runs: every call does nothing.
const Backend kNoMachine{.name = "none"};
const Backend* machine = &kNoMachine;
// The one picture, whichever backend shows it.
uint32_t framebuffer[kScreenWidth * kScreenHeight];

// The exit code of a setting that cannot be used, the same as for a script that cannot be.
constexpr int kExitBadSetting = 125;

[[noreturn]] void RefuseSetting(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(kExitBadSetting);
}

bool ParseTimeOfDay(const char* text, uint32_t& ms) {
  unsigned hours = 0;
  unsigned minutes = 0;
  unsigned seconds = 0;
  char tail = 0;
  // Exactly three fields must match; tail catches anything left over, so "12:30:00x" matches four
  // and fails. "01:02:03" gives ((1 * 60 + 2) * 60 + 3) * 1000 = 3723000.
  if (std::sscanf(text, "%2u:%2u:%2u%c", &hours, &minutes, &seconds, &tail) != 3) return false;
  if (hours > 23 || minutes > 59 || seconds > 59) return false;
  ms = ((hours * 60 + minutes) * 60 + seconds) * 1000;
  return true;
}

}  // namespace

// An unset variable leaves the caller's value alone, and so does an empty one, except for
// HEADLESS_MOUSE, where any value but "0" means a mouse, and SDL_VIDEODRIVER, which is copied even
// when empty.
Options ReadEnvironment(Options options) {
  if (const char* script = std::getenv("HEADLESS_SCRIPT"); script != nullptr && *script) {
    options.headless = true;
    options.scriptPath = script;
  }
  if (const char* out = std::getenv("HEADLESS_OUT"); out != nullptr && *out) {
    options.outputDirectory = out;
  }
  if (const char* timeText = std::getenv("HEADLESS_TIME"); timeText != nullptr && *timeText) {
    if (!ParseTimeOfDay(timeText, options.startTimeOfDayMs)) {
      RefuseSetting(std::string("headless: HEADLESS_TIME must be HH:MM:SS, not \"") + timeText +
                    "\"");
    }
  }
  if (const char* mouse = std::getenv("HEADLESS_MOUSE"); mouse != nullptr) {
    options.mousePresent = std::strcmp(mouse, "0") != 0;
  }
  if (const char* scale = std::getenv("ZORVADEK_SCALE"); scale != nullptr && *scale) {
    if (std::strcmp(scale, "whole") == 0) {
      options.scaleMode = ScaleMode::Whole;
    } else if (std::strcmp(scale, "fill") == 0) {
      options.scaleMode = ScaleMode::Fill;
    } else {
      RefuseSetting(std::string("ZORVADEK_SCALE must be whole or fill, not \"") + scale + "\"");
    }
  }
  if (const char* render = std::getenv("ZORVADEK_RENDER"); render != nullptr && *render) {
    if (std::strcmp(render, "software") == 0) {
      options.renderPath = RenderPath::Software;
    } else if (std::strcmp(render, "gpu") == 0) {
      options.renderPath = RenderPath::Gpu;
    } else {
      RefuseSetting(std::string("ZORVADEK_RENDER must be software or gpu, not \"") + render + "\"");
    }
  }
  if (const char* lead = std::getenv("ZORVADEK_SOUND_LEAD_MS"); lead != nullptr && *lead) {
    char* end = nullptr;
    const unsigned long ms = std::strtoul(lead, &end, 10);
    // strtoul skips leading blanks and accepts a sign, so the first character must be a digit; the
    // end test refuses "15ms". A number too large for the type comes back as the largest value and
    // fails the 2000 limit.
    if (*end != '\0' || ms > 2000 || !std::isdigit(static_cast<unsigned char>(*lead))) {
      RefuseSetting(std::string("ZORVADEK_SOUND_LEAD_MS must be 0 to 2000, not \"") + lead + "\"");
    }
    options.soundLeadMs = static_cast<uint32_t>(ms);
  }
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver != nullptr) {
    options.videoDriverAsked = driver;
  }
  return options;
}

void Init(const Options& options) {
  if (machine != &kNoMachine) return;
  for (const Backend* backend : Backends()) {
    if (backend->serves != nullptr && backend->serves(options)) {
      // Set before init runs, so host calls made during it already reach this backend.
      machine = backend;
      backend->init(options);
      return;
    }
  }
  std::fprintf(stderr, "%s: this build has no %s machine\n", options.title.c_str(),
               options.headless ? "headless" : "window");
  std::exit(1);
}

void Reset() {
  // The backend shuts down while machine still points at it. The picture is cleared afterwards, so
  // the next machine starts black; a second Reset finds no function and only clears again.
  if (machine->reset != nullptr) machine->reset();
  machine = &kNoMachine;
  std::fill(std::begin(framebuffer), std::end(framebuffer), 0u);
}

bool IsHeadless() {
  return machine->headless;
}

// The array is static, so the pointer stays valid across Reset and a new Init.
uint32_t* Framebuffer() {
  return framebuffer;
}

void Invalidate() {
  if (machine->invalidate != nullptr) machine->invalidate();
}

void Present() {
  if (machine->present != nullptr) machine->present();
}

void SetPointerVisible(bool visible) {
  if (machine->setPointerVisible != nullptr) machine->setPointerVisible(visible);
}

bool MousePresent() {
  return machine->mousePresent != nullptr && machine->mousePresent();
}

void PointerPosition(int& x, int& y) {
  x = 0;
  y = 0;
  if (machine->pointerPosition != nullptr) machine->pointerPosition(x, y);
}

void SetWindowTitle(std::string_view title) {
  if (machine->setWindowTitle != nullptr) machine->setWindowTitle(title);
}

void SetWindowIcon(int width, int height, const uint32_t* argb) {
  if (machine->setWindowIcon != nullptr) machine->setWindowIcon(width, height, argb);
}

bool PollEvent(Event& event) {
  return machine->pollEvent != nullptr && machine->pollEvent(event);
}

bool WaitEvent(Event& event, uint64_t deadline_ms) {
  // Without a running backend this is false at once, not at the deadline, and NowMs stays 0.
  return machine->waitEvent != nullptr && machine->waitEvent(event, deadline_ms);
}

uint64_t NowMs() {
  return machine->nowMs != nullptr ? machine->nowMs() : 0;
}

void SleepMs(uint32_t ms) {
  if (machine->sleepMs != nullptr) machine->sleepMs(ms);
}

uint32_t TimeOfDayMs() {
  return machine->timeOfDayMs != nullptr ? machine->timeOfDayMs() : 0;
}

void SetTone(uint32_t hz) {
  if (machine->setTone != nullptr) machine->setTone(hz);
}

void LogText(int x, int y, int colour, std::string_view font, std::string_view text) {
  if (machine->logText != nullptr) machine->logText(x, y, colour, font, text);
}

void LogLine(std::string_view logName, std::string_view line) {
  if (machine->logLine != nullptr) machine->logLine(logName, line);
}

std::string OutputDirectory() {
  return machine->outputDirectory != nullptr ? machine->outputDirectory() : std::string();
}

void Exit(int code) {
  if (machine->exit != nullptr) machine->exit(code);
  // A backend's exit may return, as the SDL one does after shutting down. Open output streams are
  // then flushed, and std::exit keeps the promise not to return.
  std::fflush(nullptr);
  std::exit(code);
}

}  // namespace host
