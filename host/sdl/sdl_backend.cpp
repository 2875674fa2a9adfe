#include "host/sdl/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <thread>

#include "host/key_names.h"
#include "host/sdl/square_wave.h"

namespace host::sdl {
namespace {

constexpr uint64_t kFrameMs = 16;
constexpr int kStartScale = 2;
constexpr int kSampleRate = 48000;
constexpr int kAudioFrames = 256;
constexpr int kPointerSize = 16;

// The driver's arrow: X black outline, o white fill, the hotspot at the top left.
constexpr const char* kPointerRows[kPointerSize] = {
    "X...............", "XX..............", "XoX.............", "XooX............",
    "XoooX...........", "XooooX..........", "XoooooX.........", "XooooooX........",
    "XoooooooX.......", "XooooooooX......", "XoooooXXXXX.....", "XooXooX.........",
    "XoX.XooX........", "XX..XooX........", "X....XooX.......", ".....XXXX.......",
};

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  SDL_Texture* pointer = nullptr;
  SDL_AudioDeviceID audio = 0;
  SquareWave wave;
  std::atomic<uint32_t> toneHz{0};
  std::deque<Event> pending;
  std::chrono::steady_clock::time_point start;
  uint64_t lastPresentTicks = 0;
  bool dirty = true;
  bool pointerVisible = false;
  int pointerX = 0;
  int pointerY = 0;
};

SdlState sdlState;

// Sound and display libraries that fail to find a device write pages of diagnostics to stderr;
// the host reports a failure in one line of its own instead.
struct QuietStderr {
  int saved = -1;
  QuietStderr() {
    std::fflush(stderr);
    saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved < 0) return;
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
};

// Where the picture goes in the renderer's output: the largest whole factor that fits, centred;
// a window smaller than the picture gets it shrunk to fit.
SDL_Rect PictureRect() {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(sdlState.renderer, &outW, &outH);
  int factor = std::min(outW / kScreenWidth, outH / kScreenHeight);
  SDL_Rect rect;
  if (factor >= 1) {
    rect.w = kScreenWidth * factor;
    rect.h = kScreenHeight * factor;
  } else {
    double scale = std::min(static_cast<double>(outW) / kScreenWidth,
                            static_cast<double>(outH) / kScreenHeight);
    rect.w = std::max(1, static_cast<int>(kScreenWidth * scale));
    rect.h = std::max(1, static_cast<int>(kScreenHeight * scale));
  }
  rect.x = (outW - rect.w) / 2;
  rect.y = (outH - rect.h) / 2;
  return rect;
}

// Black bars around the picture; clearing the whole output each frame would cost as much again
// as drawing the picture.
void FillLetterBox(const SDL_Rect& picture) {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(sdlState.renderer, &outW, &outH);
  const SDL_Rect bars[4] = {
      {0, 0, outW, picture.y},
      {0, picture.y + picture.h, outW, outH - picture.y - picture.h},
      {0, picture.y, picture.x, picture.h},
      {picture.x + picture.w, picture.y, outW - picture.x - picture.w, picture.h},
  };
  SDL_SetRenderDrawColor(sdlState.renderer, 0, 0, 0, 255);
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(sdlState.renderer, &bar);
  }
}

void Render() {
  SDL_UpdateTexture(sdlState.picture, nullptr, Framebuffer(), kScreenWidth * 4);
  SDL_Rect rect = PictureRect();
  FillLetterBox(rect);
  SDL_RenderCopy(sdlState.renderer, sdlState.picture, nullptr, &rect);
  if (sdlState.pointerVisible && sdlState.pointer != nullptr) {
    SDL_Rect at;
    at.x = rect.x + sdlState.pointerX * rect.w / kScreenWidth;
    at.y = rect.y + sdlState.pointerY * rect.h / kScreenHeight;
    at.w = std::max(1, kPointerSize * rect.w / kScreenWidth);
    at.h = std::max(1, kPointerSize * rect.h / kScreenHeight);
    SDL_RenderCopy(sdlState.renderer, sdlState.pointer, nullptr, &at);
  }
  SDL_RenderPresent(sdlState.renderer);
  sdlState.dirty = false;
  sdlState.lastPresentTicks = SDL_GetTicks64();
}

// Shows the picture if it changed, at most once a frame unless the program is about to wait long.
void PresentIfDue(bool beforeLongWait) {
  if (!sdlState.dirty) return;
  if (!beforeLongWait && SDL_GetTicks64() - sdlState.lastPresentTicks < kFrameMs) return;
  Render();
}

// How long a wait may last before the next due present.
uint32_t UntilNextPresent(uint32_t wanted) {
  if (!sdlState.dirty) return wanted;
  uint64_t next = sdlState.lastPresentTicks + kFrameMs;
  uint64_t now = SDL_GetTicks64();
  uint32_t gap = next > now ? static_cast<uint32_t>(next - now) : 1;
  return std::min(wanted, gap);
}

