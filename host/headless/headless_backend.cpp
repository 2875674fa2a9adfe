// The headless machine: virtual time, scripted input, snaps and logs under HEADLESS_OUT.
#include <pthread.h>
#include <signal.h>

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
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "host/backend.h"
#include "host/headless/png_writer.h"
#include "host/headless/script.h"
#include "host/host.h"

namespace host::headless {
namespace {

// Virtual time the program may run on after the script's end; a script ending at 2000 ms gives a
// limit of 62,000 ms.
constexpr uint64_t kIdleLimitMs = 60'000;
constexpr int kRealTimeLimitS = 60;
constexpr uint32_t kDayMs = 86'400'000;

// Exit codes of the harness itself; every other code is the program's own.
constexpr int kExitStuck = 124;
constexpr int kExitBadScript = 125;

// The tone now sounding and the virtual moment it began; hz 0 is silence.
struct Tone {
  uint32_t hz = 0;
  uint64_t startMs = 0;
};

// The whole state of the one machine. The guard thread touches only nowMs, guardDeadline and,
// under toneMutex, the tone and soundLog.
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
  // The real-time guard's deadline, steady_clock ticks; the largest value lifts it.
  std::atomic<std::chrono::steady_clock::rep> guardDeadline{
      std::numeric_limits<std::chrono::steady_clock::rep>::max()};
};

HeadlessState headlessState;

[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(kExitBadScript);
}

// Mode w empties a log left by an earlier run. A failure ends the process, so callers never get
// null.
std::FILE* OpenLog(const std::string& name) {
  std::filesystem::path path = headlessState.outDir / name;
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    Refuse("headless: cannot create " + path.string() + ": " + std::strerror(errno));
  }
  // Line-buffered, so a run that crashes still leaves every line it wrote.
  std::setvbuf(file, nullptr, _IOLBF, 0);
  return file;
}

// Callers hold toneMutex.
void CloseTone() {
  // Writes start, length and pitch: 440 Hz from 100 to 350 ms gives "100 250 440". Silence writes
  // nothing, and hz set to 0 makes a second call do nothing.
  if (headlessState.tone.hz != 0 && headlessState.soundLog != nullptr) {
    std::fprintf(headlessState.soundLog, "%" PRIu64 " %" PRIu64 " %u\n", headlessState.tone.startMs,
                 headlessState.nowMs.load() - headlessState.tone.startMs, headlessState.tone.hz);
  }
  headlessState.tone.hz = 0;
}

// Closes the sounding tone and flushes every log; safe to call more than once.
void Finish() {
  // The exchange lets one call through per machine; Init clears the flag again.
  if (headlessState.finished.exchange(true)) return;
  {
    std::lock_guard<std::mutex> lock(headlessState.toneMutex);
    CloseTone();
  }
  std::fflush(nullptr);
}

// A picture that cannot be written is reported on stderr and the run goes on.
void TakeSnap(const std::string& name) {
  std::string path = (headlessState.outDir / name).string();
  std::string error;
  if (!WritePng(path, kScreenWidth, kScreenHeight, Framebuffer(), error)) {
    std::fprintf(stderr, "headless: cannot write %s: %s\n", path.c_str(), error.c_str());
  }
}

// Moves the script forward to the virtual moment t: events become due, snaps are taken.
void ReleaseUpTo(uint64_t t) {
  std::vector<ScriptItem>& items = headlessState.script.items;
  // Items must stand in time order, as the loop stops at the first later one. nextItem moves on
  // before the item is used, so each is released once.
  while (headlessState.nextItem < items.size() && items[headlessState.nextItem].timeMs <= t) {
    ScriptItem& item = items[headlessState.nextItem++];
    if (item.kind == ScriptItemKind::Snap) {
      TakeSnap(item.snapName);
      continue;
    }
    bool isMouse = item.event.type == EventType::MouseMove ||
                   item.event.type == EventType::MouseDown || item.event.type == EventType::MouseUp;
    if (isMouse) {
      if (!headlessState.mousePresent) continue;
      // The pointer moves when the event falls due, not when it is read, so PointerPosition can be
      // ahead of the events still pending.
      headlessState.pointerX = item.event.x;
      headlessState.pointerY = item.event.y;
    }
    // Scripted keys are not held to the keyboard's buffer of 15 (EventQueue): what a script types
    // at one moment arrives whole, as for a path typed into a dialog; a program's own BIOS buffer
    // still drops what it has no room for.
    headlessState.pending.push_back(std::move(item.event));
  }
}

bool ScriptUsedUp() {
  return headlessState.nextItem >= headlessState.script.items.size();
}

