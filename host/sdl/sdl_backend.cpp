// The real machine: an SDL2 window with a letter-boxed, whole-factor scaled picture, and a speaker.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "host/backend.h"
#include "host/event_queue.h"
#include "host/host.h"
#include "host/key_names.h"
#include "host/pointer_shape.h"
#include "host/sdl/square_wave.h"
#include "host/sdl/tone_schedule.h"
#include "host/sdl/x_connection.h"

namespace host::sdl {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr auto kFrame = milliseconds(16);
constexpr int kStartScale = 2;
constexpr int kSampleRate = 48000;
// 10 ms exactly, so that SDL's disk driver, which sleeps whole milliseconds per buffer, keeps
// pace; each buffer wakes the sound thread, so fewer cost less while the program waits.
constexpr int kAudioFrames = 480;
// A program that comes back to the host this soon after its last call, several times running,
// does nothing but poll: it is spinning, and its empty polls wait. Any real work between polls
// (a copy's read and write of a block are some microseconds) takes longer, and such a busy
// program is not slowed; nor is one that has just waited on its own (a poll right after a Delay).
constexpr auto kSpinGap = microseconds(1);
constexpr int kSpinPolls = 4;
constexpr auto kAfterOwnWait = milliseconds(2);
// A spinning program's empty polls wait longer the longer it spins, up to this.
constexpr int kSpinWaitMaxMs = 10;
// A wait that ended this soon before a tone change puts the change at the wait's deadline.
constexpr auto kRightAfterWait = milliseconds(1);
// The sound device opens with the first tone and closes after this long of silence: an open
// device wakes its thread for every buffer, even a silent one.
constexpr auto kAudioIdleClose = std::chrono::seconds(10);
// A wait blocks at most this long at a time.
constexpr auto kLongestBlock = milliseconds(250);
// Events are read at least this often even when the connection shows nothing new.
constexpr auto kPumpAnyway = milliseconds(50);

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  SDL_Texture* pointer = nullptr;
  // Fill mode: the picture at a whole factor, smoothed from there to the window.
  SDL_Texture* prescaled = nullptr;
  int prescaledFactor = 0;
  ScaleMode scaleMode = ScaleMode::Whole;
  SDL_AudioDeviceID audio = 0;
  bool audioFailed = false;  // no device: the program stays silent
  uint32_t soundLeadMs = 0;
  Clock::time_point lastToneChange;
  SquareWave wave;
  ToneSchedule tones;
  uint32_t toneHz = 0;
  int64_t lastToneStampUs = 0;
  EventQueue pending;
  Clock::time_point start;

  // Input: the X connection (-1 with another video driver) and whether SDL or Xlib may hold
  // events that the connection no longer shows.
  int connection = -1;
  bool pumpNeeded = true;
  Clock::time_point lastPump;

  // What the program did last: for telling a spinning program from a busy one, and for placing
  // tone changes.
  Clock::time_point lastReturn;
  Clock::time_point lastOwnWaitEnd;
  int quickPolls = 0;  // empty polls in a row that came right after the last call

  Clock::time_point lastDeadline;
  Clock::time_point lastProgramNow;
  bool lastWasPause = false;  // the program's last call to the host for events was a pause
  int spinWaitMs = 0;

  // The picture as last shown, to show a frame only when something changed.
  std::vector<uint32_t> shown;
  bool shownValid = false;
  bool shownPointer = false;
  int shownPointerX = -1;
  int shownPointerY = -1;
  Clock::time_point lastPresent;
  bool dirty = true;

  bool pointerVisible = false;
  bool pointerInside = false;  // the mouse is over the window
  int pointerX = 0;
  int pointerY = 0;
};

SdlState sdlState;

int64_t StampUs(Clock::time_point t) {
  return std::chrono::duration_cast<microseconds>(t - sdlState.start).count();
}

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

// --- The picture ---------------------------------------------------------------------------------

