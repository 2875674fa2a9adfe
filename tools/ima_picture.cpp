/*
 * Turns pictures of 16 colours into and out of three forms: planar picture files, hex text and
 * PNG, all meeting in IndexedPicture, one palette index per pixel. Decoders fill a picture from
 * bytes or text, encoders do the reverse, and ReadWholeFile and WriteFileWhole move the bytes to
 * and from disk. Failures return false with the reason in error; output arguments may then be
 * partly filled, so callers must not use them. CheckFileSize holds PNG and hex input to what a
 * picture file can store, even when no such file is being written.
 */
#include "tools/ima_picture.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

// A pixel's value is its index here. Its bits are 8 for intensity, 4 for red, 2 for green and 1
// for blue: 12 is 8 + 4, bright red, 0xFF5555. Index 6 breaks the pattern with a halved green. The
// order is part of the file format, so moving an entry changes the colours of existing pictures.
const std::array<uint32_t, 16> kPaletteRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

// The header is two 16-bit words, low byte first: width - 1, then height - 1.
constexpr size_t kHeaderBytes = 4;
// EncodeIma writes these bytes as zeros after the rows; DecodeIma does not ask for them.
constexpr size_t kTrailerBytes = 2;
constexpr int kLargestSide = 65536;  // width - 1 and height - 1 are 16-bit words

// Bytes for one row of one plane at 8 pixels to a byte, rounded up: 8 pixels take 1 byte, 9 take
// 2.
size_t PlaneBytes(int width) {
  return (static_cast<size_t>(width) + 7) / 8;
}

// Each row holds its four planes one after another, so a 10 x 3 picture takes 3 * 4 * 2 = 24
// bytes.
size_t RowsBytes(int width, int height) {
  return static_cast<size_t>(height) * 4 * PlaneBytes(width);
}

std::string Hex6(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
  return text;
}

// Exact matches only; a colour one step away from an entry gives -1, not the nearest index.
int PaletteIndex(uint32_t rgb) {
  for (size_t i = 0; i < kPaletteRgb.size(); ++i) {
    if (kPaletteRgb[i] == rgb) return static_cast<int>(i);
  }
  return -1;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Takes the sizes as a PNG states them (32-bit), so the refusal names the real ones.
bool CheckFileSize(uint64_t width, uint64_t height, std::string& error) {
  // Worked out in 64 bits, so even two 32-bit sides cannot overflow it. For 640 x 480 the total is
  // 4 + 480 * 4 * 80 + 2 = 153606.
  const uint64_t total = kHeaderBytes + height * 4 * ((width + 7) / 8) + kTrailerBytes;
  const auto side = static_cast<uint64_t>(kLargestSide);
  if (width > side || height > side || total > kLargestImaFile) {
    error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " needs " +
            std::to_string(total) + " bytes, more than a picture file's " +
            std::to_string(kLargestImaFile);
    return false;
  }
  return true;
}

}  // namespace

// Checks all sizes before touching picture, so a refused file leaves it as it was. Bytes after the
// last row are ignored.
bool DecodeIma(const std::vector<uint8_t>& bytes, IndexedPicture& picture, std::string& error) {
  if (bytes.size() < kHeaderBytes) {
    error = "too short for a picture (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  if (bytes.size() > kLargestImaFile) {
    error = "over " + std::to_string(kLargestImaFile) + " bytes, too long for a picture";
    return false;
  }
  // The words store one less than the size, so a side is never 0: bytes 7F 02 are 0x027F = 639, a
  // width of 640.
  const int width = (bytes[0] | (bytes[1] << 8)) + 1;
  const int height = (bytes[2] | (bytes[3] << 8)) + 1;
  const size_t needed = kHeaderBytes + RowsBytes(width, height);
  // This test keeps the row pointers below inside bytes. The trailer is not counted, so a file
  // ending right after its rows is accepted.
  if (needed > bytes.size()) {
    error = "truncated: its header says " + std::to_string(width) + " x " + std::to_string(height) +
            ", which needs " + std::to_string(needed) + " bytes, but it holds " +
            std::to_string(bytes.size());
    return false;
  }
  const size_t planeBytes = PlaneBytes(width);
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bytes.data() + kHeaderBytes + static_cast<size_t>(y) * 4 * planeBytes;
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the top bit: x = 10 is bit 0x20 of the plane's second byte.
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      uint8_t colour = 0;
      // Planes in the order intensity, red, green, blue.
      for (int plane = 0; plane < 4; ++plane) {
        // Plane 0 contributes 8 and plane 3 contributes 1, so a pixel set in planes 0 and 1 alone
        // becomes 12.
        if (row[plane * planeBytes + x / 8] & bit) colour |= static_cast<uint8_t>(8 >> plane);
      }
      picture.pixels[static_cast<size_t>(y) * width + x] = colour;
    }
  }
  return true;
}

