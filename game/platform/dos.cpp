#include "game/platform/dos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/platform/console.h"
#include "game/platform/graphics.h"
#include "game/platform/private/graphics_mode.h"
#include "game/platform/private/mouse_driver.h"
#include "game/platform/private/reset.h"
#include "host/host.h"

namespace {

struct PcState {
  uint16_t cursorShape = 0x0607;  // the BIOS default: scan lines 6 to 7
  uint8_t borderColour = 0;
};
PcState pc;

// Routines handed out as far addresses live in one code segment, 16 bytes apart.
constexpr uint16_t kCodeSegment = 0x1000;
constexpr uint16_t kFirstOffset = 0x0010;
constexpr uint16_t kOffsetStep = 0x0010;

std::vector<FarProc>& FarProcs() {
  static std::vector<FarProc> procs;
  return procs;
}

const char* RunTimeErrorName(uint16_t code) {
  switch (code) {
    case 2:
      return "file not found";
    case 3:
      return "path not found";
    case 4:
      return "too many open files";
    case 5:
      return "file access denied";
    case 6:
      return "invalid file handle";
    case 17:
      return "not the same device";
    case 80:
      return "file exists";
    case 100:
      return "disk read error";
    case 101:
      return "disk write error";
    default:
      return "I/O error";
  }
}

}  // namespace

void ResetPcState() {
  pc = PcState{};
  FarProcs().clear();
}

uint32_t FarAddress(FarProc proc) {
  if (proc == nullptr) return 0;
  std::vector<FarProc>& procs = FarProcs();
  size_t index = 0;
  while (index < procs.size() && procs[index] != proc) ++index;
  if (index == procs.size()) procs.push_back(proc);
  const auto offset = static_cast<uint16_t>(kFirstOffset + index * kOffsetStep);
  return (static_cast<uint32_t>(kCodeSegment) << 16) | offset;
}

FarProc FarProcAt(uint32_t address) {
  const auto segment = static_cast<uint16_t>(address >> 16);
  const auto offset = static_cast<uint16_t>(address & 0xFFFF);
  if (segment != kCodeSegment || offset < kFirstOffset || (offset - kFirstOffset) % kOffsetStep) {
    return nullptr;
  }
  const size_t index = (offset - kFirstOffset) / kOffsetStep;
  const std::vector<FarProc>& procs = FarProcs();
  return index < procs.size() ? procs[index] : nullptr;
}

void Intr(uint8_t interruptNumber, Registers& regs) {
  switch (interruptNumber) {
    case 0x33:
      MouseDriverInterrupt(regs);
      break;
    case 0x10:
      if ((regs.ax >> 8) == 0x01) pc.cursorShape = regs.cx;
      break;
    default:
      break;
  }
}

void PortWrite(uint16_t port, uint8_t value) {
  if (port == 0x3D9) pc.borderColour = value;
}

uint16_t TextCursorShape() {
  return pc.cursorShape;
}
uint8_t BorderColour() {
  return pc.borderColour;
}

[[noreturn]] void Halt(uint8_t exitCode) {
  host::Exit(exitCode);
}

void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths) {
  const uint32_t ms = host::TimeOfDayMs() % (24u * 60 * 60 * 1000);
  hour = static_cast<uint16_t>(ms / 3'600'000);
  minute = static_cast<uint16_t>(ms / 60'000 % 60);
  second = static_cast<uint16_t>(ms / 1000 % 60);
  hundredths = static_cast<uint16_t>(ms % 1000 / 10);
}

void ProgramFault(std::string_view text) {
  std::string line(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::abort();
}

std::string RunTimeErrorText(uint16_t code, std::string_view fileName) {
  std::string text =
      "zorvadek: run-time error " + std::to_string(code) + " (" + RunTimeErrorName(code) + ")";
  if (!fileName.empty()) text += " on " + std::string(fileName);
  return text;
}

namespace {

constexpr uint8_t kTextScreenColour = 7;
constexpr size_t kTextColumns = 80;
constexpr size_t kTextRows = 60;  // 480 pixels of 8-pixel rows
constexpr int kTextRowHeight = 8;
constexpr uint64_t kForeverMs = 24ull * 60 * 60 * 1000;
constexpr uint8_t kEnter = 13;

// The folder a name is looked for in, as an absolute path: the working folder, or the name's own
// folder below it. Empty when the working folder is gone.
std::string FolderOf(std::string_view fileName) {
  const size_t slash = fileName.rfind('/');
  std::string folder;
  if (fileName.empty() || fileName.front() != '/') {
    std::error_code error;
    folder = std::filesystem::current_path(error).string();
    if (error) return {};
  }
  if (slash == std::string_view::npos) return folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  folder += fileName.substr(0, slash == 0 ? 1 : slash);
  return folder;
}

// The 8x8 font holds printable ASCII only: any other character (a UTF-8 sequence as one) becomes
// '?', and replaced says so.
std::string ScreenCharacters(std::string_view text, bool& replaced) {
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i++]);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
      continue;
    }
    shown += '?';
    replaced = true;
    const int following = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    for (int k = 0;
         k < following && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
         ++k)
      ++i;
  }
  return shown;
}

