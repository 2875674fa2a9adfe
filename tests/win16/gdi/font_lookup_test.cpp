/*
 * Asks FindFontFile for families and styles and opens the file it names with FreeType, so the
 * check rests on the face's own name and flags and not on the file name. The parameterised cases
 * need the Liberation and DejaVu fonts installed. The fallback tests pass lists that begin with a
 * family no machine is expected to have, and look at what is taken in its place or at the error
 * text.
 */
#include "win16/gdi/private/font_lookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct StyleCase {
  std::string family;
  bool bold;
  bool italic;
};

class FontLookup : public ::testing::TestWithParam<StyleCase> {
 protected:
  void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library), 0); }
  void TearDown() override { FT_Done_FreeType(library); }
  FT_Library library = nullptr;
};

// The file found is the family's face in that style, as FreeType reads it.
TEST_P(FontLookup, FindsTheFamilysFaceInTheStyle) {
  const StyleCase& c = GetParam();
  const FontFileMatch match = FindFontFile({c.family}, c.bold, c.italic);
  ASSERT_FALSE(match.file.empty()) << match.error;
  EXPECT_TRUE(std::filesystem::is_regular_file(match.file));
  FT_Face face = nullptr;
  // A font file can hold several faces, so the index from the match goes along with the path.
  ASSERT_EQ(FT_New_Face(library, match.file.c_str(), match.index, &face), 0) << match.file;
  EXPECT_EQ(std::string(face->family_name), c.family) << match.file;
  // style_flags is a set of bits; comparing with zero turns the one asked about into a bool.
  EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0, c.bold) << match.file;
  EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0, c.italic) << match.file;
  // Normal width: "DejaVu Sans" also names the condensed faces.
  EXPECT_EQ(std::string(face->style_name).find("Condensed"), std::string::npos) << match.file;
  FT_Done_Face(face);
}

INSTANTIATE_TEST_SUITE_P(Families, FontLookup,
                         ::testing::Values(StyleCase{"Liberation Sans", false, false},
                                           StyleCase{"Liberation Sans", true, false},
                                           StyleCase{"Liberation Serif", false, true},
                                           StyleCase{"Liberation Mono", true, true},
                                           StyleCase{"DejaVu Sans", false, false},
                                           StyleCase{"DejaVu Sans", true, true}));

TEST(FontLookupFallback, TakesTheNextFamilyListedWhenTheFirstIsMissing) {
  const FontFileMatch match =
      FindFontFile({"Zorvadek No Such Face", "Liberation Sans"}, true, false);
  ASSERT_FALSE(match.file.empty()) << match.error;
  EXPECT_EQ(std::filesystem::path(match.file).filename(), "LiberationSans-Bold.ttf");
}

TEST(FontLookupFallback, AGenericFamilyTakesWhatTheMachineOffers) {
  // Which font answers to "sans-serif" depends on the machine, so just the existence of a file is
  // checked.
  const FontFileMatch match = FindFontFile({"Zorvadek No Such Face", "sans-serif"}, false, false);
  ASSERT_FALSE(match.file.empty()) << match.error;
  EXPECT_TRUE(std::filesystem::is_regular_file(match.file));
}

TEST(FontLookupFallback, AMissingFamilyAloneIsAnErrorNamingIt) {
  const FontFileMatch match = FindFontFile({"Zorvadek No Such Face"}, false, true);
  EXPECT_TRUE(match.file.empty()) << match.file;
  // The message carries the style too: "italic" comes from the third argument. An empty list has a
  // message of its own.
  EXPECT_EQ(match.error, "no installed font of the family \"Zorvadek No Such Face\" italic");
  EXPECT_EQ(FindFontFile({}, false, false).error, "no font family asked for");
}

}  // namespace
