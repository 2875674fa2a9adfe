// Pictures between the game's four-plane image layout (.ima), hex text and PNG.
//
// Every routine that reads outside data returns false with a one-line reason in `error` instead of
// giving up, so that the converter can name the file and exit cleanly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One palette index (0..15) per pixel, row by row.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// The 16 colours of the standard palette as 0xRRGGBB, by index.
extern const std::array<uint32_t, 16> kPaletteRgb;

// A file the game can load holds at most this many bytes (its size is a 16-bit count).
constexpr size_t kLargestImaFile = 65535;

// Reads an image: the header's rows must all be present; anything after them is ignored.
bool DecodeIma(const std::vector<uint8_t>& bytes, IndexedPicture& picture, std::string& error);
// Writes the layout GetImage produces, with its 2 trailing zero bytes. Refuses a picture whose file
// would exceed kLargestImaFile.
bool EncodeIma(const IndexedPicture& picture, std::vector<uint8_t>& bytes, std::string& error);

// Blank lines and '#' lines are skipped; trailing blanks and CRs are dropped; every row must be as
// wide as the first.
bool ParseHexPicture(std::string_view text, IndexedPicture& picture, std::string& error);

// Every pixel of the PNG must be an opaque palette colour; the first that is not is named.
bool DecodePng(const std::vector<uint8_t>& bytes, IndexedPicture& picture, std::string& error);
// A paletted PNG, each pixel blown up to scale x scale.
bool EncodePng(const IndexedPicture& picture, int scale, std::vector<uint8_t>& bytes,
               std::string& error);

// Whole-file helpers. ReadWholeFile refuses files over limit bytes. WriteFileWhole writes a
// temporary file beside path and renames it over path once it is complete, so that path either
// keeps what it held or receives every byte.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                   std::string& error);
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