// A path in rows of the text screen, broken after a '/' where one falls in the row.
void AddPathRows(std::vector<std::string>& rows, const std::string& path) {
  size_t start = 0;
  while (path.size() - start > kTextColumns) {
    size_t length = kTextColumns;
    const size_t slash = path.rfind('/', start + kTextColumns - 1);
    if (slash != std::string::npos && slash > start) length = slash + 1 - start;
    rows.push_back(path.substr(start, length));
    start += length;
  }
  rows.push_back(path.substr(start));
}

// What the text screen shows: the error's line, where the file was looked for, and how to go on.
std::vector<std::string> TextScreenRows(const std::string& text, std::string_view fileName) {
  bool replaced = false;
  const std::string line = ScreenCharacters(text, replaced);
  std::vector<std::string> rows;
  for (size_t start = 0; start < line.size(); start += kTextColumns) {
    rows.push_back(line.substr(start, kTextColumns));
  }
  std::vector<std::string> folderRows;
  if (!fileName.empty()) {
    const std::string folder = FolderOf(fileName);
    if (folder.empty()) {
      folderRows.emplace_back("zorvadek could not tell the folder it works in.");
    } else {
      folderRows.emplace_back("zorvadek looked for the file in this folder:");
      AddPathRows(folderRows, ScreenCharacters(folder, replaced));
    }
    if (replaced) folderRows.emplace_back("(? stands for a character this screen cannot show.)");
  }
  // A path too long for the screen is cut short, so that the last row still says how to go on.
  const size_t room = kTextRows - std::min(kTextRows, rows.size() + 3);
  if (folderRows.size() > room) {
    folderRows.resize(room);
    if (!folderRows.empty()) {
      std::string& last = folderRows.back();
      last = last.substr(0, std::min(last.size(), kTextColumns - 3)) + "...";
    }
  }
  if (!folderRows.empty()) {
    rows.emplace_back();
    rows.insert(rows.end(), folderRows.begin(), folderRows.end());
  }
  rows.emplace_back();
  rows.emplace_back("Press Enter to end zorvadek.");
  return rows;
}

// The text screen after the picture is gone, as DOS showed the run-time error: light gray on
// black from the top-left corner, 80 columns of the 8x8 font a row. It stays until Enter or the
// window's close button, so that a player without a terminal reads it before the window goes; a
// key that was on its way when the error came does not end it unread.
void ShowOnTextScreen(const std::string& text, std::string_view fileName) {
  NoSound();
  CloseGraph();
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(kTextScreenColour);
  const std::vector<std::string> rows = TextScreenRows(text, fileName);
  for (size_t row = 0; row < rows.size() && row < kTextRows; ++row) {
    if (!rows[row].empty()) OutTextXY(0, static_cast<int16_t>(row * kTextRowHeight), rows[row]);
  }
  host::Event event;
  for (;;) {
    if (!host::WaitEvent(event, host::NowMs() + kForeverMs)) continue;
    const bool enter = event.type == host::EventType::Key && event.ch == kEnter;
    if (enter || event.type == host::EventType::Close) return;
  }
}

}  // namespace

[[noreturn]] void RunTimeError(uint16_t code, std::string_view fileName) {
  const std::string text = RunTimeErrorText(code, fileName);
  const std::string line = text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  if (GraphicsScreenOpen()) ShowOnTextScreen(text, fileName);
  host::Exit(code);
}
