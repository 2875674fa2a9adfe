// The machine both programs run on: one 640x480 picture, keyboard, mouse, a speaker tone and a
// millisecond clock. Three backends sit behind these functions, rows of one table (backend.h): an
// SDL2 window (sdl/), a page of a browser (web/, the Emscripten build's only one) and a headless
// twin with virtual time (headless/, chosen by Options::headless).
//
// The host knows nothing of cards, BGI or dialogs: it moves pixels, events, tones and time.
#pragma once

// Program code (the game above its platform layer, the installer and the programs on win16) is
// compiled with ZORVADEK_PROGRAM_CODE: it reaches the machine only through its stand-in.
#ifdef ZORVADEK_PROGRAM_CODE
#error "program code includes host/: use the platform stand-in's own interface instead"
#endif

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Modifier bits of a key event.
constexpr uint8_t kModShift = 1;
constexpr uint8_t kModCtrl = 2;
constexpr uint8_t kModAlt = 4;

enum class EventType : uint8_t {
  Key,        // ch, scan, mods
  MouseMove,  // x, y
  MouseDown,  // x, y, button
  MouseUp,    // x, y, button
  Close,      // the window's close button
  Command,    // a script verb registered by the program (Options::extraVerbs): verb, argument
};

enum class MouseButton : uint8_t { None = 0, Left = 1, Right = 2, Middle = 3 };

struct Event {
  EventType type = EventType::Key;
  // Key: the character as a PC keyboard BIOS gives it (0 for an extended key such as an arrow) and
  // the PC scan code (set 1, e.g. 0x48 for Up, 0x01 for Escape).
  uint8_t ch = 0;
  uint8_t scan = 0;
  uint8_t mods = 0;
  // Mouse: position in 640x480 coordinates.
  int16_t x = 0;
  int16_t y = 0;
  MouseButton button = MouseButton::None;
  // Command: the verb and the rest of the script line after one blank.
  std::string verb;
  std::string argument;
};

// How the picture fills a window larger than it.
enum class ScaleMode : uint8_t {
  Whole,  // the largest whole factor that fits, black bars around it
  Fill,   // scaled up by a whole factor first, then smoothly to fill the window, keeping 4:3
};

// How the window's picture reaches the screen.
enum class RenderPath : uint8_t {
  Software,  // converted and scaled by the host into the window's own pixels, changes only
  Gpu,       // through SDL's accelerated renderer (OpenGL; Mesa's in software without a GPU)
};

// Everything that sets up one machine. ReadEnvironment fills the machine's fields from the
// process environment once at start-up; a test fills them itself and needs no environment.
struct Options {
  std::string title = "zorvadek";
  // The program's name for the desktop (the window's class, which a taskbar groups and names
  // windows by); empty: the executable's name.
  std::string appName;
  // Script verbs beyond the host's own that the program understands (e.g. "press", "answer",
  // "disk"). They arrive as EventType::Command at their virtual moment. Any other unknown verb is a
  // script error.
  std::vector<std::string> extraVerbs;
  // Names of extra log files the program writes through LogLine (e.g. "ui.log"); created empty at
  // start in headless mode so that a test can rely on them existing.
  std::vector<std::string> logFiles;

  // The headless machine (HEADLESS_SCRIPT, HEADLESS_OUT, HEADLESS_TIME, HEADLESS_MOUSE).
  bool headless = false;
  // The script is read from scriptPath when it is set, else taken from scriptText; errors name
  // scriptPath (or "script").
  std::string scriptPath;
  std::string scriptText;
  std::string outputDirectory;  // empty: the current directory
  uint32_t startTimeOfDayMs = 0;
  bool mousePresent = true;

