// What the game asks of DOS and the PC: software interrupts with a register record (the mouse
// driver on 33h, the BIOS video service on 10h), I/O ports, the clock, and files in the current
// directory with DOS error numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;
};

// A routine the mouse driver may far-call. Its address is handed over as ES:DX.
using FarProc = void (*)(const Registers& regs);
uint32_t FarAddress(FarProc proc);  // segment in the high word, offset in the low word

void Intr(uint8_t interruptNumber, Registers& regs);
void PortWrite(uint16_t port, uint8_t value);

// What the program last set, for tests: the BIOS text cursor shape (CX of interrupt 10h,
// function 01h), the colour-select register at port 3D9h, and the mouse driver's hide counter
// (0 while the pointer shows).
uint16_t TextCursorShape();
uint8_t BorderColour();
int16_t MousePointerCounter();

// Ends the program with the exit code (DOS's terminate with return code); nothing is restored.
[[noreturn]] void Halt(uint8_t exitCode);

void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths);

// --- Files ---------------------------------------------------------------------------------------
// Names are relative to the current directory. Every call returns 0 or a DOS error number
// (2 file not found, 3 path not found, 4 too many open files, 5 access denied, 6 invalid handle,
// 17 not the same device, 80 file exists, 100 disk read error, 101 disk write error).
struct DosFile {
  int fd = -1;
};
enum class DosAccess : uint8_t { Read, ReadWrite };
uint16_t DosOpen(std::string_view name, DosAccess access, DosFile& file);
uint16_t DosCreate(std::string_view name, DosFile& file);  // creates or truncates, read/write
// Opens an existing file for reading and writing only where it is the file's one name: not a link
// (nothing is written through one) and no file with other names (writing into it would change
// what they show as well). Error 5 otherwise. For writing in place.
uint16_t DosOpenSoleName(std::string_view name, DosFile& file);
uint16_t DosFileSize(DosFile& file, uint32_t& size);
// Reads exactly count bytes; fewer is error 100.
uint16_t DosRead(DosFile& file, void* buffer, uint16_t count);
// Writes exactly count bytes; fewer is error 101.
uint16_t DosWrite(DosFile& file, const void* buffer, uint16_t count);
uint16_t DosClose(DosFile& file);
// Writes count bytes at offset in one write, keeping what the file holds around them; fewer is
// error 101.
uint16_t DosWriteAt(DosFile& file, uint32_t offset, const void* buffer, uint16_t count);
// Cuts the file to size bytes (DOS: a write of no bytes at that position).
uint16_t DosTruncate(DosFile& file, uint32_t size);
// Replaces target by source in one step (rename over).
uint16_t DosReplace(std::string_view source, std::string_view target);
// Gives source the name target, as DOS's rename: only while no file of that name exists (error 80
// when one does).
uint16_t DosRename(std::string_view source, std::string_view target);
uint16_t DosErase(std::string_view name);
// DOS's "create temporary file": a new file of a unique name in the directory of beside, open for
// reading and writing; name receives it. Made exclusively and never through a link, so that
// another program's file, or a link planted under a name it might take, is never written.
uint16_t DosCreateTemp(std::string_view beside, std::string& name, DosFile& file);

// While one lives, TERM, HUP and INT wait until it ends (and are then handled as usual), so that
// the few steps of putting a file in place are never cut half-way. Nests.
class BreaksHeld {
 public:
  BreaksHeld();
  ~BreaksHeld();
  BreaksHeld(const BreaksHeld&) = delete;
  BreaksHeld& operator=(const BreaksHeld&) = delete;
};

// Ends the program with a run-time error: one line on stderr naming the file and the error, exit
// code = the error number. Over the graphics screen the same line is first shown on the text
// screen, with the absolute folder the file was looked for in and the key that goes on, until
// Enter or the window's close button.
[[noreturn]] void RunTimeError(uint16_t code, std::string_view fileName);
// Ends the program on a fault of its own making, such as a malformed built-in source: the line on
// stderr, then an abort.
[[noreturn]] void ProgramFault(std::string_view text);
// The line RunTimeError writes, e.g. "zorvadek: run-time error 100 (disk read error) on x.dat".
std::string RunTimeErrorText(uint16_t code, std::string_view fileName);
