// ima_convert: pictures between the game's .ima files, PNG and the hex text the pictures are drawn
// in.
//
//   ima_convert to-png IN.ima OUT.png [--scale N]
//   ima_convert from-png IN.png OUT.ima
//   ima_convert from-hex IN.txt OUT.ima
//   ima_convert hex-to-png IN.txt OUT.png [--scale N | --width N]
//
// --width N makes the PNG N pixels wide (the height in proportion), each pixel the nearest one of
// the picture's: sharp at any size, as an icon's sizes need.
//
// Exit codes: 0 done, 1 the input was refused or the output could not be written (one line on
// stderr naming the file; the output is left as it was), 2 usage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ima_picture.h"

namespace {

constexpr int kLargestScale = 16;
constexpr int kLargestWidth = 4096;
// Far beyond any PNG that could become a picture file; keeps a stray huge input from being read.
constexpr size_t kLargestPngFile = 64u << 20;
constexpr size_t kLargestHexFile = 4u << 20;

int Usage() {
  std::fprintf(stderr,
               "usage: ima_convert to-png IN.ima OUT.png [--scale N]\n"
               "       ima_convert from-png IN.png OUT.ima\n"
               "       ima_convert from-hex IN.txt OUT.ima\n"
               "       ima_convert hex-to-png IN.txt OUT.png [--scale N | --width N]\n");
  return 2;
}

int Refuse(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "ima_convert: %s: %s\n", file.c_str(), reason.c_str());
  return 1;
}

bool ParseScale(std::string_view text, int& scale) {
  if (text.empty() || text.size() > 2) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kLargestScale) return false;
  scale = value;
  return true;
}

// Reads IN as the given kind of source into picture; false after the refusal was reported.
bool ReadPicture(std::string_view kind, const std::string& in, IndexedPicture& picture) {
  std::vector<uint8_t> bytes;
  std::string error;
  const size_t limit = kind == "ima"   ? kLargestImaFile
                       : kind == "png" ? kLargestPngFile
                                       : kLargestHexFile;
  bool ok = ReadWholeFile(in, limit, bytes, error);
  if (ok && kind == "ima") ok = DecodeIma(bytes, picture, error);
  if (ok && kind == "png") ok = DecodePng(bytes, picture, error);
  if (ok && kind == "hex") {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ok = ParseHexPicture(text, picture, error);
  }
  if (!ok) Refuse(in, error);
  return ok;
}

// The picture width pixels wide, each pixel the one of the source under its centre.
IndexedPicture Resampled(const IndexedPicture& source, int width) {
  IndexedPicture picture;
  picture.width = width;
  picture.height = std::max(1, source.height * width / source.width);
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const int sy = (2 * y + 1) * source.height / (2 * picture.height);
    for (int x = 0; x < picture.width; ++x) {
      const int sx = (2 * x + 1) * source.width / (2 * picture.width);
      picture.pixels[static_cast<size_t>(y) * picture.width + x] =
          source.pixels[static_cast<size_t>(sy) * source.width + sx];
    }
  }
  return picture;
}

int Convert(std::string_view command, const std::string& in, const std::string& out, int scale,
            int width) {
  const bool toPng = command == "to-png" || command == "hex-to-png";
  const std::string_view kind = command == "to-png" ? "ima" : command == "from-png" ? "png" : "hex";
  IndexedPicture picture;
  if (!ReadPicture(kind, in, picture)) return 1;
  if (width > 0 && picture.width > 0) picture = Resampled(picture, width);
  std::vector<uint8_t> bytes;
  std::string error;
  const bool encoded =
      toPng ? EncodePng(picture, scale, bytes, error) : EncodeIma(picture, bytes, error);
  if (!encoded) return Refuse(in, error);
  if (!WriteFileWhole(out, bytes, error)) return Refuse(out, error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int scale = 1;
  int width = 0;
  bool scaleGiven = false;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--scale") {
      if (i + 1 == args.size() || !ParseScale(args[i + 1], scale)) {
        std::fprintf(stderr, "ima_convert: --scale wants a whole number from 1 to %d\n",
                     kLargestScale);
        return 2;
      }
      scaleGiven = true;
      ++i;
    } else if (args[i] == "--width") {
      int value = 0;
      const bool number = i + 1 < args.size() && !args[i + 1].empty() && args[i + 1].size() <= 4 &&
                          args[i + 1].find_first_not_of("0123456789") == std::string::npos;
      if (number) value = std::stoi(args[i + 1]);
      if (value < 1 || value > kLargestWidth) {
        std::fprintf(stderr, "ima_convert: --width wants a whole number from 1 to %d\n",
                     kLargestWidth);
        return 2;
      }
      width = value;
      scaleGiven = true;
      ++i;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 3) return Usage();
  const std::string_view command = positional[0];
  const bool known = command == "to-png" || command == "from-png" || command == "from-hex" ||
                     command == "hex-to-png";
  const bool scales = command == "to-png" || command == "hex-to-png";
  if (!known || (scaleGiven && !scales) || (width > 0 && scale != 1)) return Usage();
  return Convert(command, positional[1], positional[2], scale, width);
}