// The way virtual time moves forward: SleepMs, PollEvent and WaitEvent all come here, so the limit
// holds for each of them.
void AdvanceTo(uint64_t t) {
  if (t < headlessState.nowMs) t = headlessState.nowMs;
  uint64_t limit = headlessState.script.endMs + kIdleLimitMs;
  if (t > limit) {
    ReleaseUpTo(limit);
    // The script is played up to the limit first; only when nothing is left of it does the run
    // end, with 124. The clock is set before Finish so that a sounding tone is logged up to the
    // limit.
    if (ScriptUsedUp()) {
      headlessState.nowMs = limit;
      std::fprintf(stderr,
                   "headless: script ended, program still waiting (60 s of virtual time)\n");
      Finish();
      std::exit(kExitStuck);
    }
  }
  // The program draws nothing during the jump, so a snap due at 500 in a sleep from 400 to 1000
  // shows the picture as it stood at 400.
  ReleaseUpTo(t);
  headlessState.nowMs = t;
}

bool TakePending(Event& event) {
  if (headlessState.pending.empty()) return false;
  event = std::move(headlessState.pending.front());
  headlessState.pending.pop_front();
  return true;
}

// One guard for the process; each machine's Init sets its deadline and Reset lifts it.
void StartRealTimeGuard() {
  using Clock = std::chrono::steady_clock;
  headlessState.guardDeadline =
      (Clock::now() + std::chrono::seconds(kRealTimeLimitS)).time_since_epoch().count();
  static bool started = false;
  if (started) return;
  started = true;
  // The guard takes no signals: a TERM sent to the process must reach the program's own thread,
  // which may be holding it while it puts a file in place.
  sigset_t all;
  sigset_t before;
  // A new thread inherits the signal mask, so everything is blocked while it is created and the
  // old mask is put back afterwards.
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread guard([] {
    for (;;) {
      const Clock::time_point deadline{Clock::duration{headlessState.guardDeadline.load()}};
      if (Clock::now() < deadline) {
        // Sleeps a second at most, so that a deadline set or lifted meanwhile is soon seen.
        std::this_thread::sleep_until(std::min(deadline, Clock::now() + std::chrono::seconds(1)));
        continue;
      }
      std::fprintf(stderr, "headless: run stopped after %d s of real time\n", kRealTimeLimitS);
      {
        std::lock_guard<std::mutex> lock(headlessState.toneMutex);
        CloseTone();
      }
      // The _exit below runs no exit handlers and flushes no streams, so the logs are flushed by
      // hand.
      std::fflush(nullptr);
      _exit(kExitStuck);
    }
  });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  guard.detach();
}

bool ReadWholeFile(const char* path, std::string& text) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  bool ok = std::ferror(file) == 0;
  // fclose may change errno, which the caller prints.
  int readErrno = errno;
  std::fclose(file);
  errno = readErrno;
  return ok;
}

// Expects a new or Reset machine: the clock, nextItem and pending are not cleared here. The order
// counts too, as the logs need the output directory and are opened after it is made.
void Init(const Options& options) {
  std::string text = options.scriptText;
  const std::string scriptName = options.scriptPath.empty() ? "script" : options.scriptPath;
  if (!options.scriptPath.empty()) {
    text.clear();
    if (!ReadWholeFile(options.scriptPath.c_str(), text)) {
      Refuse(scriptName + ": cannot read the script: " + std::strerror(errno));
    }
  }
  headlessState.script = ParseScript(text, options.extraVerbs);
  if (!headlessState.script.ok) {
    Refuse(scriptName + ":" + std::to_string(headlessState.script.errorLine) + ": " +
           headlessState.script.error);
  }
  headlessState.startOfDayMs = options.startTimeOfDayMs % kDayMs;
  headlessState.mousePresent = options.mousePresent;
  headlessState.outDir = options.outputDirectory.empty()
                             ? std::filesystem::current_path()
                             : std::filesystem::path(options.outputDirectory);
  std::error_code error;
  std::filesystem::create_directories(headlessState.outDir, error);
  if (error) {
    Refuse("headless: cannot create HEADLESS_OUT " + headlessState.outDir.string() + ": " +
           error.message());
  }
  headlessState.finished = false;
  headlessState.textLog = OpenLog("text.log");
  headlessState.soundLog = OpenLog("sound.log");
  for (const std::string& name : options.logFiles) {
    // A name listed twice is opened once; a second open would empty the file and lose the first
    // handle.
    if (headlessState.lineLogs.find(name) == headlessState.lineLogs.end())
      headlessState.lineLogs[name] = OpenLog(name);
  }
  static bool finishAtExit = false;
  if (!finishAtExit) {
    std::atexit(Finish);
    finishAtExit = true;
  }
  StartRealTimeGuard();
}

