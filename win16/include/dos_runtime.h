// The C run-time library of a DOS compiler, as the installer calls it, over the drive mapping.
//
// The functions live in namespace dos because several share their names with the host's C library
// (mkdir, access, chdir, strtok, atol, toupper) but not its behaviour: paths are DOS paths, errors
// are DOS errno values in dos::errnoValue, long is 32 bits. The installer calls dos::mkdir(path).
// wsprintf is USER's and stays global, as in Windows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "win16/include/types.h"

namespace dos {

// errno values of the DOS run time.
constexpr int kEnoent = 2;
constexpr int kEmfile = 4;
constexpr int kEacces = 5;
constexpr int kEbadf = 6;
constexpr int kEinval = 19;

// Set by a failing call below; never by success.
extern int errnoValue;

// These three fail with kEnoent for an empty path, as DOS did, instead of taking it for the current
// directory; "C:" is drive C's current directory.
// mode 0: exists; 2: may be written (never a file without any write permission bit, which is
// read-only, for root as well); 4: may be read; 6: both. 0, or -1 with errnoValue.
int access(const char* path, int mode);
// Makes the last directory of path: -1 with kEnoent when its parent is missing or a name on the
// way is not one DOS takes, kEacces when it exists already or cannot be made.
int mkdir(const char* path);
// Changes the current directory of the path's drive (not the current drive); 0 when it exists.
int chdir(const char* path);

// A file's date and time as DOS keeps them: two-second steps, years from 1980.
struct ftime {
  unsigned ft_tsec : 5;  // seconds / 2
  unsigned ft_min : 6;
  unsigned ft_hour : 5;
  unsigned ft_day : 5;
  unsigned ft_month : 4;
  unsigned ft_year : 7;  // year - 1980
};
// Of a handle from OpenFile; 0, or -1 with errnoValue.
int getftime(int handle, ftime* stamp);
int setftime(int handle, ftime* stamp);
// date = (year-1980)<<9 | month<<5 | day; time = hour<<11 | minute<<5 | second/2. 0, or a DOS
// error code (6, invalid handle).
unsigned _dos_getftime(int handle, unsigned* date, unsigned* time);
unsigned _dos_setftime(int handle, unsigned date, unsigned time);

// fnsplit's limits (sizes with the NUL) and result flags.
constexpr int MAXPATH = 80;
constexpr int MAXDRIVE = 3;
constexpr int MAXDIR = 66;
constexpr int MAXFILE = 9;
constexpr int MAXEXT = 5;
constexpr int WILDCARDS = 0x01;
constexpr int EXTENSION = 0x02;
constexpr int FILENAME = 0x04;
constexpr int DIRECTORY = 0x08;
constexpr int DRIVE = 0x10;
// Splits path into drive ("A:"), directory (ending in a backslash), name and extension (with its
// dot), each cut to its limit; any output may be null. Returns flags for the pieces present.
int fnsplit(const char* path, char* drive, char* dir, char* name, char* ext);

// Skips leading and repeated separators; null text continues the last one.
char* strtok(char* text, const char* separators);
// Leading blanks and a sign, then digits; wraps at 32 bits as a DOS long does.
int32_t atol(const char* text);
// ASCII letters only; anything else comes back unchanged.
int toupper(int c);

// Renames a file within its drive, replacing an existing file of the new name as one step, unless
// that file is read-only. 0, or -1 with kEnoent (no such file or directory), kEacces (other
// drive, a directory, a read-only file, or not allowed).
int rename(const char* oldPath, const char* newPath);
// Removes a file. 0, or -1 with kEnoent or kEacces.
int unlink(const char* path);

// Creates a new file of a unique name (eight hex digits, or as many as keep the path within 127
// characters) in the directory that path names (path ends in a backslash) and appends the name to
// path, which must have room for 8 more characters.
// The file is made exclusively and never through a link, so no existing file is touched. Until it
// is renamed or removed through rename or unlink, TERM, HUP or INT removes it before the program
// ends. The DOS handle open for reading and writing, or -1 with errnoValue. attrib is not used.
int creattemp(char* path, int attrib);

}  // namespace dos

// --- wsprintf ----------------------------------------------------------------------------------
// One argument as wsprintf sees it. The arguments are checked at compile time: integers and text.
struct WsprintfArg {
  enum class Kind : uint8_t { Signed, Unsigned, Text } kind = Kind::Signed;
  int64_t number = 0;
  const char* text = nullptr;
};

inline WsprintfArg ToWsprintfArg(const char* text) {
  return {WsprintfArg::Kind::Text, 0, text};
}
inline WsprintfArg ToWsprintfArg(const std::string& text) {
  return {WsprintfArg::Kind::Text, 0, text.c_str()};
}
template <typename T>
requires std::is_integral_v<T> WsprintfArg ToWsprintfArg(T value) {
  if constexpr (std::is_signed_v<T>) {
    return {WsprintfArg::Kind::Signed, static_cast<int64_t>(value), nullptr};
  } else {
    return {WsprintfArg::Kind::Unsigned, static_cast<int64_t>(value), nullptr};
  }
}

constexpr int kWsprintfLimit = 1024;  // the output, NUL included, never exceeds this

// %s %c %d %i %u %x %X and %%, with '-', '0', '#', a width and a precision; 'l' takes 32 bits,
// without it a number is a 16-bit int as in Windows 3.1. Returns the characters stored.
int FormatWsprintf(char* buffer, const char* format, std::span<const WsprintfArg> args);

template <typename... Args>
int wsprintf(LPSTR buffer, LPCSTR format, const Args&... args) {
  const WsprintfArg list[] = {ToWsprintfArg(args)..., WsprintfArg{}};
  return FormatWsprintf(buffer, format, std::span<const WsprintfArg>(list, sizeof...(Args)));
}
