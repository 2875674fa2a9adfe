#include "game/cards/picture_loader.h"

#include <string>

#include "game/platform/console.h"
#include "game/platform/dos.h"
#include "game/platform/heap.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/popup.h"
#include "game/toolkit/shutdown.h"

namespace {

constexpr uint32_t kHeaderBytes = 4;
constexpr uint32_t kLargestPicture = 65535;  // the size travels as a 16-bit count

bool LengthFits(uint32_t length) {
  return length >= kHeaderBytes && length <= kLargestPicture;
}

void ReportUnreadable(std::string_view name, bool& ok) {
  ok = false;
  ShowErrorStrip("Error: Could not open file: " + std::string(name) + " Press any key to exit.");
  Delay(5000);
}

}  // namespace

bool PictureFits(const uint8_t* bytes, uint32_t length) {
  if (!LengthFits(length)) return false;
  const uint32_t width = (bytes[0] | (bytes[1] << 8)) + 1u;
  const uint32_t height = (bytes[2] | (bytes[3] << 8)) + 1u;
  // At most 4 + 65536 * 4 * 8192 bytes: the sum fits in 32 bits.
  const uint32_t needed = kHeaderBytes + height * 4u * ((width + 7u) / 8u);
  return needed <= length;
}

void LoadPicture(std::string_view name, void*& image, uint16_t& size, bool& ok) {
  ok = true;
  DosFile file;
  if (DosOpen(name, DosAccess::Read, file) != 0) {
    ReportUnreadable(name, ok);
    return;
  }
  uint32_t length = 0;
  uint16_t code = DosFileSize(file, length);
  if (code != 0) {
    DosClose(file);
    RunTimeError(code, name);
  }
  // Files that cannot describe an image (too short, too long, or shorter than their own header
  // says) are refused like a missing file rather than read or drawn past their end.
  if (!LengthFits(length)) {
    DosClose(file);
    ReportUnreadable(name, ok);
    return;
  }
  size = static_cast<uint16_t>(length);
  image = GetMem(size);
  if (image == nullptr) {
    DosClose(file);
    ShowErrorStrip("Error: Not Enough Memory!!!    Press any key to exit.");
    Delay(5000);
    currentKey = ReadKey();
    ShutDown();
  }
  code = DosRead(file, image, size);
  if (code != 0) {
    DosClose(file);
    RunTimeError(code, name);
  }
  code = DosClose(file);
  if (code != 0) RunTimeError(code, name);
  if (!PictureFits(static_cast<const uint8_t*>(image), length)) {
    FreeMem(image, size);
    image = nullptr;
    ReportUnreadable(name, ok);
  }
}
