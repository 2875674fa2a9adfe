/*
 * Checks the conversions between a picture of palette indexes 0 to 15 and its outside forms:
 * planar IMA bytes, PNG and hex text. Sample supplies pictures with known pixels, and RgbaPng
 * builds files through libpng directly, so the PNG decoder also meets alpha and colours outside
 * the palette. The conversions return false and fill error when they refuse, and the refusal tests
 * compare that text in whole or in part, so rewording a message means changing them too. All of it
 * works in memory.
 */
#include "tools/ima_picture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

// Every colour appears, in an order that differs from row to row, so a swapped plane or a pixel
// off by one shows.
IndexedPicture Sample(int width, int height) {
  IndexedPicture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y) {
    // 7 and 16 share no factor, so any 16 neighbours in a row hold all sixteen colours. Each row
    // starts 3 further on: row 0 begins 0, 7, 14 and row 1 begins 3, 10, 1.
    for (int x = 0; x < width; ++x) p.pixels.push_back(static_cast<uint8_t>((x * 7 + y * 3) % 16));
  }
  return p;
}

// A PNG in true colour with alpha (0xRRGGBBAA per pixel), as another program would write one.
std::vector<uint8_t> RgbaPng(int width, int height, const std::vector<uint32_t>& rgba) {
  std::vector<uint8_t> raw;
  for (uint32_t p : rgba) {
    // Shifting from the top byte down gives R, G, B, A in memory whatever the byte order of the
    // machine.
    for (int shift = 24; shift >= 0; shift -= 8) raw.push_back(static_cast<uint8_t>(p >> shift));
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only works out the size, and the second one writes. A row stride of 0
  // means the rows are packed without gaps.
  png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, raw.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

struct Size {
  int width;
  int height;
};

class PictureSizes : public testing::TestWithParam<Size> {};

// The picture goes to IMA and back, then to PNG and back, and is encoded once more. Comparing the
// last bytes with the first covers the PNG half as well.
TEST_P(PictureSizes, ImaAndPngRoundTripsKeepEveryPixelAndByte) {
  const IndexedPicture original = Sample(GetParam().width, GetParam().height);
  std::vector<uint8_t> ima;
  std::string error;
  ASSERT_TRUE(EncodeIma(original, ima, error)) << error;
  // Rounded up to whole bytes: 158 pixels take 20 bytes a plane, so 158 x 74 makes 4 + 74 * 4 * 20
  // + 2 = 5926 bytes.
  const size_t planeBytes = (GetParam().width + 7) / 8;
  EXPECT_EQ(ima.size(), 4 + GetParam().height * 4 * planeBytes + 2);

  IndexedPicture fromIma;
  ASSERT_TRUE(DecodeIma(ima, fromIma, error)) << error;
  EXPECT_EQ(fromIma.width, original.width);
  EXPECT_EQ(fromIma.height, original.height);
  EXPECT_EQ(fromIma.pixels, original.pixels);

  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(fromIma, 1, png, error)) << error;
  IndexedPicture fromPng;
  ASSERT_TRUE(DecodePng(png, fromPng, error)) << error;
  std::vector<uint8_t> imaAgain;
  ASSERT_TRUE(EncodeIma(fromPng, imaAgain, error)) << error;
  EXPECT_EQ(imaAgain, ima);
}

// The widths lie around byte boundaries: 8 fills its byte exactly, while 9 and 17 spill a single
// pixel into the next one.
INSTANTIATE_TEST_SUITE_P(Widths, PictureSizes,
                         testing::Values(Size{1, 1}, Size{8, 3}, Size{9, 2}, Size{10, 9},
                                         Size{17, 5}, Size{158, 74}));

TEST(ImaLayout, PlanesAreIntensityRedGreenBlueWithTheLeftmostPixelInTheTopBit) {
  // Colour 7 is 0111 in binary, so the intensity plane is empty and the other three are full.
  IndexedPicture gray{8, 1, std::vector<uint8_t>(8, 7)};
  std::vector<uint8_t> ima;
  std::string error;
  ASSERT_TRUE(EncodeIma(gray, ima, error));
  EXPECT_EQ(ima, (std::vector<uint8_t>{7, 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF, 0, 0}));

  // 9 wide: two bytes a plane; pixel 0 white, pixel 8 blue; spare bits set are ignored.
  std::vector<uint8_t> nine = {8, 0, 0, 0, 0x80, 0x7F, 0x80, 0x7F, 0x80, 0x7F, 0x80, 0xFF};
  IndexedPicture decoded;
  ASSERT_TRUE(DecodeIma(nine, decoded, error)) << error;
  ASSERT_EQ(decoded.pixels.size(), 9u);
  EXPECT_EQ(decoded.pixels[0], 15);
  for (int x = 1; x < 8; ++x) EXPECT_EQ(decoded.pixels[x], 0) << x;
  // Pixel 8 is the top bit of each plane's second byte: clear in 0x7F, set in 0xFF, which only the
  // blue plane has. The seven bits below it belong to no pixel.
  EXPECT_EQ(decoded.pixels[8], 1);
}

TEST(ImaLayout, RefusesFilesThatCannotBeDrawnWhole) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // The zero header describes a 1 x 1 picture, for which there is more than enough data, so only
  // the length can be the reason.
  std::vector<uint8_t> tooLong(65536, 0);
  std::vector<uint8_t> oneRowShort = {9, 0, 8, 0};  // 10 x 9 needs 76 bytes
  // One byte below the 76 that header and planes need. The two trailing bytes are not part of that
  // minimum.
  oneRowShort.resize(75, 0);
  std::vector<uint8_t> widerThanHeld = {0xFF, 0x00, 0, 0, 1, 2, 3, 4};  // 256 x 1 needs 132
  const Case cases[] = {
      {"empty", {}, "too short"},
      {"three bytes", {1, 2, 3}, "too short"},
      {"a row short", oneRowShort, "truncated"},
      {"wider than held", widerThanHeld, "truncated"},
      {"over 65535 bytes", tooLong, "over 65535"},
  };
  for (const Case& c : cases) {
    IndexedPicture picture;
    std::string error;
    EXPECT_FALSE(DecodeIma(c.bytes, picture, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ImaLayout, RefusesAPictureWhoseFileWouldPassTheSixteenBitSize) {
  // 512 x 32 is 4 + 32 * 4 * 64 + 2 = 8198 bytes; 512 x 256 is 65542, six too many.
  std::string error;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodeIma(IndexedPicture{512, 32, std::vector<uint8_t>(512 * 32)}, bytes, error));
  EXPECT_FALSE(EncodeIma(IndexedPicture{512, 256, std::vector<uint8_t>(512 * 256)}, bytes, error));
  // The message has to give the full size. Kept in 16 bits, 65542 would have wrapped to 6.
  EXPECT_NE(error.find("65542"), std::string::npos) << error;
}

TEST(HexText, SkipsCommentsBlankLinesAndTrailingBlanks) {
  IndexedPicture p;
  std::string error;
  // Digits count in either case, and the blank and carriage return after the first row are
  // dropped, so both rows are three wide.
  ASSERT_TRUE(ParseHexPicture("# two rows\n0aF \r\n\n# between\n123\n", p, error)) << error;
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.height, 2);
  EXPECT_EQ(p.pixels, (std::vector<uint8_t>{0, 10, 15, 1, 2, 3}));
}

TEST(HexText, NamesTheLineOfMalformedText) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"012\n01\n", "line 2: row of 2 pixels, the first row has 3"},
      {"# c\n01G\n", "line 2: column 3 is not a hex digit"},
      {"# only comments\n\n", "no pixel rows"},
  };
  for (const auto& c : cases) {
    IndexedPicture p;
    std::string error;
    EXPECT_FALSE(ParseHexPicture(c.text, p, error)) << c.text;
    EXPECT_EQ(error, c.reason);
  }
}