void MapToPicture(int windowX, int windowY, int& x, int& y) {
  int winW = 1;
  int winH = 1;
  int outW = 1;
  int outH = 1;
  SDL_GetWindowSize(sdlState.window, &winW, &winH);
  SDL_GetRendererOutputSize(sdlState.renderer, &outW, &outH);
  SDL_Rect rect = PictureRect();
  double outX = static_cast<double>(windowX) * outW / std::max(1, winW);
  double outY = static_cast<double>(windowY) * outH / std::max(1, winH);
  x = static_cast<int>((outX - rect.x) * kScreenWidth / rect.w);
  y = static_cast<int>((outY - rect.y) * kScreenHeight / rect.h);
  x = std::clamp(x, 0, kScreenWidth - 1);
  y = std::clamp(y, 0, kScreenHeight - 1);
}

struct ScanMapping {
  SDL_Scancode sdl;
  uint8_t pc;
};

constexpr ScanMapping kScanMap[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_KP_ENTER, 0x1C},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_F11, kScanF11},
    {SDL_SCANCODE_F12, kScanF12},
    {SDL_SCANCODE_HOME, kScanHome},
    {SDL_SCANCODE_UP, kScanUp},
    {SDL_SCANCODE_PAGEUP, kScanPgUp},
    {SDL_SCANCODE_LEFT, kScanLeft},
    {SDL_SCANCODE_RIGHT, kScanRight},
    {SDL_SCANCODE_END, kScanEnd},
    {SDL_SCANCODE_DOWN, kScanDown},
    {SDL_SCANCODE_PAGEDOWN, kScanPgDn},
    {SDL_SCANCODE_INSERT, kScanIns},
    {SDL_SCANCODE_DELETE, kScanDel},
};

// Keypad keys type digits with Num Lock on and move the cursor with it off.
struct KeypadMapping {
  SDL_Scancode sdl;
  uint8_t pc;
  char digit;
};

constexpr KeypadMapping kKeypadMap[] = {
    {SDL_SCANCODE_KP_7, kScanHome, '7'},  {SDL_SCANCODE_KP_8, kScanUp, '8'},
    {SDL_SCANCODE_KP_9, kScanPgUp, '9'},  {SDL_SCANCODE_KP_4, kScanLeft, '4'},
    {SDL_SCANCODE_KP_6, kScanRight, '6'}, {SDL_SCANCODE_KP_1, kScanEnd, '1'},
    {SDL_SCANCODE_KP_2, kScanDown, '2'},  {SDL_SCANCODE_KP_3, kScanPgDn, '3'},
    {SDL_SCANCODE_KP_0, kScanIns, '0'},   {SDL_SCANCODE_KP_PERIOD, kScanDel, '.'},
};

bool TranslateKey(const SDL_Keysym& keysym, PcKey& key) {
  uint8_t mods = 0;
  if (keysym.mod & KMOD_SHIFT) mods |= kModShift;
  if (keysym.mod & KMOD_CTRL) mods |= kModCtrl;
  if (keysym.mod & KMOD_ALT) mods |= kModAlt;
  for (const KeypadMapping& pad : kKeypadMap) {
    if (pad.sdl != keysym.scancode) continue;
    key = PcKey{0, pad.pc, mods};
    if ((keysym.mod & KMOD_NUM) && mods == 0) key.ch = static_cast<uint8_t>(pad.digit);
    return true;
  }
  for (const ScanMapping& map : kScanMap) {
    if (map.sdl != keysym.scancode) continue;
    uint8_t lookupMods = mods;
    // Caps Lock shifts letters only.
    bool letter = keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z;
    if (letter && (keysym.mod & KMOD_CAPS)) lookupMods ^= kModShift;
    if (!PcKeyFromScan(map.pc, lookupMods, key)) return false;
    key.mods = mods;
    return true;
  }
  return false;
}

void Queue(const Event& event) {
  // Only the latest position matters, so moves nobody has read yet merge.
  if (event.type == EventType::MouseMove && !sdlState.pending.empty() &&
      sdlState.pending.back().type == EventType::MouseMove) {
    sdlState.pending.back() = event;
    return;
  }
  sdlState.pending.push_back(event);
}

void MovePointer(int x, int y) {
  if (x == sdlState.pointerX && y == sdlState.pointerY) return;
  sdlState.pointerX = x;
  sdlState.pointerY = y;
  if (sdlState.pointerVisible) sdlState.dirty = true;
}

