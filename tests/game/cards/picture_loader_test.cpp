/*
 * Feeds LoadPicture files built byte by byte and checks the returned buffer, the heap balance and
 * the pixels drawn from it. The suite setup starts the headless machine and moves into a scratch
 * directory, and each test then starts on a freshly cleared screen. Good files must arrive whole,
 * trailing bytes included, and draw exactly their own pixels. Bad files must give the same
 * message, delay and untouched heap as a missing one. MemAvail is read before each such load, so a
 * leaked block shows as a difference.
 */
#include "game/cards/picture_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/platform/graphics.h"
#include "game/platform/heap.h"
#include "host/host.h"
#include "tests/game/engine/headless_world.h"

namespace {

// ColourAt yields 1 to 15, so a pixel of colour 0 can't belong to the picture.
constexpr uint8_t kGround = 0;
constexpr int16_t kAtX = 100;
constexpr int16_t kAtY = 60;

// Colour 1 + (x + 2y) % 15: never the ground, and a shifted or swapped pixel shows.
uint8_t ColourAt(int x, int y) {
  // For example (1, 0) gives 2 and (0, 1) gives 3, so exchanging x and y is noticed; (13, 1) wraps
  // round to 1.
  return static_cast<uint8_t>(1 + (x + 2 * y) % 15);
}

// A picture file written byte by byte, independently of the game's own encoders.
std::vector<uint8_t> PictureFile(int width, int height, bool trailingBytes) {
  // Each plane's row is rounded up to whole bytes: 8 pixels take one byte, 9 or 10 take two.
  const int planeBytes = (width + 7) / 8;
  // The header holds width and height less one, low byte first: 10 x 9 becomes 9, 0, 8, 0.
  std::vector<uint8_t> bytes = {
      static_cast<uint8_t>((width - 1) & 0xFF), static_cast<uint8_t>((width - 1) >> 8),
      static_cast<uint8_t>((height - 1) & 0xFF), static_cast<uint8_t>((height - 1) >> 8)};
  for (int y = 0; y < height; ++y) {
    // Each row is stored as four one-bit planes, the highest colour bit first. Colour 5 (binary
    // 0101) therefore sets its bit in planes 1 and 3.
    for (int plane = 0; plane < 4; ++plane) {
      for (int b = 0; b < planeBytes; ++b) {
        // Spare bits past the width are set: they must not be drawn.
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = b * 8 + bit;
          const bool on = x < width ? (ColourAt(x, y) & (8 >> plane)) != 0 : true;
          // The leftmost pixel of a byte is its highest bit.
          if (on) byte |= static_cast<uint8_t>(0x80 >> bit);
        }
        bytes.push_back(byte);
      }
    }
  }
  // Two arbitrary bytes after the last row: the loader has to keep them in the buffer, and they
  // must not affect the drawing.
  if (trailingBytes) bytes.insert(bytes.end(), {0xAB, 0xCD});
  return bytes;
}

class PictureLoader : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_world::StartHeadless();
    // The loader reads bare names from the current directory.
    const std::filesystem::path dir = test_world::Directory() / "pictures";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }

  void SetUp() override {
    int16_t driver = VGA;
    int16_t mode = VGAHi;
    InitGraph(driver, mode, "");
    SetFillStyle(SolidFill, kGround);
    Bar(0, 0, 639, 479);
  }

  static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadPicture opens it.
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
};

struct Shape {
  int width;
  int height;
  bool trailingBytes;
  // Worked out by hand as a check on PictureFile itself: 10 x 9 needs 4 + 9 rows * 4 planes * 2
  // bytes = 76, or 78 with the trailing bytes.
  uint16_t fileSize;
};

class PictureShapes : public PictureLoader, public testing::WithParamInterface<Shape> {};

TEST_P(PictureShapes, LoadsTheWholeFileAndDrawsExactlyItsPixels) {
  const Shape shape = GetParam();
  const std::vector<uint8_t> file = PictureFile(shape.width, shape.height, shape.trailingBytes);
  ASSERT_EQ(file.size(), shape.fileSize);
  Write("shape.ima", file);
  const uint32_t before = MemAvail();

  void* image = nullptr;
  uint16_t size = 0;
  bool ok = false;
  LoadPicture("shape.ima", image, size, ok);
  ASSERT_TRUE(ok);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(size, shape.fileSize);
  EXPECT_EQ(std::memcmp(image, file.data(), file.size()), 0);
  EXPECT_LT(MemAvail(), before);

  PutImage(kAtX, kAtY, image, CopyPut);
  // The scan goes one pixel beyond each edge. With a width of 10, a spare bit drawn by mistake
  // would appear at x = 10, where the ground is expected.
  for (int y = -1; y <= shape.height; ++y) {
    for (int x = -1; x <= shape.width; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < shape.width && y < shape.height;
      ASSERT_EQ(GetPixel(kAtX + x, kAtY + y), inside ? ColourAt(x, y) : kGround)
          << "at (" << x << ", " << y << ")";
    }
  }
  // The block is released with the size the loader reported, and the heap must then be back at its
  // starting figure.
  FreeMem(image, size);
  EXPECT_EQ(MemAvail(), before);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureShapes,
                         testing::Values(Shape{10, 9, false, 76}, Shape{10, 9, true, 78},
                                         Shape{8, 5, false, 4 + 5 * 4 * 1},
                                         Shape{9, 5, true, 4 + 5 * 4 * 2 + 2},
                                         Shape{16, 1, false, 4 + 1 * 4 * 2}));