TEST(Png, ScalingBlowsUpEveryPixel) {
  const IndexedPicture original = Sample(3, 2);
  std::vector<uint8_t> png;
  std::string error;
  ASSERT_TRUE(EncodePng(original, 3, png, error)) << error;
  IndexedPicture big;
  ASSERT_TRUE(DecodePng(png, big, error)) << error;
  ASSERT_EQ(big.width, 9);
  ASSERT_EQ(big.height, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 9; ++x) {
      // Integer division leads back to the source pixel: (4, 3) in the big picture comes from (1,
      // 1), index 4 of the original.
      EXPECT_EQ(big.pixels[y * 9 + x], original.pixels[(y / 3) * 3 + x / 3]) << x << "," << y;
    }
  }
}

TEST(Png, RefusesTheFirstPixelOutsideThePalette) {
  std::string error;
  IndexedPicture p;
  // The fill is a palette colour, and two pixels differ. Index 6 in rows of four is (2, 1), and
  // index 9 comes later, so it must not be the one reported.
  std::vector<uint32_t> pixels(4 * 3, 0x55FF55FF);
  pixels[6] = 0x56FF55FF;  // (2, 1)
  pixels[9] = 0x123456FF;
  EXPECT_FALSE(DecodePng(RgbaPng(4, 3, pixels), p, error));
  EXPECT_EQ(error, "pixel (2, 1) is 56FF55, not one of the 16 palette colours");

  pixels.assign(4 * 3, 0xFFFFFFFF);
  // White is in the palette, so here the alpha of 0x80 alone causes the refusal.
  pixels[1] = 0xFFFFFF80;
  EXPECT_FALSE(DecodePng(RgbaPng(4, 3, pixels), p, error));
  EXPECT_EQ(error, "pixel (1, 0) is FFFFFF with alpha 128, not one of the 16 palette colours");

  pixels.assign(4 * 3, 0xAA5500FF);
  ASSERT_TRUE(DecodePng(RgbaPng(4, 3, pixels), p, error)) << error;
  EXPECT_EQ(p.pixels, std::vector<uint8_t>(12, 6));
}

TEST(Png, RefusesWhatIsNotAPng) {
  std::string error;
  IndexedPicture p;
  EXPECT_FALSE(DecodePng({}, p, error));
  EXPECT_EQ(error, "not a PNG file");
  std::vector<uint8_t> png = RgbaPng(4, 3, std::vector<uint32_t>(12, 0x000000FF));
  // Half a file still starts with the PNG signature, so it gets past the first check and fails in
  // the reading, with a different message.
  png.resize(png.size() / 2);
  EXPECT_FALSE(DecodePng(png, p, error));
  EXPECT_NE(error.find("unreadable PNG"), std::string::npos) << error;
}

// A PNG too wide for a picture file is refused with its own width, not a clamped one.
TEST(Png, RefusesAPictureTooWideWithItsRealSize) {
  std::string error;
  IndexedPicture p;
  EXPECT_FALSE(DecodePng(RgbaPng(70000, 1, std::vector<uint32_t>(70000, 0x000000FF)), p, error));
  // 4 + 4 * 8750 + 2 = 35006 bytes would fit below 65535, so it is the width that rules the
  // picture out: the header keeps width less one in two bytes, which ends at 65536 pixels.
  EXPECT_EQ(error.rfind("a picture of 70000 x 1 needs 35006 bytes", 0), 0u) << error;
}

}  // namespace
