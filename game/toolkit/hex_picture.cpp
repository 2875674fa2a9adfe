/*
 * Converts a picture from hex text to a planar image in two passes. ImageFromHex first collects
 * and checks all rows, then packs their pixels, so the packing can rely on equal widths and valid
 * digits. Any fault goes to BadPicture, which does not return. ImageWidth and ImageHeight read the
 * size back from the header that ImageFromHex writes.
 */
#include "game/toolkit/hex_picture.h"

#include <string>

#include "game/platform/dos.h"

namespace {

[[noreturn]] void BadPicture(std::string_view name, int line, const char* reason) {
  std::string text = "zorvadek: built-in picture ";
  text += name;
  text += ", line ";
  text += std::to_string(line);
  text += ": ";
  text += reason;
  ProgramFault(text);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::vector<uint8_t> ImageFromHex(std::string_view name, std::string_view text) {
  std::vector<std::string_view> rows;
  int lineNumber = 0;
  int firstRowLine = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    // For a last line without a newline, end is npos and substr takes the rest, so that line is
    // read like the others.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    // The line is already counted here, so the numbers in fault messages include blank and comment
    // lines.
    if (line.empty() || line.front() == '#') continue;
    if (rows.empty()) firstRowLine = lineNumber;
    if (!rows.empty() && line.size() != rows.front().size()) {
      BadPicture(name, lineNumber, "row width differs from the first row");
    }
    for (char c : line) {
      if (HexDigit(c) < 0) BadPicture(name, lineNumber, "not a hex digit");
    }
    // The rows are views into the caller's text, not copies, which is enough because they are used
    // only during this call.
    rows.push_back(line);
  }
  if (rows.empty()) BadPicture(name, firstRowLine, "no pixel rows");

  const int width = static_cast<int>(rows.front().size());
  const int height = static_cast<int>(rows.size());
  const int planeBytes = (width + 7) / 8;
  // Four header bytes, four planes for each row and two closing bytes: 10 by 3 pixels need 2 bytes
  // per plane row, so 4 + 3 * 4 * 2 + 2 = 30.
  std::vector<uint8_t> image(4 + static_cast<size_t>(height) * 4 * planeBytes + 2, 0);
  // The header stores each size less one, low byte first: a width of 300 becomes 299, bytes 0x2B
  // and 0x01.
  image[0] = static_cast<uint8_t>((width - 1) & 0xFF);
  image[1] = static_cast<uint8_t>((width - 1) >> 8);
  image[2] = static_cast<uint8_t>((height - 1) & 0xFF);
  image[3] = static_cast<uint8_t>((height - 1) >> 8);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.data() + 4 + static_cast<size_t>(y) * 4 * planeBytes;
    for (int x = 0; x < width; ++x) {
      const int colour = HexDigit(rows[y][x]);
      // The leftmost pixel is the highest bit, so x = 10 is bit 0x20 of the plane's second byte.
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      // Planes in the order intensity, red, green, blue.
      for (int plane = 0; plane < 4; ++plane) {
        // Digit A, binary 1010, sets the bit in planes 0 and 2.
        if (colour & (8 >> plane)) row[plane * planeBytes + x / 8] |= bit;
      }
    }
  }
  return image;
}

int16_t ImageWidth(const uint8_t* image) {
  return static_cast<int16_t>((image[0] | (image[1] << 8)) + 1);
}

int16_t ImageHeight(const uint8_t* image) {
  return static_cast<int16_t>((image[2] | (image[3] << 8)) + 1);
}
