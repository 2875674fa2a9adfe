/*
 * Checks the lookups that turn a key's name, character or scan code into the character, scan code
 * and modifiers a program receives. A table of names goes through PcKeyFromName and is compared
 * field by field, and a list of bad names must be refused. The last test goes from character to
 * scan code and back, so both directions have to agree.
 */
#include "host/key_names.h"

#include <gtest/gtest.h>

#include "host/host.h"

namespace {

struct NamedKeyCase {
  const char* name;
  int ch;
  int scan;
  int mods;
};

// GoogleTest finds this overload through the argument's type, so a failing case shows its key name
// instead of the struct's raw bytes.
void PrintTo(const NamedKeyCase& key, std::ostream* out) {
  *out << key.name;
}

class KeyNameTest : public testing::TestWithParam<NamedKeyCase> {};

TEST_P(KeyNameTest, GivesBiosCharacterAndScanCode) {
  const NamedKeyCase& expected = GetParam();
  host::PcKey key;
  ASSERT_TRUE(host::PcKeyFromName(expected.name, key));
  EXPECT_EQ(key.ch, expected.ch);
  EXPECT_EQ(key.scan, expected.scan);
  EXPECT_EQ(key.mods, expected.mods);
}

// Rows that share a scan code differ by modifier: "1" and "!" are both 0x02, the second with
// kModShift. Keys that type nothing expect ch 0, and Ctrl+c expects 3, the letter's place in the
// alphabet. Case matters for a single letter but not for "escape".
INSTANTIATE_TEST_SUITE_P(
    UsLayout, KeyNameTest,
    testing::Values(NamedKeyCase{"a", 'a', 0x1E, 0}, NamedKeyCase{"A", 'A', 0x1E, host::kModShift},
                    NamedKeyCase{"1", '1', 0x02, 0}, NamedKeyCase{"!", '!', 0x02, host::kModShift},
                    NamedKeyCase{"/", '/', 0x35, 0}, NamedKeyCase{"?", '?', 0x35, host::kModShift},
                    NamedKeyCase{"#", '#', 0x04, host::kModShift},
                    NamedKeyCase{"+", '+', 0x0D, host::kModShift},
                    NamedKeyCase{"Enter", 13, 0x1C, 0}, NamedKeyCase{"Escape", 27, 0x01, 0},
                    NamedKeyCase{"Backspace", 8, 0x0E, 0}, NamedKeyCase{"Tab", 9, 0x0F, 0},
                    NamedKeyCase{"Shift+Tab", 0, 0x0F, host::kModShift},
                    NamedKeyCase{"Space", 32, 0x39, 0}, NamedKeyCase{"Up", 0, 0x48, 0},
                    NamedKeyCase{"Down", 0, 0x50, 0}, NamedKeyCase{"Left", 0, 0x4B, 0},
                    NamedKeyCase{"Right", 0, 0x4D, 0}, NamedKeyCase{"Home", 0, 0x47, 0},
                    NamedKeyCase{"End", 0, 0x4F, 0}, NamedKeyCase{"PgUp", 0, 0x49, 0},
                    NamedKeyCase{"PgDn", 0, 0x51, 0}, NamedKeyCase{"Ins", 0, 0x52, 0},
                    NamedKeyCase{"Del", 0, 0x53, 0}, NamedKeyCase{"F1", 0, 0x3B, 0},
                    NamedKeyCase{"F10", 0, 0x44, 0}, NamedKeyCase{"F11", 0, 0x85, 0},
                    NamedKeyCase{"F12", 0, 0x86, 0}, NamedKeyCase{"escape", 27, 0x01, 0},
                    NamedKeyCase{"Shift+a", 'A', 0x1E, host::kModShift},
                    NamedKeyCase{"Ctrl+c", 3, 0x2E, host::kModCtrl},
                    NamedKeyCase{"Alt+x", 0, 0x2D, host::kModAlt},
                    NamedKeyCase{"Shift+F1", 0, 0x3B, host::kModShift},
                    NamedKeyCase{"Ctrl+Shift+Tab", 0, 0x0F, host::kModShift | host::kModCtrl}));

TEST(KeyNameTest, RefusesWhatNoKeyTypes) {
  host::PcKey key;
  for (const char* name : {"", "F13", "Enterr", "Meta+a", "Shift+", "\x80", "Shift+Foo"}) {
    EXPECT_FALSE(host::PcKeyFromName(name, key)) << name;
  }
}

TEST(KeyNameTest, EveryPrintableCharacterRoundTripsThroughItsScanCode) {
  for (int c = 32; c < 127; ++c) {
    host::PcKey key;
    ASSERT_TRUE(host::PcKeyFromChar(static_cast<char>(c), key)) << c;
    // The modifiers go back along with the scan code because 0x02 alone could mean '1' or '!'. A
    // fresh key keeps the first lookup's character out of the result.
    host::PcKey again;
    ASSERT_TRUE(host::PcKeyFromScan(key.scan, key.mods, again));
    EXPECT_EQ(again.ch, c);
  }
}

}  // namespace