// Where the picture goes in the renderer's output. Whole: the largest whole factor that fits,
// centred. Fill: the largest 4:3 rectangle that fits. An output smaller than the picture (a
// screen below 640x480) gets it shrunk to fit.
SDL_Rect PictureRect() {
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(sdlState.renderer, &outW, &outH);
  double fit =
      std::min(static_cast<double>(outW) / kScreenWidth, static_cast<double>(outH) / kScreenHeight);
  int factor = static_cast<int>(fit);
  SDL_Rect rect;
  if (factor >= 1 && sdlState.scaleMode == ScaleMode::Whole) {
    rect.w = kScreenWidth * factor;
    rect.h = kScreenHeight * factor;
  } else {
    rect.w = std::max(1, static_cast<int>(kScreenWidth * fit));
    rect.h = std::max(1, static_cast<int>(kScreenHeight * fit));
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

bool PointerShown() {
  return sdlState.pointerVisible && sdlState.pointerInside && sdlState.pointer != nullptr;
}

// The picture and the pointer over it, scaled to rect of the current render target.
void DrawPicture(const SDL_Rect& rect) {
  SDL_RenderCopy(sdlState.renderer, sdlState.picture, nullptr, &rect);
  if (!PointerShown()) return;
  SDL_Rect at;
  at.x = rect.x + sdlState.pointerX * rect.w / kScreenWidth;
  at.y = rect.y + sdlState.pointerY * rect.h / kScreenHeight;
  at.w = std::max(1, kPointerSize * rect.w / kScreenWidth);
  at.h = std::max(1, kPointerSize * rect.h / kScreenHeight);
  SDL_RenderCopy(sdlState.renderer, sdlState.pointer, nullptr, &at);
}

// Fill mode: the smallest whole factor at or above the fit, drawn crisp, is the texture the
// smooth scaling starts from; false when the renderer cannot draw into a texture.
bool PrepareFill(const SDL_Rect& rect) {
  const int factor = std::max(1, (rect.w + kScreenWidth - 1) / kScreenWidth);
  if (factor != sdlState.prescaledFactor) {
    if (sdlState.prescaled != nullptr) SDL_DestroyTexture(sdlState.prescaled);
    sdlState.prescaled =
        SDL_CreateTexture(sdlState.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                          kScreenWidth * factor, kScreenHeight * factor);
    sdlState.prescaledFactor = sdlState.prescaled != nullptr ? factor : 0;
    if (sdlState.prescaled == nullptr) return false;
    SDL_SetTextureScaleMode(sdlState.prescaled, SDL_ScaleModeLinear);
  }
  if (SDL_SetRenderTarget(sdlState.renderer, sdlState.prescaled) != 0) return false;
  DrawPicture({0, 0, kScreenWidth * factor, kScreenHeight * factor});
  SDL_SetRenderTarget(sdlState.renderer, nullptr);
  return true;
}

void Render() {
  SDL_UpdateTexture(sdlState.picture, nullptr, Framebuffer(), kScreenWidth * 4);
  SDL_Rect rect = PictureRect();
  FillLetterBox(rect);
  if (sdlState.scaleMode == ScaleMode::Fill && rect.w != kScreenWidth && PrepareFill(rect)) {
    SDL_RenderCopy(sdlState.renderer, sdlState.prescaled, nullptr, &rect);
  } else {
    DrawPicture(rect);
  }
  SDL_RenderPresent(sdlState.renderer);
  sdlState.lastPresent = Clock::now();
  sdlState.dirty = false;
  // Presenting talks to the display, which may read events into the library's own queue.
  sdlState.pumpNeeded = true;
}

// Shows the picture if the program changed it or the pointer moved, at most once a frame unless
// the program is about to wait long. A redraw of the same pixels shows nothing.
void PresentIfDue(bool beforeLongWait, bool force = false) {
  if (!sdlState.dirty && !force) return;
  if (!force && !beforeLongWait && Clock::now() - sdlState.lastPresent < kFrame) return;
  const bool pointer = PointerShown();
  const bool same = sdlState.shownValid &&
                    std::memcmp(sdlState.shown.data(), Framebuffer(),
                                sdlState.shown.size() * sizeof(uint32_t)) == 0 &&
                    pointer == sdlState.shownPointer &&
                    (!pointer || (sdlState.pointerX == sdlState.shownPointerX &&
                                  sdlState.pointerY == sdlState.shownPointerY));
  if (same && !force) {
    // Compared like a frame shown: at most once a frame.
    sdlState.dirty = false;
    sdlState.lastPresent = Clock::now();
    return;
  }
  Render();
  std::memcpy(sdlState.shown.data(), Framebuffer(), sdlState.shown.size() * sizeof(uint32_t));
  sdlState.shownValid = true;
  sdlState.shownPointer = pointer;
  sdlState.shownPointerX = sdlState.pointerX;
  sdlState.shownPointerY = sdlState.pointerY;
}

// The moment a wait must end for the next due present.
Clock::time_point NextPresent(Clock::time_point wanted) {
  if (!sdlState.dirty) return wanted;
  return std::min(wanted, sdlState.lastPresent + kFrame);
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

// --- Keys ----------------------------------------------------------------------------------------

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

// --- Events --------------------------------------------------------------------------------------

void Queue(const Event& event) {
  sdlState.pending.Push(event);
}

void MovePointer(int x, int y) {
  sdlState.pointerInside = true;
  if (x == sdlState.pointerX && y == sdlState.pointerY) return;
  sdlState.pointerX = x;
  sdlState.pointerY = y;
  if (sdlState.pointerVisible) sdlState.dirty = true;
}

void ToggleFullScreen() {
  bool full = (SDL_GetWindowFlags(sdlState.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(sdlState.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  sdlState.dirty = true;
  sdlState.shownValid = false;
  sdlState.pumpNeeded = true;
}

void TranslateWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_ENTER:
      sdlState.pointerInside = true;
      sdlState.dirty = true;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      sdlState.pointerInside = false;
      sdlState.dirty = true;
      break;
    case SDL_WINDOWEVENT_RESIZED:
      // A window manager that ignores the smallest size still gets the window back to it.
      if (window.data1 < kScreenWidth || window.data2 < kScreenHeight) {
        SDL_SetWindowSize(sdlState.window, std::max<int>(window.data1, kScreenWidth),
                          std::max<int>(window.data2, kScreenHeight));
        sdlState.pumpNeeded = true;
      }
      sdlState.dirty = true;
      sdlState.shownValid = false;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      // The window's contents are gone or have a new size: drawn again even if unchanged.
      sdlState.dirty = true;
      sdlState.shownValid = false;
      break;
    default:
      break;
  }
}

void Translate(const SDL_Event& sdlEvent) {
  Event event;
  switch (sdlEvent.type) {
    case SDL_QUIT:
      event.type = EventType::Close;
      Queue(event);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(sdlEvent.window);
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

// Reads what the window system sent. With an X connection, only when it shows something new (or
// SDL may hold events of its own): a pump costs several system calls, a look at the connection one.
void PumpEvents() {
  const Clock::time_point now = Clock::now();
  if (sdlState.connection >= 0 && !sdlState.pumpNeeded && now - sdlState.lastPump < kPumpAnyway) {
    pollfd connection{sdlState.connection, POLLIN, 0};
    if (poll(&connection, 1, 0) <= 0) return;
  }
  SDL_PumpEvents();
  // What the events make the host do (a resize back to the smallest size) may queue more.
  sdlState.pumpNeeded = false;
  sdlState.lastPump = now;
  SDL_Event sdlEvent;
  while (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    Translate(sdlEvent);
  }
}

bool TakePending(Event& event) {
  return sdlState.pending.Pop(event);
}

void CloseIdleAudio();

// Sleeps until the window system sends something or the clock reaches until, then reads what
// came. With an X connection the wait is on the connection itself, to the microsecond; otherwise
// SDL's own wait, with the last two milliseconds slept to the moment (SDL's wait wakes up to a
// few milliseconds late, and a program's back-to-back pauses would add those up).
void WaitUntil(Clock::time_point until) {
  PumpEvents();
  CloseIdleAudio();
  const Clock::time_point now = Clock::now();
  if (until <= now || sdlState.pumpNeeded) return;
  // Events the display library read into its own queue while answering a request show nowhere on
  // the connection: a long wait still looks a few times a second.
  until = std::min(until, now + kLongestBlock);
  if (sdlState.connection >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now).count();
    timespec timeout{static_cast<time_t>(left / 1'000'000'000),
                     static_cast<long>(left % 1'000'000'000)};
    pollfd connection{sdlState.connection, POLLIN, 0};
    ppoll(&connection, 1, &timeout, nullptr);
  } else {
    const auto leftMs = std::chrono::duration_cast<milliseconds>(until - now).count();
    if (leftMs > 2) {
      SDL_Event sdlEvent;
      if (SDL_WaitEventTimeout(&sdlEvent, static_cast<int>(std::min<int64_t>(leftMs - 2, 1000)))) {
        Translate(sdlEvent);
      }
    } else {
      std::this_thread::sleep_until(until);
    }
  }
  sdlState.pumpNeeded = sdlState.connection < 0 || sdlState.pumpNeeded;
  PumpEvents();
}

// --- Sound ---------------------------------------------------------------------------------------

void AudioCallback(void*, Uint8* stream, int length) {
  sdlState.tones.Render(sdlState.wave, reinterpret_cast<float*>(stream),
                        length / static_cast<int>(sizeof(float)), StampUs(Clock::now()));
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
  sdlState.tones.Configure(have.freq,
                           static_cast<int>(int64_t{sdlState.soundLeadMs} * have.freq / 1000));
  SDL_PauseAudioDevice(sdlState.audio, 0);
  return true;
}

void OpenAudio() {
  bool started = false;
  {
    QuietStderr quiet;
    started = StartAudio();
  }
  if (started) return;
  sdlState.audioFailed = true;
  std::fprintf(stderr, "sound off: %s\n", SDL_GetError());
}

void CloseAudio() {
  if (sdlState.audio == 0) return;
  SDL_CloseAudioDevice(sdlState.audio);
  sdlState.audio = 0;
}

void CloseIdleAudio() {
  if (sdlState.audio != 0 && sdlState.toneHz == 0 &&
      Clock::now() - sdlState.lastToneChange > kAudioIdleClose) {
    CloseAudio();
  }
}

// --- Start-up ------------------------------------------------------------------------------------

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
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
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

// What the program is doing at this return to it, for the spin test and the tone stamps.
// A pause ends when its deadline is reached, even one already past when the program asked for
// it; a deadline no later than the last pause's is a poll.
void Returning(bool ownWait, bool deadlineReached, Clock::time_point deadline) {
  const Clock::time_point now = Clock::now();
  sdlState.lastReturn = now;
  if (ownWait) sdlState.lastOwnWaitEnd = now;
  sdlState.lastWasPause = deadlineReached && deadline > sdlState.lastDeadline;
  if (sdlState.lastWasPause) sdlState.lastDeadline = deadline;
}

Clock::time_point FromMs(uint64_t ms) {
  return sdlState.start + milliseconds(ms);
}

void Init(const Options& options) {
  // Ctrl+C in the terminal should end the program as usual, not turn into a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // X11's WM_CLASS and Wayland's app id: this SDL reads them from its own environment variables
  // when the video starts, else it takes the executable's name. A value the user set stays; ours
  // goes again at once, so that no program started later inherits it.
  std::vector<const char*> classVariables;
  if (!options.appName.empty()) {
    SDL_SetHint(SDL_HINT_APP_NAME, options.appName.c_str());
    for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
      if (std::getenv(name) != nullptr) continue;
      ::setenv(name, options.appName.c_str(), 0);
      classVariables.push_back(name);
    }
  }
  bool videoStarted = false;
  {
    QuietStderr quiet;
    videoStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  for (const char* name : classVariables) ::unsetenv(name);
  if (!videoStarted) NoWindow(options);
  if (!ShowsAWindow(options)) {
    SDL_SetError("no video driver with a screen (got %s)", SDL_GetCurrentVideoDriver());
    NoWindow(options);
  }
  sdlState.scaleMode = options.scaleMode;
  sdlState.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, kScreenWidth * kStartScale,
                                     kScreenHeight * kStartScale, SDL_WINDOW_RESIZABLE);
  if (sdlState.window == nullptr) NoWindow(options);
  // Never below one picture pixel per screen pixel.
  SDL_SetWindowMinimumSize(sdlState.window, kScreenWidth, kScreenHeight);
  sdlState.renderer = SDL_CreateRenderer(sdlState.window, -1, SDL_RENDERER_ACCELERATED);
  if (sdlState.renderer == nullptr) {
    sdlState.renderer = SDL_CreateRenderer(sdlState.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (sdlState.renderer == nullptr) NoWindow(options);
  sdlState.picture = SDL_CreateTexture(sdlState.renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (sdlState.picture == nullptr) NoWindow(options);
  SDL_SetTextureScaleMode(sdlState.picture, SDL_ScaleModeNearest);
  sdlState.pointer = MakePointerTexture();
  sdlState.shown.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  SDL_ShowCursor(SDL_DISABLE);
  sdlState.connection = XConnectionOf(sdlState.window);
  sdlState.start = Clock::now();
  sdlState.soundLeadMs = options.soundLeadMs;
  PresentIfDue(true, true);
}

void Invalidate() {
  sdlState.dirty = true;
}

void Present() {
  PresentIfDue(true, true);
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
  sdlState.pumpNeeded = true;
}

void SetWindowIcon(int width, int height, const uint32_t* argb) {
  if (width <= 0 || height <= 0 || argb == nullptr) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(argb), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(sdlState.window, surface);
  SDL_FreeSurface(surface);
  sdlState.pumpNeeded = true;
}

bool PollEvent(Event& event) {
  const Clock::time_point entered = Clock::now();
  PumpEvents();
  PresentIfDue(false);
  if (TakePending(event)) {
    sdlState.spinWaitMs = 0;
    sdlState.quickPolls = 0;
    Returning(false, false, {});
    return true;
  }
  sdlState.quickPolls = entered - sdlState.lastReturn < kSpinGap ? sdlState.quickPolls + 1 : 0;
  const bool spinning =
      sdlState.quickPolls >= kSpinPolls && entered - sdlState.lastOwnWaitEnd > kAfterOwnWait;
  if (spinning) {
    // Nothing to do between polls: wait for input, a due frame or a while, whichever is first.
    sdlState.spinWaitMs = std::clamp(sdlState.spinWaitMs * 2, 1, kSpinWaitMaxMs);
    WaitUntil(NextPresent(Clock::now() + milliseconds(sdlState.spinWaitMs)));
    PresentIfDue(false);
  } else {
    sdlState.spinWaitMs = 0;
  }
  Returning(false, false, {});
  return false;
}

bool WaitEvent(Event& event, uint64_t deadlineMs) {
  const Clock::time_point deadline = FromMs(deadlineMs);
  const bool ownWait = deadline > Clock::now();
  PumpEvents();
  for (;;) {
    if (TakePending(event)) {
      PresentIfDue(false);
      Returning(ownWait, false, {});
      return true;
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      PresentIfDue(false);
      Returning(ownWait, true, deadline);
      return false;
    }
    PresentIfDue(deadline - now >= kFrame);
    WaitUntil(NextPresent(deadline));
    PresentIfDue(false);
  }
}

// The program's time now: the end of its last pause when it went straight on from it, however
// late (up to a frame, or the sound's lead if longer) that pause returned, so that back-to-back
// pauses (a buzz is twenty 100 ms pauses, each timed from the clock) keep to the clock instead of
// adding up their lateness, and a tone between two pauses lasts what the program asked for.
Clock::time_point ProgramNow() {
  const Clock::time_point now = Clock::now();
  const auto excused = std::max<Clock::duration>(kFrame, milliseconds(sdlState.soundLeadMs));
  const bool straightOn = sdlState.lastWasPause && now - sdlState.lastReturn < kRightAfterWait &&
                          sdlState.lastReturn - sdlState.lastDeadline < excused;
  const Clock::time_point at = straightOn ? sdlState.lastDeadline : now;
  sdlState.lastProgramNow = std::max(sdlState.lastProgramNow, at);
  return sdlState.lastProgramNow;
}

uint64_t NowMs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<milliseconds>(ProgramNow() - sdlState.start).count());
}

void SleepMs(uint32_t ms) {
  const Clock::time_point deadline = ProgramNow() + milliseconds(ms);
  PumpEvents();
  PresentIfDue(milliseconds(ms) >= kFrame);
  for (;;) {
    if (Clock::now() >= deadline) break;
    WaitUntil(NextPresent(deadline));
    PresentIfDue(false);
  }
  Returning(ms > 0, true, deadline);
}

uint32_t TimeOfDayMs() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto ms = std::chrono::duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                               ms.count());
}

void SetTone(uint32_t hz) {
  if (hz == sdlState.toneHz) return;
  sdlState.toneHz = hz;
  // Stamped with the program's time: a change right after a pause belongs to the pause's end.
  const Clock::time_point at = ProgramNow();
  sdlState.lastToneChange = Clock::now();
  if (sdlState.audio == 0 && hz != 0 && !sdlState.audioFailed) OpenAudio();
  const int64_t stamp = std::max(StampUs(at), sdlState.lastToneStampUs);
  sdlState.lastToneStampUs = stamp;
  sdlState.tones.Push(hz, stamp);
}

void Shutdown() {
  if (sdlState.audio != 0) {
    SetTone(0);
    // Let the last buffers and the fade-out play, so the last tone does not end in a click.
    SDL_Delay(sdlState.soundLeadMs + 30);
    CloseAudio();
  }
  sdlState.audioFailed = false;
  if (sdlState.prescaled != nullptr) SDL_DestroyTexture(sdlState.prescaled);
  if (sdlState.pointer != nullptr) SDL_DestroyTexture(sdlState.pointer);
  if (sdlState.picture != nullptr) SDL_DestroyTexture(sdlState.picture);
  if (sdlState.renderer != nullptr) SDL_DestroyRenderer(sdlState.renderer);
  if (sdlState.window != nullptr) SDL_DestroyWindow(sdlState.window);
  sdlState.prescaled = nullptr;
  sdlState.prescaledFactor = 0;
  sdlState.pointer = nullptr;
  sdlState.picture = nullptr;
  sdlState.renderer = nullptr;
  sdlState.window = nullptr;
  sdlState.pending.Clear();
  sdlState.wave = SquareWave{};
  sdlState.toneHz = 0;
  sdlState.lastToneStampUs = 0;
  sdlState.connection = -1;
  sdlState.pumpNeeded = true;
  sdlState.shownValid = false;
  sdlState.dirty = true;
  sdlState.pointerVisible = false;
  sdlState.pointerInside = false;
  sdlState.pointerX = 0;
  sdlState.pointerY = 0;
  SDL_Quit();
}

}  // namespace

const Backend kBackend{
    .name = "sdl",
    .serves = [](const Options& options) { return !options.headless; },
    .init = Init,
    .reset = Shutdown,
    .exit = [](int) { Shutdown(); },
    .invalidate = Invalidate,
    .present = Present,
    .setPointerVisible = SetPointerVisible,
    .mousePresent = MousePresent,
    .pointerPosition = PointerPosition,
    .setWindowTitle = SetWindowTitle,
    .setWindowIcon = SetWindowIcon,
    .pollEvent = PollEvent,
    .waitEvent = WaitEvent,
    .nowMs = NowMs,
    .sleepMs = SleepMs,
    .timeOfDayMs = TimeOfDayMs,
    .setTone = SetTone,
};

}  // namespace host::sdl