// The inverse of DecodeIma. Four bits of each pixel are stored, so values are expected to be 0 to
// 15.
bool EncodeIma(const IndexedPicture& picture, std::vector<uint8_t>& bytes, std::string& error) {
  // The pixel count must match the sides, or the loops below would index past the end of pixels.
  if (picture.width < 1 || picture.height < 1 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    error = "empty picture";
    return false;
  }
  if (!CheckFileSize(static_cast<uint64_t>(std::max(0, picture.width)),
                     static_cast<uint64_t>(std::max(0, picture.height)), error)) {
    return false;
  }
  const size_t planeBytes = PlaneBytes(picture.width);
  // Zeroed first because the loops only switch bits on; the padding bits at row ends and the
  // trailer keep these zeros.
  bytes.assign(kHeaderBytes + RowsBytes(picture.width, picture.height) + kTrailerBytes, 0);
  const unsigned w = static_cast<unsigned>(picture.width - 1);
  const unsigned h = static_cast<unsigned>(picture.height - 1);
  bytes[0] = static_cast<uint8_t>(w & 0xFF);
  bytes[1] = static_cast<uint8_t>(w >> 8);
  bytes[2] = static_cast<uint8_t>(h & 0xFF);
  bytes[3] = static_cast<uint8_t>(h >> 8);
  for (int y = 0; y < picture.height; ++y) {
    uint8_t* row = bytes.data() + kHeaderBytes + static_cast<size_t>(y) * 4 * planeBytes;
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t colour = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      for (int plane = 0; plane < 4; ++plane) {
        if (colour & (8 >> plane)) row[plane * planeBytes + x / 8] |= bit;
      }
    }
  }
  return true;
}

// One hex digit per pixel and one line per row. Blank lines and lines starting with # are skipped
// but still counted, so the numbers in errors match the text.
bool ParseHexPicture(std::string_view text, IndexedPicture& picture, std::string& error) {
  picture = IndexedPicture{};
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline. npos + 1 would wrap to 0 and hand back the same text
    // forever, hence the separate case.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // A height of 0 means no pixel row has been seen yet, so this one sets the width for the rest.
    if (picture.height == 0) {
      picture.width = static_cast<int>(line.size());
    } else if (static_cast<int>(line.size()) != picture.width) {
      error = where + "row of " + std::to_string(line.size()) + " pixels, the first row has " +
              std::to_string(picture.width);
      return false;
    }
    for (size_t i = 0; i < line.size(); ++i) {
      const int colour = HexDigit(line[i]);
      if (colour < 0) {
        error = where + "column " + std::to_string(i + 1) + " is not a hex digit";
        return false;
      }
      picture.pixels.push_back(static_cast<uint8_t>(colour));
    }
    ++picture.height;
    // Tested after every row, so an oversized text is refused at the row that crosses the limit,
    // not after it has all been stored.
    if (!CheckFileSize(static_cast<uint64_t>(picture.width), static_cast<uint64_t>(picture.height),
                       error)) {
      error = where + error;
      return false;
    }
  }
  if (picture.height == 0) {
    error = "no pixel rows";
    return false;
  }
  return true;
}