void Reset() {
  // Comes first, while the log and the clock are still there to close the tone with.
  Finish();
  headlessState.guardDeadline = std::numeric_limits<std::chrono::steady_clock::rep>::max();
  // Held while the files are closed, so the guard cannot write to soundLog meanwhile.
  std::lock_guard<std::mutex> lock(headlessState.toneMutex);
  for (std::FILE* file : {headlessState.textLog, headlessState.soundLog}) {
    if (file != nullptr) std::fclose(file);
  }
  for (auto& [name, file] : headlessState.lineLogs) std::fclose(file);
  headlessState.textLog = nullptr;
  headlessState.soundLog = nullptr;
  headlessState.lineLogs.clear();
  headlessState.script = ScriptParse{};
  headlessState.nextItem = 0;
  headlessState.pending.clear();
  headlessState.nowMs = 0;
  headlessState.startOfDayMs = 0;
  headlessState.mousePresent = true;
  headlessState.pointerX = 0;
  headlessState.pointerY = 0;
  headlessState.outDir.clear();
  headlessState.tone = Tone{};
}

bool MousePresent() {
  return headlessState.mousePresent;
}

void PointerPosition(int& x, int& y) {
  x = headlessState.pointerX;
  y = headlessState.pointerY;
}

// An empty poll moves the clock, as a program that polls in a loop would otherwise never let time
// pass. With the clock at 100 and the next event at 700, this call returns false at 700 and the
// next one returns the event.
bool PollEvent(Event& event) {
  ReleaseUpTo(headlessState.nowMs);
  if (TakePending(event)) return true;
  if (ScriptUsedUp()) {
    // Each empty poll costs a millisecond, so a program that only polls still runs out of time.
    AdvanceTo(headlessState.nowMs + 1);
  } else {
    AdvanceTo(headlessState.script.items[headlessState.nextItem].timeMs);
  }
  return false;
}

// Hops from one script item to the next until an event turns up or the deadline is reached. Input
// due exactly at the deadline still counts, since due events are released before the deadline is
// checked; a deadline already past leaves the clock alone.
bool WaitEvent(Event& event, uint64_t deadlineMs) {
  for (;;) {
    ReleaseUpTo(headlessState.nowMs);
    if (TakePending(event)) return true;
    if (headlessState.nowMs >= deadlineMs) return false;
    uint64_t next = deadlineMs;
    if (!ScriptUsedUp())
      next = std::min(next, headlessState.script.items[headlessState.nextItem].timeMs);
    AdvanceTo(next);
  }
}

uint64_t NowMs() {
  return headlessState.nowMs;
}

// No real time is slept; input and snaps due in the span are released on the way.
void SleepMs(uint32_t ms) {
  AdvanceTo(headlessState.nowMs + ms);
}

uint32_t TimeOfDayMs() {
  // Wraps at midnight: a start of 86,399,000 ms and 2,000 ms of run give 1,000.
  return static_cast<uint32_t>((headlessState.startOfDayMs + headlessState.nowMs) % kDayMs);
}

void SetTone(uint32_t hz) {
  std::lock_guard<std::mutex> lock(headlessState.toneMutex);
  // The same pitch again goes on as one tone, so it gives one line in the log, not two.
  if (hz == headlessState.tone.hz) return;
  CloseTone();
  headlessState.tone.hz = hz;
  headlessState.tone.startMs = headlessState.nowMs;
}

void LogText(int x, int y, int colour, std::string_view font, std::string_view text) {
  if (headlessState.textLog == nullptr) return;
  std::fprintf(headlessState.textLog, "%" PRIu64 " %d %d %d %.*s %.*s\n",
               headlessState.nowMs.load(), x, y, colour, static_cast<int>(font.size()), font.data(),
               static_cast<int>(text.size()), text.data());
}

void LogLine(std::string_view logName, std::string_view line) {
  if (headlessState.outDir.empty()) return;
  auto found = headlessState.lineLogs.find(logName);
  if (found == headlessState.lineLogs.end()) {
    found =
        headlessState.lineLogs.emplace(std::string(logName), OpenLog(std::string(logName))).first;
  }
  std::fprintf(found->second, "%" PRIu64 " %.*s\n", headlessState.nowMs.load(),
               static_cast<int>(line.size()), line.data());
}

std::string OutputDirectory() {
  return headlessState.outDir.string();
}

}  // namespace

// The entries left out, such as present and setWindowTitle, stay null: there is no window. The
// exit code is ignored here, as Finish does the same work for every code.
const Backend kBackend{
    .name = "headless",
    .serves = [](const Options& options) { return options.headless; },
    .headless = true,
    .init = Init,
    .reset = Reset,
    .exit = [](int) { Finish(); },
    .mousePresent = MousePresent,
    .pointerPosition = PointerPosition,
    .pollEvent = PollEvent,
    .waitEvent = WaitEvent,
    .nowMs = NowMs,
    .sleepMs = SleepMs,
    .timeOfDayMs = TimeOfDayMs,
    .setTone = SetTone,
    .logText = LogText,
    .logLine = LogLine,
    .outputDirectory = OutputDirectory,
};

}  // namespace host::headless