TEST_F(PictureLoader, LoadingTwiceGivesTwoIndependentBuffers) {
  Write("twice.ima", PictureFile(10, 9, true));
  void* first = nullptr;
  void* second = nullptr;
  uint16_t firstSize = 0;
  uint16_t secondSize = 0;
  bool ok = false;
  LoadPicture("twice.ima", first, firstSize, ok);
  ASSERT_TRUE(ok);
  LoadPicture("twice.ima", second, secondSize, ok);
  ASSERT_TRUE(ok);
  ASSERT_NE(first, second);
  EXPECT_EQ(firstSize, secondSize);
  // Overwriting the first buffer and then comparing the second with the file shows that the two
  // share no storage, which differing pointers alone would not prove.
  std::memset(first, 0xFF, firstSize);
  const std::vector<uint8_t> file = PictureFile(10, 9, true);
  EXPECT_EQ(std::memcmp(second, file.data(), file.size()), 0);
  FreeMem(first, firstSize);
  FreeMem(second, secondSize);
}

struct Unreadable {
  const char* name;
  std::vector<uint8_t> bytes;
  // False means that no file is written at all, which sets the pattern the damaged files have to
  // follow.
  bool present;
};

// Cuts the bytes short or pads them with zeros; it works on its own copy, so the caller's data
// stays as it was.
std::vector<uint8_t> Resized(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size, 0);
  return bytes;
}

class UnreadablePictures : public PictureLoader, public testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadablePictures, AreRefusedLikeAMissingFile) {
  const Unreadable& c = GetParam();
  if (c.present) Write(c.name, c.bytes);
  const uint32_t before = MemAvail();
  const uint64_t startMs = host::NowMs();

  void* image = nullptr;
  uint16_t size = 0;
  // Starts as true so that a loader which forgot to set it on failure would be caught.
  bool ok = true;
  LoadPicture(c.name, image, size, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(MemAvail(), before);
  // The refusal has to last exactly 5000 ms on the host's clock, so startMs is read just before
  // the load.
  EXPECT_EQ(host::NowMs() - startMs, 5000u);
  const std::vector<std::string> texts = test_world::TextsSince(startMs);
  // Asserted before texts[0] is read, because an empty list would make that access invalid.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "105 210 15 default Error: Could not open file: " + std::string(c.name) +
                          " Press any key to exit.");
  // The blue strip, and nothing of the file on the screen.
  EXPECT_EQ(GetPixel(100, 200), 1);
  EXPECT_EQ(GetPixel(600, 235), 1);
  EXPECT_EQ(GetPixel(kAtX, kAtY), kGround);
}

// The headers claim more than the files hold. Rows 1000 pixels wide need 4 * 125 = 500 bytes plus
// the header, but that file has 404. The largest header asks for 8192 * 4 * 65536 = 2147483648
// bytes, which tests the size arithmetic. The 65536-byte file is one byte more than a uint16_t
// size can express.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadablePictures,
    testing::Values(Unreadable{"missing.ima", {}, false}, Unreadable{"empty.ima", {}, true},
                    Unreadable{"three.ima", {9, 0, 8}, true},
                    Unreadable{"header.ima", {9, 0, 8, 0}, true},
                    // 10 x 9 needs 76 bytes.
                    Unreadable{"row_short.ima", Resized(PictureFile(10, 9, false), 75), true},
                    // Claims 300 rows of a 10-pixel picture.
                    Unreadable{"more_rows.ima", {9, 0, 0x2B, 0x01, 1, 2, 3, 4, 5, 6, 7, 8}, true},
                    // Claims rows 1000 pixels wide.
                    Unreadable{"wider.ima", Resized({0xE7, 0x03, 0, 0}, 4 + 4 * 100), true},
                    // The largest header: 65536 x 65536 pixels.
                    Unreadable{"huge_header.ima", Resized({0xFF, 0xFF, 0xFF, 0xFF}, 200), true},
                    Unreadable{"long.ima", Resized(PictureFile(10, 9, false), 65536), true}),
    [](const testing::TestParamInfo<Unreadable>& info) {
      // GoogleTest doesn't accept a dot in a test name, so only the part before the extension is
      // used.
      std::string name = info.param.name;
      return name.substr(0, name.find('.'));
    });

TEST_F(PictureLoader, TheLargestFileStillLoads) {
  // 65535 bytes: a 1-pixel-wide picture of 16382 rows and 7 bytes after them.
  std::vector<uint8_t> file = Resized({0, 0, 0xFD, 0x3F}, 65535);
  Write("largest.ima", file);
  void* image = nullptr;
  uint16_t size = 0;
  bool ok = false;
  LoadPicture("largest.ima", image, size, ok);
  ASSERT_TRUE(ok);
  // The greatest value the uint16_t size can report, so the accepted and refused lengths meet
  // exactly here.
  EXPECT_EQ(size, 65535);
  FreeMem(image, size);
}

}  // namespace
