// The browser as the machine: the picture in a canvas, keys and mouse from the page, the speaker
// through Web Audio, the clock from the page's timer. The program's waits give the browser its turn
// (Asyncify), so a waiting program costs next to nothing and the page never freezes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "host/backend.h"
#include "host/event_queue.h"
#include "host/host.h"
#include "host/key_repeat.h"
#include "host/pointer_shape.h"
#include "host/web/dom_keys.h"

// The page's side, in web_host.js. The two that wait unwind to the browser and come back.
extern "C" {
void web_host_init(const char* title, const uint8_t* pointerRgba, int pointerSize);
void web_host_present(const uint32_t* pixels);
void web_host_pointer(int visible);
int web_host_next_event(int* fields, char* code, int codeSize);
void web_host_event_key(char* key, int keySize);
void web_host_wait(int ms);
double web_host_now_ms();
int web_host_time_of_day_ms();
void web_host_tone(int hz);
int web_host_logging();
void web_host_log(const char* name, const char* line);
void web_host_title(const char* title);
void web_host_icon(int width, int height, const uint32_t* argb);
void web_host_exit(int code);
}

namespace host::web {
namespace {

constexpr double kFrameMs = 16;
// A poll that comes back sooner than this after the last one finds a program that spins while it
// waits for input: it gets a short sleep that any event ends. A program that works between polls
// only gives the browser its turn once a frame.
constexpr double kSpinGapMs = 2;
constexpr int kSpinSleepMs = 25;
// A program that has only polled for a second (short waits; nothing drawn, heard or received) is at
// rest, as at the table waiting for a key: its short waits and spinning polls then last up to
// kRestSliceMs, so the page wakes ten times a second instead of a hundred. Any event from the page
// still ends them at once, and the clock the program reads stays the page's.
constexpr double kRestAfterMs = 1000;
constexpr double kShortWaitMs = 20;
constexpr int kRestSliceMs = 100;

// Event fields as web_host_next_event fills them.
enum EventKind : int { kNone = 0, kKey = 1, kMove = 2, kDown = 3, kUp = 4, kLeave = 5 };
enum Field : int { kKind, kX, kY, kButton, kMods, kCaps, kNum, kRepeat, kFieldCount };

struct WebState {
  EventQueue pending;
  KeyRepeat keyRepeat;
  double start = 0;
  double lastPresent = -kFrameMs;
  double lastYield = 0;
  double lastPoll = 0;
  double lastActivity = 0;  // the last picture shown, event queued or tone changed
  bool dirty = true;
  bool pointerVisible = false;
  bool pointerInside = false;
  int pointerX = 0;
  int pointerY = 0;
  bool logging = false;
  uint32_t toneHz = 0;
  double toneStart = 0;
};

WebState webState;

double Now() {
  return web_host_now_ms() - webState.start;
}

void Render() {
  web_host_present(Framebuffer());
  webState.dirty = false;
  webState.lastPresent = Now();
  webState.lastActivity = webState.lastPresent;
}

bool AtRest(double now) {
  return !webState.dirty && webState.toneHz == 0 && webState.pending.Empty() &&
         now - webState.lastActivity >= kRestAfterMs;
}

void PresentIfDue(bool beforeLongWait) {
  if (!webState.dirty) return;
  if (!beforeLongWait && Now() - webState.lastPresent < kFrameMs) return;
  Render();
}

void Queue(const Event& event) {
  webState.lastActivity = Now();
  webState.pending.Push(event);
}

void ShowPointer() {
  web_host_pointer(webState.pointerVisible && webState.pointerInside ? 1 : 0);
}

void TranslateMouse(int kind, const int* fields) {
  Event event;
  event.x = static_cast<int16_t>(std::clamp(fields[kX], 0, kScreenWidth - 1));
  event.y = static_cast<int16_t>(std::clamp(fields[kY], 0, kScreenHeight - 1));
  webState.pointerX = event.x;
  webState.pointerY = event.y;
  webState.pointerInside = kind != kLeave;
  ShowPointer();
  if (kind == kLeave) return;
  if (kind == kMove) {
    event.type = EventType::MouseMove;
  } else {
    event.type = kind == kDown ? EventType::MouseDown : EventType::MouseUp;
    switch (fields[kButton]) {
      case 0:
        event.button = MouseButton::Left;
        break;
      case 1:
        event.button = MouseButton::Middle;
        break;
      case 2:
        event.button = MouseButton::Right;
        break;
      default:
        return;
    }
  }
  Queue(event);
}

// Takes everything the page has queued since the last look.
void PumpEvents() {
  int fields[kFieldCount];
  char code[32];
  for (;;) {
    int kind = web_host_next_event(fields, code, sizeof code);
    if (kind == kNone) return;
    if (kind != kKey) {
      TranslateMouse(kind, fields);
      continue;
    }
    web::DomKeyState state;
    state.mods = static_cast<uint8_t>(fields[kMods]);
    state.capsLock = fields[kCaps] != 0;
    state.numLock = fields[kNum] != 0;
    char typed[32];
    web_host_event_key(typed, sizeof typed);
    PcKey key;
    if (!web::PcKeyFromDomKey(typed, code, state, key)) continue;
    if (!webState.keyRepeat.Take(key.scan, fields[kRepeat] != 0, Now())) continue;
    Event event;
    event.type = EventType::Key;
    event.ch = key.ch;
    event.scan = key.scan;
    event.mods = key.mods;
    Queue(event);
  }
}

bool TakePending(Event& event) {
  return webState.pending.Pop(event);
}

// A timer wait long enough to reach the end of step: the clock has fractions of a millisecond,
// and a wait rounded down would spin through the last one.
int WholeMs(double step) {
  return static_cast<int>(std::ceil(std::max(0.0, step)));
}

// Gives the browser its turn for up to ms; an event from the page ends it early.
void Yield(int ms) {
  web_host_wait(ms);
  webState.lastYield = Now();
  PumpEvents();
}

void WaitUntil(double deadline) {
  for (;;) {
    double now = Now();
    if (now >= deadline || !webState.pending.Empty()) return;
    double left = deadline - now;
    PresentIfDue(left >= kFrameMs);
    double step = left;
    if (webState.dirty) step = std::min(step, std::max(1.0, webState.lastPresent + kFrameMs - now));
    Yield(WholeMs(step));
    PresentIfDue(false);
  }
}

void SetPointerVisible(bool visible) {
  if (visible == webState.pointerVisible) return;
  webState.pointerVisible = visible;
  ShowPointer();
}

void PointerPosition(int& x, int& y) {
  PumpEvents();
  x = webState.pointerX;
  y = webState.pointerY;
}

void SetWindowTitle(std::string_view title) {
  web_host_title(std::string(title).c_str());
}

void SetWindowIcon(int width, int height, const uint32_t* argb) {
  if (width > 0 && height > 0 && argb != nullptr) web_host_icon(width, height, argb);
}

bool PollEvent(Event& event) {
  PumpEvents();
  PresentIfDue(false);
  if (TakePending(event)) {
    webState.lastPoll = Now();
    return true;
  }
  double now = Now();
  if (now - webState.lastPoll < kSpinGapMs) {
    Yield(AtRest(now) ? kRestSliceMs : kSpinSleepMs);
  } else if (now - webState.lastYield >= kFrameMs) {
    Yield(0);
  }
  webState.lastPoll = Now();
  return TakePending(event);
}

bool WaitEvent(Event& event, uint64_t deadlineMs) {
  PumpEvents();
  auto deadline = static_cast<double>(deadlineMs);
  const double now = Now();
  if (deadline > now && deadline - now <= kShortWaitMs && AtRest(now))
    deadline = now + kRestSliceMs;
  WaitUntil(deadline);
  PresentIfDue(false);
  return TakePending(event);
}

uint64_t NowMs() {
  return static_cast<uint64_t>(Now());
}

void SleepMs(uint32_t ms) {
  const double deadline = Now() + ms;
  PumpEvents();
  PresentIfDue(ms >= kFrameMs);
  for (;;) {
    double now = Now();
    if (now >= deadline) return;
    double left = deadline - now;
    double step = left;
    if (webState.dirty) step = std::min(step, std::max(1.0, webState.lastPresent + kFrameMs - now));
    // Events stay queued for the program; they do not end a sleep.
    web_host_wait(WholeMs(step));
    webState.lastYield = Now();
    PumpEvents();
    PresentIfDue(false);
  }
}

uint32_t TimeOfDayMs() {
  return static_cast<uint32_t>(web_host_time_of_day_ms());
}

void SetTone(uint32_t hz) {
  if (hz == webState.toneHz) return;
  if (webState.logging && webState.toneHz != 0) {
    double now = Now();
    std::string line = std::to_string(static_cast<uint64_t>(webState.toneStart)) + " " +
                       std::to_string(static_cast<uint64_t>(now - webState.toneStart)) + " " +
                       std::to_string(webState.toneHz);
    web_host_log("sound.log", line.c_str());
  }
  webState.toneHz = hz;
  webState.toneStart = Now();
  webState.lastActivity = webState.toneStart;
  web_host_tone(static_cast<int>(hz));
}

void LogText(int x, int y, int colour, std::string_view font, std::string_view text) {
  if (!webState.logging) return;
  std::string line = std::to_string(NowMs()) + " " + std::to_string(x) + " " + std::to_string(y) +
                     " " + std::to_string(colour) + " " + std::string(font) + " " +
                     std::string(text);
  web_host_log("text.log", line.c_str());
}

void LogLine(std::string_view logName, std::string_view line) {
  if (!webState.logging) return;
  std::string text = std::to_string(NowMs()) + " " + std::string(line);
  web_host_log(std::string(logName).c_str(), text.c_str());
}

void SetUpPage(const std::string& title) {
  static uint8_t pointer[kPointerSize * kPointerSize * 4];
  for (int y = 0; y < kPointerSize; ++y) {
    for (int x = 0; x < kPointerSize; ++x) {
      char c = kPointerRows[y][x];
      uint8_t* p = pointer + (y * kPointerSize + x) * 4;
      p[0] = p[1] = p[2] = c == 'o' ? 0xFF : 0x00;
      p[3] = c == '.' ? 0x00 : 0xFF;
    }
  }
  web_host_init(title.c_str(), pointer, kPointerSize);
}

// The page (its canvas, listeners and pointer) is set up once; a machine started after a reset
// finds it there.
bool pageReady = false;

void Init(const Options& options) {
  webState = WebState{};
  if (pageReady) {
    web_host_title(options.title.c_str());
  } else {
    pageReady = true;
    SetUpPage(options.title);
  }
  webState.start = web_host_now_ms();
  webState.logging = web_host_logging() != 0;
  Render();
}

void Reset() {
  // The page and its listeners stay for the next machine; this one's sound stops.
  SetTone(0);
  web_host_pointer(0);
  webState = WebState{};
}

void Exit(int code) {
  SetTone(0);
  if (webState.dirty) Render();
  web_host_exit(code);
}

}  // namespace

const Backend kBackend{
    .name = "web",
    .serves = [](const Options& options) { return !options.headless; },
    .init = Init,
    .reset = Reset,
    .exit = Exit,
    .invalidate = [] { webState.dirty = true; },
    .present = Render,
    .setPointerVisible = SetPointerVisible,
    .mousePresent = [] { return true; },
    .pointerPosition = PointerPosition,
    .setWindowTitle = SetWindowTitle,
    .setWindowIcon = SetWindowIcon,
    .pollEvent = PollEvent,
    .waitEvent = WaitEvent,
    .nowMs = NowMs,
    .sleepMs = SleepMs,
    .timeOfDayMs = TimeOfDayMs,
    .setTone = SetTone,
    .logText = LogText,
    .logLine = LogLine,
};

}  // namespace host::web