bool DecodePng(const std::vector<uint8_t>& bytes, IndexedPicture& picture, std::string& error) {
  // The length comes first, because png_sig_cmp reads 8 bytes.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("unreadable PNG: ") + image.message;
    return false;
  }
  // Checked before the pixels are decoded, so that a huge PNG costs nothing.
  if (!CheckFileSize(image.width, image.height, error)) {
    // A successful begin leaves libpng holding memory, which must be freed when the read is not
    // finished.
    png_image_free(&image);
    return false;
  }
  // Asks libpng for 8-bit RGBA whatever the PNG stores, so grey, indexed and true-colour files
  // share the loop below. It must be set before PNG_IMAGE_SIZE, which depends on it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("unreadable PNG: ") + image.message;
    png_image_free(&image);
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const size_t i = static_cast<size_t>(y) * picture.width + x;
      const uint8_t* p = rgba.data() + 4 * i;
      const uint32_t rgb = (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
      // A pixel must be fully opaque as well as an exact palette colour; the first that is not
      // refuses the whole picture. No free is needed there, since png_image_finish_read has
      // already cleaned up.
      const int colour = p[3] == 255 ? PaletteIndex(rgb) : -1;
      if (colour < 0) {
        error = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Hex6(rgb) +
                (p[3] == 255 ? "" : " with alpha " + std::to_string(p[3])) +
                ", not one of the 16 palette colours";
        return false;
      }
      picture.pixels[i] = static_cast<uint8_t>(colour);
    }
  }
  return true;
}

// Writes an indexed PNG with the 16-entry palette, each pixel enlarged to a block of scale x
// scale.
bool EncodePng(const IndexedPicture& picture, int scale, std::vector<uint8_t>& bytes,
               std::string& error) {
  if (scale < 1) {
    error = "scale must be at least 1";
    return false;
  }
  const size_t width = static_cast<size_t>(picture.width) * scale;
  const size_t height = static_cast<size_t>(picture.height) * scale;
  std::vector<uint8_t> scaled(width * height);
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* source = picture.pixels.data() + (y / scale) * picture.width;
    // Integer division repeats pixels: at scale 3, columns 6, 7 and 8 all take source pixel 2.
    for (size_t x = 0; x < width; ++x) scaled[y * width + x] = source[x / scale];
  }
  std::array<uint8_t, 16 * 3> colourMap;
  for (size_t i = 0; i < kPaletteRgb.size(); ++i) {
    colourMap[3 * i] = static_cast<uint8_t>(kPaletteRgb[i] >> 16);
    colourMap[3 * i + 1] = static_cast<uint8_t>(kPaletteRgb[i] >> 8);
    colourMap[3 * i + 2] = static_cast<uint8_t>(kPaletteRgb[i]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  png_alloc_size_t size = 0;
  // With no buffer this call just reports the size needed; the second call writes the data and
  // size is then set to the bytes used.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, scaled.data(), 0, colourMap.data())) {
    error = std::string("cannot make a PNG: ") + image.message;
    return false;
  }
  bytes.resize(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, scaled.data(), 0,
                                 colourMap.data())) {
    error = std::string("cannot make a PNG: ") + image.message;
    return false;
  }
  bytes.resize(size);
  return true;
}

// Reads until end of file instead of relying on the size fstat gives. A file of exactly limit
// bytes is accepted.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                   std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    close(fd);
    return false;
  }
  bytes.clear();
  uint8_t chunk[16384];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::string("cannot read: ") + std::strerror(errno);
      close(fd);
      return false;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
    // Tested after each chunk, so bytes never outgrows limit by more than one chunk of 16384.
    if (bytes.size() > limit) {
      error = "over " + std::to_string(limit) + " bytes, too long";
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

// Writes a temporary file beside the target and renames it over path at the end, so a failure
// leaves an existing file untouched. Being in the same directory keeps both on one file system,
// which rename needs.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string& error) {
  std::string temporary = path + ".XXXXXX";
  // mkstemp replaces the X's in place, so temporary holds the real name from here on.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = std::string("cannot create: ") + std::strerror(errno);
    return false;
  }
  auto fail = [&](const char* what) {
    // The message is built first, because close and unlink may change errno.
    error = std::string(what) + std::strerror(errno);
    close(fd);
    unlink(temporary.c_str());
    return false;
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return fail("cannot write: ");
    // write may take fewer bytes than offered, so the loop goes on from where it stopped.
    done += static_cast<size_t>(put);
  }
  // mkstemp makes the file private; the result is an ordinary file like any other.
  const mode_t mask = umask(0);
  // The mask can be read only by setting it, so it is put back at once. With a mask of 022 the
  // file gets mode 0644.
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) return fail("cannot set the mode: ");
  // Some write errors show up only at close, so it is checked before the rename. fail is not used
  // here, as it would close the descriptor a second time.
  if (close(fd) != 0) {
    error = std::string("cannot write: ") + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  // Replaces an existing file in one step: whoever opens path gets the old contents or the
  // complete new ones.
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    error = std::string("cannot create: ") + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}