  // The window (ZORVADEK_SCALE=whole|fill).
  ScaleMode scaleMode = ScaleMode::Whole;
  // ZORVADEK_RENDER=software|gpu.
  RenderPath renderPath = RenderPath::Software;
  // How long a tone change waits before it sounds (ZORVADEK_SOUND_LEAD_MS): a change the program
  // makes up to this late still sounds at its moment, so every tone keeps its length.
  uint32_t soundLeadMs = 15;
  // SDL's invisible video drivers count as a display only when SDL_VIDEODRIVER names them.
  std::string videoDriverAsked;
};

// Fills the machine's fields of options from HEADLESS_SCRIPT, HEADLESS_OUT, HEADLESS_TIME,
// HEADLESS_MOUSE, ZORVADEK_SCALE, ZORVADEK_RENDER, ZORVADEK_SOUND_LEAD_MS and SDL_VIDEODRIVER. A
// value it cannot use ends the process with a line on stderr and exit code 125.
Options ReadEnvironment(Options options);

// Starts the machine options describe: headless when options.headless, else the window (SDL, or
// the page in a browser build). When no window can be opened, or the build has no backend for the
// machine, it prints one line saying so on stderr and ends the process with exit code 1. A headless
// script that cannot be read ends the process with exit code 125 (file, line, reason). A second
// Init without a Reset in between changes nothing.
void Init(const Options& options);
// Ends the running machine without ending the process: the tone stops, logs are closed, the window
// goes, the clock, queue and picture are forgotten. Init may then start a fresh machine.
void Reset();
bool IsHeadless();

// --- Picture -----------------------------------------------------------------------------------
// The 640x480 picture, 0x00RRGGBB per pixel, row by row. The program draws into it and then calls
// Invalidate; the host shows it whenever the program waits or polls and something changed (at most
// ~60 times a second, and always before a wait of 16 ms or more).
uint32_t* Framebuffer();
void Invalidate();
// Shows the picture now (normally not needed: waits and polls do it).
void Present();

// The pointer the mouse driver draws over the picture. It is an overlay: never part of
// Framebuffer(), never in a headless snap.
void SetPointerVisible(bool visible);
bool MousePresent();  // false under HEADLESS_MOUSE=0
// Last known pointer position in 640x480 coordinates.
void PointerPosition(int& x, int& y);

void SetWindowTitle(std::string_view title);
// The window's icon, width x height pixels, 0xAARRGGBB.
void SetWindowIcon(int width, int height, const uint32_t* argb);

// --- Input -------------------------------------------------------------------------------------
// Returns the next event that is due, without waiting. A poll that finds nothing yields (real
// window: sleeps ~1 ms; headless: jumps the virtual clock to the next scripted event).
bool PollEvent(Event& event);
// Waits until an event is due or the clock reaches deadline_ms (NowMs scale). True with an event.
bool WaitEvent(Event& event, uint64_t deadline_ms);

// --- Time --------------------------------------------------------------------------------------
uint64_t NowMs();           // milliseconds since Init
void SleepMs(uint32_t ms);  // events arriving meanwhile stay queued for PollEvent
// Time of day in milliseconds since midnight (headless: HEADLESS_TIME, default 00:00:00, plus the
// virtual clock).
uint32_t TimeOfDayMs();

// --- Sound -------------------------------------------------------------------------------------
// A square wave at hz; 0 is silence. Setting the frequency already sounding changes nothing.
void SetTone(uint32_t hz);

// --- Logs (headless only; the real window ignores them) ----------------------------------------
// text.log: "MS X Y COLOUR FONT TEXT".
void LogText(int x, int y, int colour, std::string_view font, std::string_view text);
// One line into the named log file under HEADLESS_OUT (e.g. "ui.log"), prefixed with the virtual
// ms.
void LogLine(std::string_view logName, std::string_view line);
// Where headless output goes (HEADLESS_OUT, default the current directory); empty for the window.
std::string OutputDirectory();

// Ends the process: stops sound, flushes the logs, closes the window, exits with code.
[[noreturn]] void Exit(int code);

}  // namespace host
