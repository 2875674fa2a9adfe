// The expander over any bytes: it never reads or writes out of bounds, a whole-file expansion and
// one fed in small pieces agree, and what our compressor makes expands to what went in.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "win16/lz/lz_compress.h"
#include "win16/lz/private/szdd_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  std::vector<uint8_t> whole;
  bool wholeOk = ExpandSzddImage(input, whole);

  SzddHeader header;
  if (ParseSzddHeader(input, header) == SzddHeaderStatus::Compressed) {
    SzddDecoder decoder;
    StartSzddDecoder(decoder, header.expandedLength);
    const uint8_t* in = data + kSzddHeaderSize;
    size_t inSize = size - kSzddHeaderSize;
    std::vector<uint8_t> pieces;
    size_t fed = 0;
    size_t used = 0;
    uint8_t out[7];
    while (!decoder.damaged) {
      fed = std::min(inSize, fed + 3);
      size_t got = RunSzddDecoder(decoder, in, fed, used, fed == inSize, out, sizeof out);
      pieces.insert(pieces.end(), out, out + got);
      if (got == 0 && fed == inSize) break;
    }
    bool piecesOk = !decoder.damaged && decoder.remaining == 0;
    if (piecesOk != wholeOk || (wholeOk && pieces != whole)) std::abort();
  }

  if (size <= 65536) {
    std::vector<uint8_t> packed = SzddCompress(input, 'x');
    std::vector<uint8_t> back;
    if (!ExpandSzddImage(packed, back) || back != std::vector<uint8_t>(data, data + size)) {
      std::abort();
    }
  }
  return 0;
}
