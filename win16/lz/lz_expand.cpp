/*
 * Gives programs one way to read plain and compressed files. LZOpenFile returns a plain file's own
 * DOS handle, while a compressed file gets a number above the DOS range and a record in lzFiles
 * with its decoder and input buffer. LZRead and LZClose look the number up there and treat one
 * that is absent as a DOS handle. The record owns the underlying DOS handle, which LZClose or
 * ResetLzFiles closes. GetExpandedName needs no open LZ file: it opens the source itself, just for
 * the header.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "win16/include/drive_map.h"
#include "win16/include/kernel.h"
#include "win16/include/lzexpand.h"
#include "win16/lz/private/szdd_format.h"
#include "win16/private/file_table.h"
#include "win16/private/module_reset.h"

namespace {

// 0x400, one above the last DOS handle, so a number can never mean both kinds of file.
constexpr int kFirstLzHandle = kLastDosHandle + 1;
constexpr size_t kInputBufferSize = 65536;

// Bytes from inputUsed up to inputSize have been read from the file but not yet decoded. Once
// failed is set, each later LZRead of this file fails too.
struct LzFileRecord {
  HFILE dosHandle = HFILE_ERROR;
  SzddDecoder decoder;
  uint8_t input[kInputBufferSize];
  size_t inputSize = 0;
  size_t inputUsed = 0;
  bool inputEnded = false;
  bool failed = false;
};

std::map<int, std::unique_ptr<LzFileRecord>> lzFiles;

// Reads the first bytes of a file without moving its position for good.
bool ReadHeaderBytes(HFILE handle, uint8_t* header, size_t& got) {
  // A file shorter than 14 bytes is no error here; got tells ParseSzddHeader how much there is.
  got = _lread(handle, header, kSzddHeaderSize);
  if (got == static_cast<UINT>(HFILE_ERROR)) return false;
  return _llseek(handle, 0, 0) == 0;
}

// Moves the undecoded tail to the front before reading more, so a two-byte match split between
// reads is joined again. With one byte left over, it goes to input[0] and the read fills from
// input[1].
bool Refill(LzFileRecord& file) {
  if (file.inputUsed > 0) {
    std::memmove(file.input, file.input + file.inputUsed, file.inputSize - file.inputUsed);
    file.inputSize -= file.inputUsed;
    file.inputUsed = 0;
  }
  UINT got = _lread(file.dosHandle, file.input + file.inputSize,
                    static_cast<UINT>(sizeof file.input - file.inputSize));
  if (got == static_cast<UINT>(HFILE_ERROR)) return false;
  if (got == 0) file.inputEnded = true;
  file.inputSize += got;
  return true;
}

// Returns fewer than count bytes only when the expanded length is reached, and 0 once it has been.
// On an error out may already hold some bytes, but the count is lost.
int ReadExpanded(LzFileRecord& file, uint8_t* out, int count) {
  size_t produced = 0;
  while (produced < static_cast<size_t>(count)) {
    produced +=
        RunSzddDecoder(file.decoder, file.input, file.inputSize, file.inputUsed, file.inputEnded,
                       out + produced, static_cast<size_t>(count) - produced);
    if (file.decoder.damaged) return LZERROR_READ;
    if (file.decoder.remaining == 0) break;
    if (produced == static_cast<size_t>(count)) break;
    // The run had all the input there will ever be, room to spare and bytes still owed: the data
    // stops short. Ending here keeps every pass of this loop either consuming input or finishing.
    if (file.inputEnded) return LZERROR_READ;
    size_t before = file.inputSize - file.inputUsed;
    if (!Refill(file)) return LZERROR_READ;
    // Unless the file has ended, a refill must add bytes, or the loop would make no progress. At
    // the end of the file the decoder runs once more over what is left and judges whether it
    // suffices.
    if (!file.inputEnded && file.inputSize - file.inputUsed <= before) return LZERROR_READ;
  }
  return static_cast<int>(produced);
}

}  // namespace

HFILE LZOpenFile(LPSTR fileName, OFSTRUCT* info, WORD style) {
  // The low two bits of style are the access mode. Opening to write, create or test for existence
  // goes straight to OpenFile, with no look at the contents.
  if ((style & 0x3) != OF_READ || (style & (OF_CREATE | OF_EXIST))) {
    return OpenFile(fileName, info, style);
  }
  HFILE handle = OpenFile(fileName, info, style);
  if (handle == HFILE_ERROR) return LZERROR_BADINHANDLE;
  uint8_t start[kSzddHeaderSize];
  size_t got = 0;
  if (!ReadHeaderBytes(handle, start, got)) {
    _lclose(handle);
    return LZERROR_READ;
  }
  SzddHeader header;
  switch (ParseSzddHeader({start, got}, header)) {
    case SzddHeaderStatus::Plain:
      return handle;
    case SzddHeaderStatus::Damaged:
      _lclose(handle);
      return LZERROR_READ;
    case SzddHeaderStatus::UnknownMethod:
      _lclose(handle);
      return LZERROR_UNKNOWNALG;
    case SzddHeaderStatus::Compressed:
      break;
  }
  // ReadHeaderBytes went back to 0, which suits a plain file; the decoder must start after the 14
  // header bytes.
  if (_llseek(handle, static_cast<LONG>(kSzddHeaderSize), 0) !=
      static_cast<LONG>(kSzddHeaderSize)) {
    _lclose(handle);
    return LZERROR_READ;
  }
  // The lowest free number is taken, so one that was closed is soon used again.
  int lzHandle = kFirstLzHandle;
  while (lzFiles.count(lzHandle)) ++lzHandle;
  auto file = std::make_unique<LzFileRecord>();
  file->dosHandle = handle;
  StartSzddDecoder(file->decoder, header.expandedLength);
  lzFiles[lzHandle] = std::move(file);
  return lzHandle;
}

int LZRead(HFILE file, LPSTR buffer, int count) {
  if (count < 0 || (!buffer && count > 0)) return LZERROR_BADVALUE;
  auto it = lzFiles.find(file);
  if (it == lzFiles.end()) {
    // Tells a handle that is not open from a read that fails, as the two have different error
    // codes.
    if (HostFdOfHandle(file) < 0) return LZERROR_BADINHANDLE;
    UINT got = _lread(file, buffer, static_cast<UINT>(count));
    return got == static_cast<UINT>(HFILE_ERROR) ? LZERROR_READ : static_cast<int>(got);
  }
  LzFileRecord& lz = *it->second;
  if (lz.failed) return LZERROR_READ;
  int result = ReadExpanded(lz, reinterpret_cast<uint8_t*>(buffer), count);
  if (result < 0) lz.failed = true;
  return result;
}

void ResetLzFiles() {
  for (auto& [handle, file] : lzFiles) _lclose(file->dosHandle);
  lzFiles.clear();
}

void LZClose(HFILE file) {
  auto it = lzFiles.find(file);
  if (it == lzFiles.end()) {
    _lclose(file);
    return;
  }
  _lclose(it->second->dosHandle);
  lzFiles.erase(it);
}

int GetExpandedName(LPCSTR source, LPSTR destination) {
  if (!source || !destination) return LZERROR_BADVALUE;
  size_t length = std::strlen(source);
  // Copied first, so every return after this leaves at least the unchanged source name in
  // destination. It needs room for length + 1 bytes, and memmove allows both to be the same
  // buffer.
  std::memmove(destination, source, length + 1);
  OFSTRUCT info;
  HFILE handle = OpenFile(source, &info, OF_READ);
  if (handle == HFILE_ERROR) return LZERROR_BADINHANDLE;
  uint8_t start[kSzddHeaderSize];
  size_t got = 0;
  bool read = ReadHeaderBytes(handle, start, got);
  _lclose(handle);
  if (!read) return LZERROR_READ;
  SzddHeader header;
  if (ParseSzddHeader({start, got}, header) != SzddHeaderStatus::Compressed) return TRUE;
  // A compressed file whose name does not end in '_' keeps its name.
  if (header.missingLetter == 0 || length == 0 || destination[length - 1] != '_') return TRUE;
  // The restored letter follows the case of the name's last letter.
  bool lower = false;
  // Starts just before the '_' and stays within the last part of the path; with no letter there,
  // upper case is used.
  for (size_t i = length - 1; i-- > 0;) {
    char c = destination[i];
    if (c == '\\' || c == '/' || c == ':') break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      lower = c >= 'a';
      break;
    }
  }
  char letter = static_cast<char>(header.missingLetter);
  // A byte DOS would not take in a name (a line end, '*', ':', a blank, a dot...) makes no name at
  // all; followed by a letter, so that a dot or blank is not dropped as a trailing one.
  std::string checked;
  if (!DosNameOf(std::string(1, letter) + "A", checked)) return LZERROR_BADVALUE;
  // With 'E' missing, setup.ex_ becomes setup.exe and SETUP.EX_ becomes SETUP.EXE; a digit stays
  // as it is.
  if (lower && letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (!lower && letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  destination[length - 1] = letter;
  return TRUE;
}