void ToggleFullScreen() {
  bool full = (SDL_GetWindowFlags(sdlState.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(sdlState.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  sdlState.dirty = true;
}

void Translate(const SDL_Event& sdlEvent) {
  Event event;
  switch (sdlEvent.type) {
    case SDL_QUIT:
      event.type = EventType::Close;
      Queue(event);
      break;
    case SDL_WINDOWEVENT:
      // Resizes, exposure and full-screen switches all need the picture drawn again.
      sdlState.dirty = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& keysym = sdlEvent.key.keysym;
      if ((keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
          (keysym.mod & KMOD_ALT)) {
        if (!sdlEvent.key.repeat) ToggleFullScreen();
        break;
      }
      PcKey key;
      if (!TranslateKey(keysym, key)) break;
      event.type = EventType::Key;
      event.ch = key.ch;
      event.scan = key.scan;
      event.mods = key.mods;
      Queue(event);
      break;
    }
    case SDL_MOUSEMOTION: {
      int x = 0;
      int y = 0;
      MapToPicture(sdlEvent.motion.x, sdlEvent.motion.y, x, y);
      MovePointer(x, y);
      event.type = EventType::MouseMove;
      event.x = static_cast<int16_t>(x);
      event.y = static_cast<int16_t>(y);
      Queue(event);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButton button = MouseButton::None;
      if (sdlEvent.button.button == SDL_BUTTON_LEFT) button = MouseButton::Left;
      if (sdlEvent.button.button == SDL_BUTTON_RIGHT) button = MouseButton::Right;
      if (sdlEvent.button.button == SDL_BUTTON_MIDDLE) button = MouseButton::Middle;
      if (button == MouseButton::None) break;
      int x = 0;
      int y = 0;
      MapToPicture(sdlEvent.button.x, sdlEvent.button.y, x, y);
      MovePointer(x, y);
      event.type = sdlEvent.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
      event.x = static_cast<int16_t>(x);
      event.y = static_cast<int16_t>(y);
      event.button = button;
      Queue(event);
      break;
    }
    default:
      break;
  }
}

void PumpEvents() {
  SDL_Event sdlEvent;
  while (SDL_PollEvent(&sdlEvent)) Translate(sdlEvent);
}

bool TakePending(Event& event) {
  if (sdlState.pending.empty()) return false;
  event = std::move(sdlState.pending.front());
  sdlState.pending.pop_front();
  return true;
}

// Sleeps until an SDL event arrives or timeoutMs passes, translating what arrives.
void WaitForSdl(uint32_t timeoutMs) {
  SDL_Event sdlEvent;
  if (SDL_WaitEventTimeout(&sdlEvent, static_cast<int>(timeoutMs))) {
    Translate(sdlEvent);
    PumpEvents();
  }
}

// One step of a wait for deadlineMs, leftMs away. SDL's wait wakes up to a few milliseconds late,
// and a program's back-to-back pauses (a buzz is twenty 100 ms waits) would add those up; the last
// two milliseconds are therefore slept to the deadline itself, so consecutive waits keep to the
// clock.
void WaitTowards(uint64_t deadlineMs, uint64_t leftMs) {
  if (leftMs > 2) {
    const auto timeout = static_cast<uint32_t>(std::min<uint64_t>(leftMs - 2, 1000));
    WaitForSdl(UntilNextPresent(timeout));
    return;
  }
  std::this_thread::sleep_until(sdlState.start + std::chrono::milliseconds(deadlineMs));
  PumpEvents();
}

void AudioCallback(void*, Uint8* stream, int length) {
  RenderSquareWave(sdlState.wave, sdlState.toneHz.load(std::memory_order_relaxed),
                   reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

// Opens the device and starts the callback; false leaves the program silent.
bool StartAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kAudioFrames;
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants, the callback stays simple.
  sdlState.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (sdlState.audio == 0) return false;
  sdlState.wave.sampleRate = have.freq;
  SDL_PauseAudioDevice(sdlState.audio, 0);
  return true;
}

void OpenAudio() {
  bool started = false;
  {
    QuietStderr quiet;
    started = StartAudio();
  }
  if (!started) std::fprintf(stderr, "sound off: %s\n", SDL_GetError());
}

SDL_Texture* MakePointerTexture() {
  uint32_t pixels[kPointerSize * kPointerSize];
  for (int y = 0; y < kPointerSize; ++y) {
    for (int x = 0; x < kPointerSize; ++x) {
      char c = kPointerRows[y][x];
      pixels[y * kPointerSize + x] = c == 'X' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0u;
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(sdlState.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kPointerSize, kPointerSize);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels, kPointerSize * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// SDL falls back on its invisible drivers when no display answers; only a user who names one
// (for measurements) gets them.
bool ShowsAWindow(const Options& options) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  if (!invisible) return true;
  return options.videoDriverAsked.find(driver) != std::string::npos;
}

[[noreturn]] void NoWindow(const Options& options) {
  std::fprintf(stderr, "%s: cannot open a window (no display?): %s\n", options.title.c_str(),
               SDL_GetError());
  SDL_Quit();
  std::exit(1);
}

}  // namespace

void Init(const Options& options) {
  // Ctrl+C in the terminal should end the program as usual, not turn into a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  bool videoStarted = false;
  {
    QuietStderr quiet;
    videoStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  if (!videoStarted) NoWindow(options);
  if (!ShowsAWindow(options)) {
    SDL_SetError("no video driver with a screen (got %s)", SDL_GetCurrentVideoDriver());
    NoWindow(options);
  }
  sdlState.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, kScreenWidth * kStartScale,
                                     kScreenHeight * kStartScale, SDL_WINDOW_RESIZABLE);
  if (sdlState.window == nullptr) NoWindow(options);
  sdlState.renderer = SDL_CreateRenderer(sdlState.window, -1, SDL_RENDERER_ACCELERATED);
  if (sdlState.renderer == nullptr) {
    sdlState.renderer = SDL_CreateRenderer(sdlState.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (sdlState.renderer == nullptr) NoWindow(options);
  sdlState.picture = SDL_CreateTexture(sdlState.renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (sdlState.picture == nullptr) NoWindow(options);
  sdlState.pointer = MakePointerTexture();
  SDL_ShowCursor(SDL_DISABLE);
  OpenAudio();
  sdlState.start = std::chrono::steady_clock::now();
  Render();
}

void Invalidate() {
  sdlState.dirty = true;
}

void Present() {
  Render();
}

void SetPointerVisible(bool visible) {
  if (visible == sdlState.pointerVisible) return;
  sdlState.pointerVisible = visible;
  sdlState.dirty = true;
}

bool MousePresent() {
  return true;
}

void PointerPosition(int& x, int& y) {
  PumpEvents();
  x = sdlState.pointerX;
  y = sdlState.pointerY;
}

void SetWindowTitle(std::string_view title) {
  SDL_SetWindowTitle(sdlState.window, std::string(title).c_str());
}

void SetWindowIcon(int width, int height, const uint32_t* argb) {
  if (width <= 0 || height <= 0 || argb == nullptr) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(argb), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(sdlState.window, surface);
  SDL_FreeSurface(surface);
}

bool PollEvent(Event& event) {
  PumpEvents();
  PresentIfDue(false);
  if (TakePending(event)) return true;
  SDL_Delay(1);
  return false;
}

bool WaitEvent(Event& event, uint64_t deadlineMs) {
  PumpEvents();
  for (;;) {
    if (TakePending(event)) {
      PresentIfDue(false);
      return true;
    }
    uint64_t now = NowMs();
    if (now >= deadlineMs) {
      PresentIfDue(false);
      return false;
    }
    uint64_t left = deadlineMs - now;
    PresentIfDue(left >= kFrameMs);
    WaitTowards(deadlineMs, left);
    PresentIfDue(false);
  }
}

uint64_t NowMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - sdlState.start)
                                   .count());
}

void SleepMs(uint32_t ms) {
  uint64_t deadline = NowMs() + ms;
  PumpEvents();
  PresentIfDue(ms >= kFrameMs);
  for (;;) {
    uint64_t now = NowMs();
    if (now >= deadline) break;
    WaitTowards(deadline, deadline - now);
    PresentIfDue(false);
  }
}

uint32_t TimeOfDayMs() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                               ms.count());
}

void SetTone(uint32_t hz) {
  sdlState.toneHz.store(hz, std::memory_order_relaxed);
}

void Shutdown() {
  sdlState.toneHz.store(0, std::memory_order_relaxed);
  if (sdlState.audio != 0) {
    // Let the last buffer and the fade-out play, so the last tone does not end in a click.
    SDL_Delay(12);
    SDL_CloseAudioDevice(sdlState.audio);
    sdlState.audio = 0;
  }
  if (sdlState.pointer != nullptr) SDL_DestroyTexture(sdlState.pointer);
  if (sdlState.picture != nullptr) SDL_DestroyTexture(sdlState.picture);
  if (sdlState.renderer != nullptr) SDL_DestroyRenderer(sdlState.renderer);
  if (sdlState.window != nullptr) SDL_DestroyWindow(sdlState.window);
  sdlState.pointer = nullptr;
  sdlState.picture = nullptr;
  sdlState.renderer = nullptr;
  sdlState.window = nullptr;
  sdlState.pending.clear();
  sdlState.wave = SquareWave{};
  sdlState.dirty = true;
  sdlState.pointerVisible = false;
  sdlState.pointerX = 0;
  sdlState.pointerY = 0;
  SDL_Quit();
}

}  // namespace host::sdl
