/*
 * Writes a picture of 32-bit pixels as an 8-bit RGB PNG. WritePng works on a file with .part added
 * to its name and renames it only once WriteRows and the close have both succeeded, so path never
 * names a half-written picture. A failure on the way leaves its message in error, and the partial
 * file is removed.
 */
#include "host/headless/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {
namespace {

// libpng reports errors by longjmp; this keeps the message for the caller.
struct PngFailure {
  char message[256] = {};
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  // libpng forbids an error handler to return; this jumps back to the setjmp in WriteRows.
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool WriteRows(std::FILE* file, int width, int height, const uint32_t* pixels, std::string& error) {
  PngFailure failure;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // The row buffer lives outside the setjmp scope so a longjmp cannot skip its destructor.
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  // On a libpng error control comes back here with a nonzero value. info is tested first, so a
  // failed allocation never reaches setjmp.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    error = info == nullptr ? "out of memory" : failure.message;
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* source = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x00FF8000 becomes FF 80 00,
      // and the top byte is dropped.
      row[x * 3 + 0] = static_cast<png_byte>(source[x] >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(source[x] >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(source[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels,
              std::string& error) {
  std::string partial = path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  bool written = WriteRows(file, width, height, pixels, error);
  // Closing writes the last buffered bytes, so a full disk may show only here; an earlier error
  // keeps its message.
  if (std::fclose(file) != 0 && written) {
    error = std::strerror(errno);
    written = false;
  }
  if (written && std::rename(partial.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    written = false;
  }
  if (!written) std::remove(partial.c_str());
  return written;
}

}  // namespace host
