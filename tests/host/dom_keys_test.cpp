/*
 * Checks how browser key events become PC keys with a character and a scan code. One table goes by
 * the physical place of a key alone, the other also by the label the user's layout gives it. Both
 * are value-parameterised, so a row is a test of its own, and a last test covers codes that give
 * no PC key.
 */
#include "host/web/dom_keys.h"

#include <gtest/gtest.h>

#include "host/host.h"

namespace {

// The first four fields are the input; ch and scan are the expected result. A ch of 0 marks a key
// without a character, which is told apart by its scan code alone.
struct DomKeyCase {
  const char* code;
  uint8_t mods;
  bool caps;
  bool num;
  int ch;
  int scan;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the failing row,
// instead of dumping the bytes of the struct.
void PrintTo(const DomKeyCase& key, std::ostream* out) {
  *out << key.code << " mods " << int{key.mods} << (key.caps ? " caps" : "")
       << (key.num ? " num" : "");
}

class DomKeyTest : public testing::TestWithParam<DomKeyCase> {};

// The lookup is an ASSERT because a failed one would leave no result worth comparing. The
// modifiers must come through unchanged, even where they have altered the character.
TEST_P(DomKeyTest, GivesTheKeyOfThePcKeyboard) {
  const DomKeyCase& c = GetParam();
  host::web::DomKeyState state{c.mods, c.caps, c.num};
  host::PcKey key;
  ASSERT_TRUE(host::web::PcKeyFromDomCode(c.code, state, key));
  EXPECT_EQ(key.ch, c.ch);
  EXPECT_EQ(key.scan, c.scan);
  EXPECT_EQ(key.mods, c.mods);
}

constexpr uint8_t kShift = host::kModShift;
constexpr uint8_t kCtrl = host::kModCtrl;
constexpr uint8_t kAlt = host::kModAlt;

// With Ctrl a letter gives its position in the alphabet, so C gives 3. With Alt it gives character
// 0 and keeps its scan code. Numpad7 has scan code 0x47 in both Num Lock states; only the
// character changes.
INSTANTIATE_TEST_SUITE_P(
    UsLayout, DomKeyTest,
    testing::Values(DomKeyCase{"KeyD", 0, false, false, 'd', 0x20},
                    DomKeyCase{"KeyD", kShift, false, false, 'D', 0x20},
                    // Caps Lock shifts letters, and Shift undoes it; digits stay digits.
                    DomKeyCase{"KeyD", 0, true, false, 'D', 0x20},
                    DomKeyCase{"KeyD", kShift, true, false, 'd', 0x20},
                    DomKeyCase{"Digit1", 0, true, false, '1', 0x02},
                    DomKeyCase{"Digit1", kShift, false, false, '!', 0x02},
                    DomKeyCase{"KeyC", kCtrl, false, false, 3, 0x2E},
                    DomKeyCase{"KeyX", kAlt, false, false, 0, 0x2D},
                    DomKeyCase{"Enter", 0, false, false, 13, 0x1C},
                    DomKeyCase{"NumpadEnter", 0, false, false, 13, 0x1C},
                    DomKeyCase{"Escape", 0, false, false, 27, 0x01},
                    DomKeyCase{"Space", 0, false, false, ' ', 0x39},
                    DomKeyCase{"ArrowUp", 0, false, false, 0, 0x48},
                    DomKeyCase{"F10", 0, false, false, 0, 0x44},
                    // The keypad types digits with Num Lock on and moves with it off.
                    DomKeyCase{"Numpad7", 0, false, true, '7', 0x47},
                    DomKeyCase{"Numpad7", 0, false, false, 0, 0x47},
                    DomKeyCase{"NumpadDecimal", 0, false, true, '.', 0x53}));

// The label (key) and the place (code) are kept apart because they disagree on layouts other than
// US.
struct LabelledKeyCase {
  const char* key;
  const char* code;
  uint8_t mods;
  bool caps;
  int ch;
  int scan;
};

void PrintTo(const LabelledKeyCase& key, std::ostream* out) {
  *out << '"' << key.key << "\" at " << key.code << " mods " << int{key.mods}
       << (key.caps ? " caps" : "");
}

class LabelledKeyTest : public testing::TestWithParam<LabelledKeyCase> {};

// Num Lock is held on for every row, which is why Numpad1 is expected to give '1'.
TEST_P(LabelledKeyTest, GivesTheKeyAsLabelled) {
  const LabelledKeyCase& c = GetParam();
  host::web::DomKeyState state{c.mods, c.caps, true};
  host::PcKey key;
  ASSERT_TRUE(host::web::PcKeyFromDomKey(c.key, c.code, state, key));
  EXPECT_EQ(key.ch, c.ch);
  EXPECT_EQ(key.scan, c.scan);
}

// The scan code follows the letter, not the place: "a" at KeyQ gives 0x1E, the code of A on a US
// keyboard. Ctrl works on the label too, so "w" at KeyZ gives 23, W being the 23rd letter. Where
// the label is no use to the PC, as with "Dead" at BracketLeft, the place decides and gives '['.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LabelledKeyTest,
    testing::Values(
        // AZERTY: letters are what the key says, wherever they sit; M is right of L.
        LabelledKeyCase{"w", "KeyZ", 0, false, 'w', 0x11},
        LabelledKeyCase{"a", "KeyQ", 0, false, 'a', 0x1E},
        LabelledKeyCase{"q", "KeyA", 0, false, 'q', 0x10},
        LabelledKeyCase{"m", "Semicolon", 0, false, 'm', 0x32},
        LabelledKeyCase{"M", "Semicolon", kShift, false, 'M', 0x32},
        LabelledKeyCase{"W", "KeyZ", 0, true, 'W', 0x11},
        LabelledKeyCase{"w", "KeyZ", kCtrl, false, 23, 0x11},
        LabelledKeyCase{",", "KeyM", 0, false, ',', 0x33},
        // The digit row gives digits without Shift on both layouts, and with it where Shift is
        // what types them (AZERTY); on a US keyboard Shift gives the PC's symbol.
        LabelledKeyCase{"&", "Digit1", 0, false, '1', 0x02},
        LabelledKeyCase{"1", "Digit1", kShift, false, '1', 0x02},
        LabelledKeyCase{"\xc3\xa9", "Digit2", 0, false, '2', 0x03},
        LabelledKeyCase{"1", "Digit1", 0, false, '1', 0x02},
        LabelledKeyCase{"!", "Digit1", kShift, false, '!', 0x02},
        // Keys without a character of the PC's own go by their place.
        LabelledKeyCase{"\xd1\x86", "KeyW", 0, false, 'w', 0x11},
        LabelledKeyCase{"Dead", "BracketLeft", 0, false, '[', 0x1A},
        LabelledKeyCase{"Enter", "Enter", 0, false, 13, 0x1C},
        LabelledKeyCase{"Escape", "Escape", 0, false, 27, 0x01},
        LabelledKeyCase{"ArrowLeft", "ArrowLeft", 0, false, 0, 0x4B},
        LabelledKeyCase{"1", "Numpad1", 0, false, '1', 0x4F},
        LabelledKeyCase{" ", "Space", 0, false, ' ', 0x39}));

// "Keyd" differs from a real code only in case, so the match must be case-sensitive. The label
// "Unidentified" offers no character to fall back on, so the second function has to refuse as
// well.
TEST(DomKeyTest, KeysThePcDoesNotHaveGiveNothing) {
  host::PcKey key;
  for (const char* code : {"MetaLeft", "ContextMenu", "AudioVolumeUp", "", "Keyd"}) {
    EXPECT_FALSE(host::web::PcKeyFromDomCode(code, {}, key)) << code;
    EXPECT_FALSE(host::web::PcKeyFromDomKey("Unidentified", code, {}, key)) << code;
  }
}

}  // namespace
