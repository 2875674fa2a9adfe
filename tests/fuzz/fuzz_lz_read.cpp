// LZEXPAND's reading loop over any file and any read sizes a caller may ask for: every LZRead ends,
// never gives more than was asked, a failure sticks, the end stays the end, and the bytes read in
// pieces are the whole-file expansion, or the reads end in an error when that calls the data
// damaged.
//
// Input: byte 0 holds the number of read sizes (low 4 bits) and whether the file starts with the
// compressed-file magic and method (bit 4, so the fuzzer need not find them); then the read sizes,
// 16 bits little-endian each, taken as signed and used in turn; the rest is the file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "win16/include/lzexpand.h"
#include "win16/kernel/win16_host.h"
#include "win16/lz/private/szdd_format.h"

namespace {

// One machine for the whole run, its drive C: over a scratch folder.
const std::string& DriveC() {
  static ScratchFolder folder("fuzz-lz-read");
  static bool started = [] {
    Win16Options options;
    options.win16.drives['C' - 'A'] = folder.Path();
    StartStandIn(options);
    return true;
  }();
  (void)started;
  return folder.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& drive = DriveC();
  size_t pos = 1;
  std::vector<int> sizes;
  for (unsigned i = 0; i < (data[0] & 0x0Fu) && pos + 2 <= size; ++i, pos += 2) {
    sizes.push_back(static_cast<int16_t>(data[pos] | data[pos + 1] << 8));
  }
  if (sizes.empty()) sizes.push_back(2048);
  std::vector<uint8_t> file;
  if (data[0] & 0x10u) {
    file.assign(kSzddMagic, kSzddMagic + sizeof kSzddMagic);
    file.push_back(kSzddMethod);
  }
  file.insert(file.end(), data + pos, data + size);
  {
    std::ofstream out(drive + "/F.BI_", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out) std::abort();
  }

  std::vector<uint8_t> whole;
  bool wholeOk = ExpandSzddImage(file, whole);

  OFSTRUCT info;
  char name[] = "C:\\F.BI_";
  HFILE handle = LZOpenFile(name, &info, OF_READ);
  std::vector<uint8_t> pieces;
  int largest = 1;
  for (int count : sizes) largest = std::max(largest, count);
  std::vector<char> buffer(static_cast<size_t>(largest));
  bool failed = false;
  bool ended = false;
  // Requests of no bytes (or fewer) end nothing: without a positive size one round of the sizes is
  // all there is to try. With one, every round reads a byte or finds the end.
  const bool anyPositive = std::any_of(sizes.begin(), sizes.end(), [](int n) { return n > 0; });
  const size_t calls = anyPositive ? SIZE_MAX : sizes.size();
  for (size_t call = 0; call < calls && !ended; ++call) {
    int count = sizes[call % sizes.size()];
    int got = LZRead(handle, buffer.data(), count);
    if (got > count && count >= 0) std::abort();
    if (count < 0) {
      if (got >= 0) std::abort();
      continue;
    }
    if (got < 0) {
      if (handle < 0 || failed) break;
      failed = true;
      // Damage once found stays found.
      if (LZRead(handle, buffer.data(), count) >= 0) std::abort();
      break;
    }
    if (failed) std::abort();
    pieces.insert(pieces.end(), buffer.begin(), buffer.begin() + got);
    if (got == 0 && count > 0) {
      ended = true;
      if (LZRead(handle, buffer.data(), count) != 0) std::abort();
    }
  }
  if (handle >= 0) {
    if (ended && (!wholeOk || pieces != whole)) std::abort();
    if (failed && wholeOk) std::abort();
    LZClose(handle);
  }
  return 0;
}
