#include "host/headless/headless_backend.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "host/headless/png_writer.h"
#include "host/headless/script.h"

namespace host::headless {
namespace {

constexpr uint64_t kIdleLimitMs = 60'000;
constexpr int kRealTimeLimitS = 60;
constexpr uint32_t kDayMs = 86'400'000;

// Exit codes of the harness itself; every other code is the program's own.
constexpr int kExitStuck = 124;
constexpr int kExitBadScript = 125;

struct Tone {
  uint32_t hz = 0;
  uint64_t startMs = 0;
};

struct HeadlessState {
  ScriptParse script;
  size_t nextItem = 0;
  std::deque<Event> pending;
  // Atomic because the real-time guard reads it to close a sounding tone.
  std::atomic<uint64_t> nowMs{0};
  uint32_t startOfDayMs = 0;
  bool mousePresent = true;
  int pointerX = 0;
  int pointerY = 0;
  std::filesystem::path outDir;
  std::FILE* textLog = nullptr;
  std::FILE* soundLog = nullptr;
  std::map<std::string, std::FILE*, std::less<>> lineLogs;
  std::mutex toneMutex;  // the guard thread may close the tone too
  Tone tone;
  std::atomic<bool> finished{false};
};

HeadlessState gState;

[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(kExitBadScript);
}

std::FILE* OpenLog(const std::string& name) {
  std::filesystem::path path = gState.outDir / name;
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    Refuse("headless: cannot create " + path.string() + ": " + std::strerror(errno));
  }
  // Line-buffered, so a run that crashes still leaves every line it wrote.
  std::setvbuf(file, nullptr, _IOLBF, 0);
  return file;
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

// Callers hold toneMutex.
void CloseTone() {
  if (gState.tone.hz != 0 && gState.soundLog != nullptr) {
    std::fprintf(gState.soundLog, "%" PRIu64 " %" PRIu64 " %u\n", gState.tone.startMs,
                 gState.nowMs.load() - gState.tone.startMs, gState.tone.hz);
  }
  gState.tone.hz = 0;
}

void TakeSnap(const std::string& name) {
  std::string path = (gState.outDir / name).string();
  std::string error;
  if (!WritePng(path, kScreenWidth, kScreenHeight, Framebuffer(), error)) {
    std::fprintf(stderr, "headless: cannot write %s: %s\n", path.c_str(), error.c_str());
  }
}

// Moves the script forward to the virtual moment t: events become due, snaps are taken.
void ReleaseUpTo(uint64_t t) {
  std::vector<ScriptItem>& items = gState.script.items;
  while (gState.nextItem < items.size() && items[gState.nextItem].timeMs <= t) {
    ScriptItem& item = items[gState.nextItem++];
    if (item.kind == ScriptItemKind::Snap) {
      TakeSnap(item.snapName);
      continue;
    }
    bool isMouse = item.event.type == EventType::MouseMove ||
                   item.event.type == EventType::MouseDown || item.event.type == EventType::MouseUp;
    if (isMouse) {
      if (!gState.mousePresent) continue;
      gState.pointerX = item.event.x;
      gState.pointerY = item.event.y;
    }
    gState.pending.push_back(std::move(item.event));
  }
}

bool ScriptUsedUp() {
  return gState.nextItem >= gState.script.items.size();
}

void AdvanceTo(uint64_t t) {
  if (t < gState.nowMs) t = gState.nowMs;
  uint64_t limit = gState.script.endMs + kIdleLimitMs;
  if (t > limit) {
    ReleaseUpTo(limit);
    if (ScriptUsedUp()) {
      gState.nowMs = limit;
      std::fprintf(stderr,
                   "headless: script ended, program still waiting (60 s of virtual time)\n");
      Finish();
      std::exit(kExitStuck);
    }
  }
  ReleaseUpTo(t);
  gState.nowMs = t;
}

bool TakePending(Event& event) {
  if (gState.pending.empty()) return false;
  event = std::move(gState.pending.front());
  gState.pending.pop_front();
  return true;
}

void StartRealTimeGuard() {
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(kRealTimeLimitS));
    std::fprintf(stderr, "headless: run stopped after %d s of real time\n", kRealTimeLimitS);
    {
      std::lock_guard<std::mutex> lock(gState.toneMutex);
      CloseTone();
    }
    std::fflush(nullptr);
    _exit(kExitStuck);
  }).detach();
}

bool ReadWholeFile(const char* path, std::string& text) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  bool ok = std::ferror(file) == 0;
  int readErrno = errno;
  std::fclose(file);
  errno = readErrno;
  return ok;
}

}  // namespace

