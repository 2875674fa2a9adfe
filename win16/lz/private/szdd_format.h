// The SZDD compressed-file format: a 14-byte header ("SZDD" 88 F0 27 33, method 'A', the missing
// last letter of the name or 0, the expanded length as 32 bits little-endian), then LZSS over a
// 4096-byte window filled with blanks, writing from 4096-16. Each flag byte, low bit first, tells
// a literal (1) from a match (0) of two bytes: a 12-bit window position and a length of 3 to 18.
#pragma once

// Program code (setup, Program Manager, Notepad) sees win16's public headers alone.
#ifdef ZORVADEK_PROGRAM_CODE
#error "program code includes an internal header of win16: use win16/include/ instead"
#endif

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

constexpr uint8_t kSzddMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr size_t kSzddHeaderSize = 14;
constexpr uint8_t kSzddMethod = 'A';
constexpr unsigned kSzddWindowSize = 4096;
constexpr unsigned kSzddStartPosition = kSzddWindowSize - 16;
constexpr unsigned kSzddMinMatch = 3;
constexpr unsigned kSzddMaxMatch = 18;

struct SzddHeader {
  uint8_t method = 0;
  uint8_t missingLetter = 0;
  uint32_t expandedLength = 0;
};

enum class SzddHeaderStatus { Compressed, Plain, Damaged, UnknownMethod };

// Looks at the first bytes of a file: Plain when the magic is not there.
SzddHeaderStatus ParseSzddHeader(std::span<const uint8_t> start, SzddHeader& header);

// The decoder's state between reads; the caller feeds input as it has it.
struct SzddDecoder {
  uint8_t window[kSzddWindowSize];
  unsigned position = kSzddStartPosition;
  uint32_t remaining = 0;  // expanded bytes still to come
  unsigned flags = 0;      // the current flag byte, shifted; bit 8 marks when it is used up
  unsigned matchPosition = 0;
  unsigned matchLeft = 0;
  bool damaged = false;
};

void StartSzddDecoder(SzddDecoder& decoder, uint32_t expandedLength);

// Expands into out[0..outSize) from in[inUsed..inSize), advancing inUsed. Returns the bytes
// produced. It stops when the output is full, the input is used up (call again with more) or the
// expanded length is reached. inputEnded says no more input will ever come: running short of the
// length then sets damaged.
size_t RunSzddDecoder(SzddDecoder& decoder, const uint8_t* in, size_t inSize, size_t& inUsed,
                      bool inputEnded, uint8_t* out, size_t outSize);

// A whole file image expanded; false when it is damaged or of an unknown method. A plain image is
// copied unchanged.
bool ExpandSzddImage(std::span<const uint8_t> image, std::vector<uint8_t>& out);
