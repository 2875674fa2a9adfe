// The real machine: an SDL2 window with a letter-boxed, whole-factor scaled picture, and a speaker.
// The picture is drawn in software into the window's own pixels, only what changed, unless the
// GPU path is asked for.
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
#include "host/key_repeat.h"
#include "host/pointer_shape.h"
#include "host/sdl/soft_picture.h"
#include "host/sdl/square_wave.h"
#include "host/sdl/tone_schedule.h"
#include "host/sdl/x_connection.h"

namespace host::sdl {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr auto kFrame = milliseconds(16);
// The frame a window manager adds, until the window is there to ask: a title bar and thin
// borders, on the generous side.
constexpr int kFrameGuessTop = 32;
constexpr int kFrameGuessSide = 4;
// Changed rows are looked for in bands of this many; neighbouring changed bands present as one.
constexpr int kBandRows = 16;
// How long after opening the window its frame is looked for, to place it by the real frame.
constexpr auto kPlaceWithin = std::chrono::seconds(2);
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
  RenderPath renderPath = RenderPath::Software;
  // The software path: the picture with the pointer over it as last drawn, where it went, and
  // the rectangles of one present.
  SoftPicture soft;
  std::vector<uint32_t> composed;
  SDL_Surface* drawnSurface = nullptr;
  PixelRect drawnPicture;
  std::vector<PixelRect> areas;
  std::vector<SDL_Rect> updates;
  SDL_AudioDeviceID audio = 0;
  bool audioFailed = false;  // no device: the program stays silent
  uint32_t soundLeadMs = 0;
  Clock::time_point lastToneChange;
  SquareWave wave;
  ToneSchedule tones;
  uint32_t toneHz = 0;
  int64_t lastToneStampUs = 0;
  EventQueue pending;
  KeyRepeat keyRepeat;
  Clock::time_point start;

  // Input: the X connection (-1 with another video driver) and whether SDL or Xlib may hold
  // events that the connection no longer shows.
  int connection = -1;
  bool pumpNeeded = true;
  Clock::time_point lastPump;
  // Until then the window waits for its frame to be placed by it.
  Clock::time_point placeUntil;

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

void OutputSize(int& outW, int& outH) {
  outW = 0;
  outH = 0;
  if (sdlState.renderer != nullptr) {
    SDL_GetRendererOutputSize(sdlState.renderer, &outW, &outH);
  } else {
    SDL_GetWindowSize(sdlState.window, &outW, &outH);
  }
}

SDL_Rect PictureRect() {
  int outW = 0;
  int outH = 0;
  OutputSize(outW, outH);
  const PixelRect rect = sdl::PictureRect(outW, outH, sdlState.scaleMode);
  return {rect.x, rect.y, rect.w, rect.h};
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
  return sdlState.pointerVisible && sdlState.pointerInside &&
         (sdlState.pointer != nullptr || sdlState.renderPath == RenderPath::Software);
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

// --- The software path ---

PixelRect Clipped(PixelRect rect) {
  const int x1 = std::min(rect.x + rect.w, kScreenWidth);
  const int y1 = std::min(rect.y + rect.h, kScreenHeight);
  rect.x = std::max(rect.x, 0);
  rect.y = std::max(rect.y, 0);
  rect.w = std::max(0, x1 - rect.x);
  rect.h = std::max(0, y1 - rect.y);
  return rect;
}

// The parts of the picture that differ from the one last shown, a rectangle per run of changed
// bands of rows.
void ChangedAreas(const uint32_t* now, std::vector<PixelRect>& areas) {
  const uint32_t* shown = sdlState.shown.data();
  bool extending = false;
  for (int band = 0; band < kScreenHeight; band += kBandRows) {
    int left = kScreenWidth;
    int right = 0;
    for (int y = band; y < std::min(band + kBandRows, kScreenHeight); ++y) {
      const uint32_t* a = now + y * kScreenWidth;
      const uint32_t* b = shown + y * kScreenWidth;
      if (std::memcmp(a, b, kScreenWidth * sizeof(uint32_t)) == 0) continue;
      int first = 0;
      while (a[first] == b[first]) ++first;
      int last = kScreenWidth - 1;
      while (a[last] == b[last]) --last;
      left = std::min(left, first);
      right = std::max(right, last + 1);
    }
    if (left >= right) {
      extending = false;
      continue;
    }
    const int rows = std::min(kBandRows, kScreenHeight - band);
    if (extending) {
      PixelRect& area = areas.back();
      const int x1 = std::max(area.x + area.w, right);
      area.x = std::min(area.x, left);
      area.w = x1 - area.x;
      area.h += rows;
    } else {
      areas.push_back({left, band, right - left, rows});
      extending = true;
    }
  }
}

// The picture of area into composed, with the pointer over it where it is shown.
void Compose(const PixelRect& area, bool pointer) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::memcpy(sdlState.composed.data() + y * kScreenWidth + area.x,
                Framebuffer() + y * kScreenWidth + area.x, area.w * sizeof(uint32_t));
  }
  if (!pointer) return;
  const int x0 = std::max(area.x, sdlState.pointerX);
  const int y0 = std::max(area.y, sdlState.pointerY);
  const int x1 = std::min({area.x + area.w, sdlState.pointerX + kPointerSize, kScreenWidth});
  const int y1 = std::min({area.y + area.h, sdlState.pointerY + kPointerSize, kScreenHeight});
  for (int y = y0; y < y1; ++y) {
    const char* shape = kPointerRows[y - sdlState.pointerY];
    for (int x = x0; x < x1; ++x) {
      const char c = shape[x - sdlState.pointerX];
      if (c == 'X') sdlState.composed[y * kScreenWidth + x] = 0x000000u;
      if (c == 'o') sdlState.composed[y * kScreenWidth + x] = 0xFFFFFFu;
    }
  }
}