void Init(const Options& options, const char* scriptPath) {
  std::string text;
  if (!ReadWholeFile(scriptPath, text)) {
    Refuse(std::string(scriptPath) + ": cannot read the script: " + std::strerror(errno));
  }
  gState.script = ParseScript(text, options.extraVerbs);
  if (!gState.script.ok) {
    Refuse(std::string(scriptPath) + ":" + std::to_string(gState.script.errorLine) + ": " +
           gState.script.error);
  }

  if (const char* timeText = std::getenv("HEADLESS_TIME"); timeText != nullptr && *timeText) {
    if (!ParseTimeOfDay(timeText, gState.startOfDayMs)) {
      Refuse(std::string("headless: HEADLESS_TIME must be HH:MM:SS, not \"") + timeText + "\"");
    }
  }
  if (const char* mouse = std::getenv("HEADLESS_MOUSE"); mouse != nullptr) {
    gState.mousePresent = std::strcmp(mouse, "0") != 0;
  }

  const char* out = std::getenv("HEADLESS_OUT");
  gState.outDir =
      (out != nullptr && *out) ? std::filesystem::path(out) : std::filesystem::current_path();
  std::error_code error;
  std::filesystem::create_directories(gState.outDir, error);
  if (error) {
    Refuse("headless: cannot create HEADLESS_OUT " + gState.outDir.string() + ": " +
           error.message());
  }
  gState.textLog = OpenLog("text.log");
  gState.soundLog = OpenLog("sound.log");
  for (const std::string& name : options.logFiles) {
    if (gState.lineLogs.find(name) == gState.lineLogs.end()) gState.lineLogs[name] = OpenLog(name);
  }
  std::atexit(Finish);
  StartRealTimeGuard();
}

bool MousePresent() {
  return gState.mousePresent;
}

void PointerPosition(int& x, int& y) {
  x = gState.pointerX;
  y = gState.pointerY;
}

bool PollEvent(Event& event) {
  ReleaseUpTo(gState.nowMs);
  if (TakePending(event)) return true;
  if (ScriptUsedUp()) {
    // Each empty poll costs a millisecond, so a program that only polls still runs out of time.
    AdvanceTo(gState.nowMs + 1);
  } else {
    AdvanceTo(gState.script.items[gState.nextItem].timeMs);
  }
  return false;
}

bool WaitEvent(Event& event, uint64_t deadlineMs) {
  for (;;) {
    ReleaseUpTo(gState.nowMs);
    if (TakePending(event)) return true;
    if (gState.nowMs >= deadlineMs) return false;
    uint64_t next = deadlineMs;
    if (!ScriptUsedUp()) next = std::min(next, gState.script.items[gState.nextItem].timeMs);
    AdvanceTo(next);
  }
}

uint64_t NowMs() {
  return gState.nowMs;
}

void SleepMs(uint32_t ms) {
  AdvanceTo(gState.nowMs + ms);
}

uint32_t TimeOfDayMs() {
  return static_cast<uint32_t>((gState.startOfDayMs + gState.nowMs) % kDayMs);
}

void SetTone(uint32_t hz) {
  std::lock_guard<std::mutex> lock(gState.toneMutex);
  if (hz == gState.tone.hz) return;
  CloseTone();
  gState.tone.hz = hz;
  gState.tone.startMs = gState.nowMs;
}

void LogText(int x, int y, int colour, std::string_view font, std::string_view text) {
  if (gState.textLog == nullptr) return;
  std::fprintf(gState.textLog, "%" PRIu64 " %d %d %d %.*s %.*s\n", gState.nowMs.load(), x, y,
               colour, static_cast<int>(font.size()), font.data(), static_cast<int>(text.size()),
               text.data());
}

void LogLine(std::string_view logName, std::string_view line) {
  if (gState.outDir.empty()) return;
  auto found = gState.lineLogs.find(logName);
  if (found == gState.lineLogs.end()) {
    found = gState.lineLogs.emplace(std::string(logName), OpenLog(std::string(logName))).first;
  }
  std::fprintf(found->second, "%" PRIu64 " %.*s\n", gState.nowMs.load(),
               static_cast<int>(line.size()), line.data());
}

std::string OutputDirectory() {
  return gState.outDir.string();
}

void Finish() {
  if (gState.finished.exchange(true)) return;
  {
    std::lock_guard<std::mutex> lock(gState.toneMutex);
    CloseTone();
  }
  std::fflush(nullptr);
}

}  // namespace host::headless
