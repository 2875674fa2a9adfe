#include "host/host.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "host/headless/headless_backend.h"
#include "host/sdl/sdl_backend.h"

namespace host {
namespace {

enum class Backend : uint8_t { None, Headless, Window };

Backend backend = Backend::None;
uint32_t framebuffer[kScreenWidth * kScreenHeight];
bool pointerVisible = false;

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
  if (std::sscanf(text, "%2u:%2u:%2u%c", &hours, &minutes, &seconds, &tail) != 3) return false;
  if (hours > 23 || minutes > 59 || seconds > 59) return false;
  ms = ((hours * 60 + minutes) * 60 + seconds) * 1000;
  return true;
}

}  // namespace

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
  if (const char* lead = std::getenv("ZORVADEK_SOUND_LEAD_MS"); lead != nullptr && *lead) {
    char* end = nullptr;
    const unsigned long ms = std::strtoul(lead, &end, 10);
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
  if (backend != Backend::None) return;
  if (options.headless) {
    backend = Backend::Headless;
    headless::Init(options);
  } else {
    backend = Backend::Window;
    sdl::Init(options);
  }
}

void Reset() {
  if (backend == Backend::Headless) headless::Reset();
  if (backend == Backend::Window) sdl::Shutdown();
  backend = Backend::None;
  std::fill(std::begin(framebuffer), std::end(framebuffer), 0u);
  pointerVisible = false;
}

bool IsHeadless() {
  return backend == Backend::Headless;
}

uint32_t* Framebuffer() {
  return framebuffer;
}

void Invalidate() {
  if (backend == Backend::Window) sdl::Invalidate();
}

void Present() {
  if (backend == Backend::Window) sdl::Present();
}

void SetPointerVisible(bool visible) {
  pointerVisible = visible;
  if (backend == Backend::Window) sdl::SetPointerVisible(visible);
}

bool MousePresent() {
  switch (backend) {
    case Backend::Headless:
      return headless::MousePresent();
    case Backend::Window:
      return sdl::MousePresent();
    case Backend::None:
      break;
  }
  return false;
}

void PointerPosition(int& x, int& y) {
  x = 0;
  y = 0;
  if (backend == Backend::Headless) headless::PointerPosition(x, y);
  if (backend == Backend::Window) sdl::PointerPosition(x, y);
}

void SetWindowTitle(std::string_view title) {
  if (backend == Backend::Window) sdl::SetWindowTitle(title);
}

void SetWindowIcon(int width, int height, const uint32_t* argb) {
  if (backend == Backend::Window) sdl::SetWindowIcon(width, height, argb);
}

bool PollEvent(Event& event) {
  if (backend == Backend::Headless) return headless::PollEvent(event);
  if (backend == Backend::Window) return sdl::PollEvent(event);
  return false;
}

bool WaitEvent(Event& event, uint64_t deadline_ms) {
  if (backend == Backend::Headless) return headless::WaitEvent(event, deadline_ms);
  if (backend == Backend::Window) return sdl::WaitEvent(event, deadline_ms);
  return false;
}

uint64_t NowMs() {
  if (backend == Backend::Headless) return headless::NowMs();
  if (backend == Backend::Window) return sdl::NowMs();
  return 0;
}

void SleepMs(uint32_t ms) {
  if (backend == Backend::Headless) headless::SleepMs(ms);
  if (backend == Backend::Window) sdl::SleepMs(ms);
}

uint32_t TimeOfDayMs() {
  if (backend == Backend::Headless) return headless::TimeOfDayMs();
  if (backend == Backend::Window) return sdl::TimeOfDayMs();
  return 0;
}

void SetTone(uint32_t hz) {
  if (backend == Backend::Headless) headless::SetTone(hz);
  if (backend == Backend::Window) sdl::SetTone(hz);
}

void LogText(int x, int y, int colour, std::string_view font, std::string_view text) {
  if (backend == Backend::Headless) headless::LogText(x, y, colour, font, text);
}

void LogLine(std::string_view logName, std::string_view line) {
  if (backend == Backend::Headless) headless::LogLine(logName, line);
}

std::string OutputDirectory() {
  return backend == Backend::Headless ? headless::OutputDirectory() : std::string();
}

void Exit(int code) {
  if (backend == Backend::Headless) headless::Finish();
  if (backend == Backend::Window) sdl::Shutdown();
  std::fflush(nullptr);
  std::exit(code);
}

}  // namespace host
