/*
 * Reads SZDD headers and expands the data behind them in steps of any size. After
 * StartSzddDecoder, RunSzddDecoder can be called again and again: the window, the unused flag bits
 * and an unfinished match stay in the decoder, so input and output may be split anywhere. Damage
 * is remembered there until the next start. ExpandSzddImage drives the same decoder over an image
 * held in memory.
 */
#include <algorithm>
#include <cstring>

#include "win16/lz/private/szdd_format.h"

SzddHeaderStatus ParseSzddHeader(std::span<const uint8_t> start, SzddHeader& header) {
  if (start.size() < sizeof kSzddMagic ||
      std::memcmp(start.data(), kSzddMagic, sizeof kSzddMagic) != 0) {
    return SzddHeaderStatus::Plain;
  }
  // The magic with fewer than 14 bytes in all is a cut-off header, whereas a file too short for
  // the magic is Plain.
  if (start.size() < kSzddHeaderSize) return SzddHeaderStatus::Damaged;
  header.method = start[8];
  header.missingLetter = start[9];
  // Low byte first: 00 10 00 00 is 4096.
  header.expandedLength = static_cast<uint32_t>(start[10]) | static_cast<uint32_t>(start[11]) << 8 |
                          static_cast<uint32_t>(start[12]) << 16 |
                          static_cast<uint32_t>(start[13]) << 24;
  if (header.method != kSzddMethod) return SzddHeaderStatus::UnknownMethod;
  return SzddHeaderStatus::Compressed;
}

void StartSzddDecoder(SzddDecoder& decoder, uint32_t expandedLength) {
  // A match may point at positions not yet written, and the compressor counts on blanks there.
  std::memset(decoder.window, ' ', sizeof decoder.window);
  decoder.position = kSzddStartPosition;
  decoder.remaining = expandedLength;
  decoder.flags = 0;
  decoder.matchPosition = 0;
  decoder.matchLeft = 0;
  decoder.damaged = false;
}

size_t RunSzddDecoder(SzddDecoder& d, const uint8_t* in, size_t inSize, size_t& inUsed,
                      bool inputEnded, uint8_t* out, size_t outSize) {
  constexpr unsigned kMask = kSzddWindowSize - 1;
  size_t produced = 0;
  if (d.damaged) return 0;
  while (produced < outSize && d.remaining > 0) {
    if (d.matchLeft > 0) {
      // A match of 18 with room for 10 leaves matchLeft at 8, and the next call goes on from
      // there.
      size_t run = std::min<size_t>({d.matchLeft, outSize - produced, d.remaining});
      for (size_t i = 0; i < run; ++i) {
        // One byte at a time, as a match may read what it has just written: at distance 1 it
        // repeats a single byte.
        uint8_t byte = d.window[d.matchPosition];
        d.matchPosition = (d.matchPosition + 1) & kMask;
        d.window[d.position] = byte;
        d.position = (d.position + 1) & kMask;
        out[produced++] = byte;
      }
      d.matchLeft -= static_cast<unsigned>(run);
      d.remaining -= static_cast<uint32_t>(run);
      if (d.remaining == 0 && d.matchLeft > 0) {
        // The header's length ends inside a match: no compressor writes that, so the file is
        // damaged (and a caller waiting for the rest of the match would wait for ever).
        d.damaged = true;
        return produced;
      }
      continue;
    }
    if ((d.flags & 0x100) == 0) {
      if (inUsed >= inSize) break;
      // The ones above the flag byte keep bit 8 set for eight shifts; then it is 0 and a new flag
      // byte is due.
      d.flags = in[inUsed++] | 0xFF00u;
    }
    if (d.flags & 1) {
      // Leaves before the flags are shifted, so the next call meets the same item again.
      if (inUsed >= inSize) break;
      uint8_t byte = in[inUsed++];
      d.flags >>= 1;
      d.window[d.position] = byte;
      d.position = (d.position + 1) & kMask;
      out[produced++] = byte;
      --d.remaining;
    } else {
      // A lone first byte stays unused; the caller must offer it again together with the next one.
      if (inSize - inUsed < 2) break;
      unsigned low = in[inUsed];
      unsigned high = in[inUsed + 1];
      inUsed += 2;
      d.flags >>= 1;
      // F0 F2 gives position 0xFF0 and length 2 + 3 = 5.
      d.matchPosition = low | ((high & 0xF0u) << 4);
      d.matchLeft = (high & 0x0Fu) + kSzddMinMatch;
    }
  }
  // With the output full nothing is judged yet, since the shortage shows only when more is asked
  // for.
  if (inputEnded && d.remaining > 0 && produced < outSize && d.matchLeft == 0) {
    // The data stopped short of the header's length, possibly halfway through a match.
    d.damaged = true;
  }
  return produced;
}

bool ExpandSzddImage(std::span<const uint8_t> image, std::vector<uint8_t>& out) {
  out.clear();
  SzddHeader header;
  switch (ParseSzddHeader(image, header)) {
    case SzddHeaderStatus::Plain:
      out.assign(image.begin(), image.end());
      return true;
    case SzddHeaderStatus::Damaged:
    case SzddHeaderStatus::UnknownMethod:
      return false;
    case SzddHeaderStatus::Compressed:
      break;
  }
  SzddDecoder decoder;
  StartSzddDecoder(decoder, header.expandedLength);
  const uint8_t* in = image.data() + kSzddHeaderSize;
  size_t inSize = image.size() - kSzddHeaderSize;
  size_t inUsed = 0;
  uint8_t chunk[65536];
  for (;;) {
    size_t produced = RunSzddDecoder(decoder, in, inSize, inUsed, true, chunk, sizeof chunk);
    out.insert(out.end(), chunk, chunk + produced);
    if (decoder.damaged) return false;
    // Nothing produced and no damage means the length was reached, at once for length 0. Input
    // left over is ignored.
    if (produced == 0) return decoder.remaining == 0;
  }
}
