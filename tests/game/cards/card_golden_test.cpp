// Every card face against golden pictures, pixel for pixel: one strip of the thirteen cards per
// suit, and one of the joker and the back. The pictures are PNGs for a person to look at in
// tests/game/cards/golden/. After a deliberate change to the art, look at the new faces (the
// card_sheet program) and rewrite the pictures once with
//     card_golden_test --update-golden
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/cards/card_images.h"
#include "game/cards/card_painters.h"
#include "game/platform/graphics.h"
#include "host/headless/png_writer.h"
#include "host/host.h"
#include "tests/game/cards/card_screen.h"
#include "tests/game/engine/headless_world.h"

namespace {

// Set by main before the tests run and read by the test body: when true, pictures are written
// instead of compared.
bool updateGolden = false;

constexpr int kCardWidth = 57;
constexpr int kCardHeight = 80;
constexpr int kPitch = kCardWidth + 1;  // a column of table green between neighbours
constexpr uint8_t kGround = 2;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

struct Face {
  // Used only in failure messages, for example "the 10 of hearts".
  std::string label;
  Card card;
  // When true, Render paints the back and never looks at card, so the back's entry can carry an
  // empty Card.
  bool back = false;
};

struct Strip {
  // Serves as the picture's file name and as the test's name suffix, so it has to be unique among
  // the strips and hold only letters, digits and underscores.
  const char* name;
  std::vector<Face> faces;
};

// GoogleTest finds this overload by argument type and prints the strip's name rather than a dump
// of its bytes.
void PrintTo(const Strip& strip, std::ostream* out) {
  *out << strip.name;
}

std::vector<Strip> Strips() {
  const std::array<const char*, 4> suits{"diamonds", "hearts", "clubs", "spades"};
  // Number cards carry their number and the others their letter's character code, so rank <= 10
  // tells the two kinds apart below.
  const std::array<uint8_t, 13> ranks{2, 3, 4, 5, 6, 7, 8, 9, 10, 'J', 'Q', 'K', 'A'};
  std::vector<Strip> strips;
  for (uint8_t suit = 1; suit <= 4; ++suit) {
    // Suits count from 1 in Card but from 0 in the name array, hence the minus one.
    Strip strip{suits[suit - 1], {}};
    for (uint8_t rank : ranks) {
      std::string label =
          rank <= 10 ? std::to_string(rank) : std::string(1, static_cast<char>(rank));
      label.append(" of ").append(suits[suit - 1]);
      strip.faces.push_back({label, Card{suit, rank}});
    }
    strips.push_back(strip);
  }
  strips.push_back({"joker_and_back", {{"joker", JokerCard}, {"back", Card{}, true}}});
  return strips;
}

// Each card painted alone at the screen's corner, then copied into the strip.
Picture Render(const Strip& strip) {
  Picture picture;
  // The last card has no separator after it: thirteen cards give 13 * 58 - 1 = 753 columns. That
  // is wider than the 640-pixel screen, so a strip can't be painted there in one go.
  picture.width = static_cast<int>(strip.faces.size()) * kPitch - 1;
  picture.height = kCardHeight;
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  const uint32_t* screen = host::Framebuffer();
  for (size_t i = 0; i < strip.faces.size(); ++i) {
    SetFillStyle(SolidFill, kGround);
    // Repainting the ground before each card keeps the previous face from showing through where
    // the new one leaves pixels unpainted, and supplies the green separator column at x = 57.
    Bar(0, 0, kPitch, kCardHeight);
    if (strip.faces[i].back) {
      PaintCardBack(0, 0);
    } else {
      PaintCard(strip.faces[i].card, 0, 0);
    }
    for (int y = 0; y < kCardHeight; ++y) {
      // The second condition drops the separator of the last card: for i = 12 the strip offset is
      // 696, so x stops after 56 and the write stays inside the row.
      for (int x = 0; x < kPitch && static_cast<int>(i) * kPitch + x < picture.width; ++x) {
        picture.pixels[static_cast<size_t>(y) * picture.width + i * kPitch + x] =
            screen[static_cast<size_t>(y) * host::kScreenWidth + x];
      }
    }
  }
  return picture;
}

bool ReadPng(const std::filesystem::path& path, Picture& picture, std::string& error) {
  png_image image;
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  // Has to be chosen before PNG_IMAGE_SIZE, which works out the buffer from it: three bytes per
  // pixel here, with rows packed because the stride passed below is 0.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  // The caller's picture is touched only after the whole file has decoded, so a failed read leaves
  // it as it was.
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // Packs red, green and blue into the same 0x00RRGGBB layout Render yields, so the pixels
    // compare as plain integers.
    picture.pixels[i] = static_cast<uint32_t>(rgb[i * 3]) << 16 |
                        static_cast<uint32_t>(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
  }
  return true;
}

std::string Hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb);
  return text;
}

class CardGoldenTest : public ::testing::TestWithParam<Strip> {
 protected:
  // Runs once before the first strip; the strips then share one screen, which Render repaints for
  // each card.
  static void SetUpTestSuite() { card_screen::Start(); }
};

TEST_P(CardGoldenTest, FacesMatchTheGoldenPicture) {
  const Strip& strip = GetParam();
  const Picture actual = Render(strip);
  const std::filesystem::path path =
      std::filesystem::path(CARD_GOLDEN_DIR) / (std::string(strip.name) + ".png");
  // Update mode returns before any comparison, so here a pass means only that the picture was
  // written.
  if (updateGolden) {
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    ASSERT_TRUE(
        host::WritePng(path.string(), actual.width, actual.height, actual.pixels.data(), error))
        << path << ": " << error;
    return;
  }
  Picture golden;
  std::string error;
  ASSERT_TRUE(ReadPng(path, golden, error))
      << path << ": " << error << " (card_golden_test --update-golden writes it)";
  // Both sizes are asserted, not just expected: the loop below indexes golden with offsets
  // computed from actual's width and would read out of bounds if they differed.
  ASSERT_EQ(golden.width, actual.width) << path;
  ASSERT_EQ(golden.height, actual.height) << path;
  // One failure per card that differs, naming its first wrong pixel.
  for (size_t card = 0; card < strip.faces.size(); ++card) {
    int wrong = 0;
    std::string first;
    for (int y = 0; y < actual.height; ++y) {
      // Stops at the card's own 57 columns, so the separators are not compared.
      for (int x = 0; x < kCardWidth; ++x) {
        const size_t i = static_cast<size_t>(y) * actual.width + card * kPitch + x;
        // The increment runs only for a differing pixel, so wrong counts them all while the text
        // is built just for the first.
        if (actual.pixels[i] != golden.pixels[i] && wrong++ == 0) {
          first.append("(").append(std::to_string(x)).append(", ").append(std::to_string(y));
          first.append(") is ").append(Hex(actual.pixels[i]));
          first.append(", golden ").append(Hex(golden.pixels[i]));
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "the " << strip.faces[card].label << ": " << wrong
                        << " pixels differ; first " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, CardGoldenTest, ::testing::ValuesIn(Strips()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest has already removed its own flags from argv, so whatever is left is either this
  // program's option or a mistake, which ends the run before any test.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--update-golden") {
      updateGolden = true;
    } else {
      std::fprintf(stderr, "card_golden_test: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