Target TargetOf(SDL_Surface* surface) {
  Target target;
  target.pixels = static_cast<uint8_t*>(surface->pixels);
  target.pitch = surface->pitch;
  target.width = surface->w;
  target.height = surface->h;
  const SDL_PixelFormat* format = surface->format;
  target.format.bytesPerPixel = format->BytesPerPixel;
  target.format.redShift = format->Rshift;
  target.format.greenShift = format->Gshift;
  target.format.blueShift = format->Bshift;
  target.format.redLoss = format->Rloss;
  target.format.greenLoss = format->Gloss;
  target.format.blueLoss = format->Bloss;
  target.format.alpha = format->Amask;
  return target;
}

// Draws what changed since the last present into the window's surface and presents just that: a
// new surface (a resize) or one whose contents are gone (an expose) gets everything.
void RenderSoftware() {
  // Fetched each time: a resize gives the window a new one.
  SDL_Surface* surface = SDL_GetWindowSurface(sdlState.window);
  if (surface == nullptr || surface->format->BytesPerPixel < 2) return;
  const PixelRect picture = sdl::PictureRect(surface->w, surface->h, sdlState.scaleMode);
  const bool full = !sdlState.shownValid || surface != sdlState.drawnSurface ||
                    picture.x != sdlState.drawnPicture.x || picture.y != sdlState.drawnPicture.y ||
                    picture.w != sdlState.drawnPicture.w || picture.h != sdlState.drawnPicture.h;
  const bool pointer = PointerShown();
  std::vector<PixelRect>& areas = sdlState.areas;
  areas.clear();
  if (full) {
    areas.push_back({0, 0, kScreenWidth, kScreenHeight});
  } else {
    ChangedAreas(Framebuffer(), areas);
    const bool moved = pointer != sdlState.shownPointer ||
                       sdlState.pointerX != sdlState.shownPointerX ||
                       sdlState.pointerY != sdlState.shownPointerY;
    if (moved && sdlState.shownPointer) {
      areas.push_back(
          Clipped({sdlState.shownPointerX, sdlState.shownPointerY, kPointerSize, kPointerSize}));
    }
    if (moved && pointer) {
      areas.push_back(Clipped({sdlState.pointerX, sdlState.pointerY, kPointerSize, kPointerSize}));
    }
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  Target target = TargetOf(surface);
  if (full) FillBars(picture, target);
  for (const PixelRect& area : areas) Compose(area, pointer);
  std::vector<SDL_Rect>& updates = sdlState.updates;
  updates.clear();
  for (const PixelRect& area : areas) {
    const PixelRect drawn = sdlState.soft.Draw(sdlState.composed.data(), area, picture, target);
    if (drawn.w > 0 && drawn.h > 0) updates.push_back({drawn.x, drawn.y, drawn.w, drawn.h});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (full) {
    SDL_UpdateWindowSurface(sdlState.window);
  } else if (!updates.empty()) {
    SDL_UpdateWindowSurfaceRects(sdlState.window, updates.data(), static_cast<int>(updates.size()));
  }
  sdlState.drawnSurface = surface;
  sdlState.drawnPicture = picture;
}

void Render() {
  if (sdlState.renderPath == RenderPath::Software) {
    RenderSoftware();
    sdlState.lastPresent = Clock::now();
    sdlState.dirty = false;
    sdlState.pumpNeeded = true;
    return;
  }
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
  OutputSize(outW, outH);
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
      if (!sdlState.keyRepeat.Take(key.scan, sdlEvent.key.repeat != 0,
                                   static_cast<double>(NowMs()))) {
        break;
      }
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

void PlaceByFrame();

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
  if (sdlState.placeUntil != Clock::time_point{}) PlaceByFrame();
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

// The largest whole factor whose window, with a frame of frameW x frameH, fits in usable.
int FittingFactor(const SDL_Rect& usable, int frameW, int frameH) {
  int factor = 1;
  while (kScreenWidth * (factor + 1) + frameW <= usable.w &&
         kScreenHeight * (factor + 1) + frameH <= usable.h) {
    ++factor;
  }
  return factor;
}

// The top left of a window's frame, of the picture at factor and that frame, centred in usable
// (at the usable area's top left when it does not fit).
SDL_Point FrameCentredIn(const SDL_Rect& usable, int factor, int frameW, int frameH) {
  return {usable.x + std::max(0, (usable.w - kScreenWidth * factor - frameW) / 2),
          usable.y + std::max(0, (usable.h - kScreenHeight * factor - frameH) / 2)};
}

// Opens the window at the largest whole factor that fits, with its frame, in the usable area of
// the display it opens on (the desktop less panels), centred there. A position asked for at
// creation is where the window manager puts the frame; the frame itself is guessed until the
// window manager has put one around the window (PlaceByFrame).
void OpenWindow(const Options& options) {
  SDL_Rect usable{0, 0, kScreenWidth * 2, kScreenHeight * 2};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const int frameW = 2 * kFrameGuessSide;
  const int frameH = kFrameGuessTop + kFrameGuessSide;
  const int factor = FittingFactor(usable, frameW, frameH);
  const SDL_Point at = FrameCentredIn(usable, factor, frameW, frameH);
  sdlState.window = SDL_CreateWindow(options.title.c_str(), at.x, at.y, kScreenWidth * factor,
                                     kScreenHeight * factor, SDL_WINDOW_RESIZABLE);
  if (sdlState.window == nullptr) NoWindow(options);
  // Never below one picture pixel per screen pixel.
  SDL_SetWindowMinimumSize(sdlState.window, kScreenWidth, kScreenHeight);
  sdlState.placeUntil = Clock::now() + kPlaceWithin;
}

// Once the window manager says how large the frame is, the window's size and place are set
// again for it, if they need to be.
void PlaceByFrame() {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (Clock::now() > sdlState.placeUntil ||
      (SDL_GetWindowFlags(sdlState.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    sdlState.placeUntil = {};
    return;
  }
  if (SDL_GetWindowBordersSize(sdlState.window, &top, &left, &bottom, &right) != 0) return;
  if (top + left + bottom + right == 0) return;  // not framed yet
  sdlState.placeUntil = {};
  SDL_Rect usable;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(sdlState.window));
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  const int factor = FittingFactor(usable, left + right, top + bottom);
  const SDL_Point frame = FrameCentredIn(usable, factor, left + right, top + bottom);
  int w = 0;
  int h = 0;
  int x = 0;
  int y = 0;
  SDL_GetWindowSize(sdlState.window, &w, &h);
  SDL_GetWindowPosition(sdlState.window, &x, &y);
  if (w != kScreenWidth * factor || h != kScreenHeight * factor) {
    SDL_SetWindowSize(sdlState.window, kScreenWidth * factor, kScreenHeight * factor);
  }
  // SDL places the inside of the window.
  if (x != frame.x + left || y != frame.y + top) {
    SDL_SetWindowPosition(sdlState.window, frame.x + left, frame.y + top);
  }
  sdlState.pumpNeeded = true;
}

bool StartRenderer() {
  sdlState.renderer = SDL_CreateRenderer(sdlState.window, -1, SDL_RENDERER_ACCELERATED);
  if (sdlState.renderer == nullptr) {
    sdlState.renderer = SDL_CreateRenderer(sdlState.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (sdlState.renderer == nullptr) return false;
  sdlState.picture = SDL_CreateTexture(sdlState.renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (sdlState.picture == nullptr) return false;
  SDL_SetTextureScaleMode(sdlState.picture, SDL_ScaleModeNearest);
  return true;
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
  sdlState.renderPath = options.renderPath;
  // Without it SDL backs the window's surface with a GPU texture, and so loads OpenGL.
  if (sdlState.renderPath == RenderPath::Software) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  OpenWindow(options);
  if (sdlState.renderPath == RenderPath::Gpu && !StartRenderer()) NoWindow(options);
  if (sdlState.renderPath == RenderPath::Software) {
    SDL_Surface* surface = SDL_GetWindowSurface(sdlState.window);
    if (surface == nullptr) NoWindow(options);
    // A palette display: SDL's own renderer converts to it.
    if (surface->format->BytesPerPixel < 2) {
      sdlState.renderPath = RenderPath::Gpu;
      if (!StartRenderer()) NoWindow(options);
    }
  }
  sdlState.composed.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  if (sdlState.renderer != nullptr) sdlState.pointer = MakePointerTexture();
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
  sdlState.drawnSurface = nullptr;
  sdlState.placeUntil = {};
  sdlState.drawnPicture = {};
  sdlState.soft = SoftPicture{};
  sdlState.pending.Clear();
  sdlState.keyRepeat.Reset();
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
