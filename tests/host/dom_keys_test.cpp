#include "host/web/dom_keys.h"

#include <gtest/gtest.h>

#include "host/host.h"

namespace {

struct DomKeyCase {
  const char* code;
  uint8_t mods;
  bool caps;
  bool num;
  int ch;
  int scan;
};

void PrintTo(const DomKeyCase& key, std::ostream* out) {
  *out << key.code << " mods " << int{key.mods} << (key.caps ? " caps" : "")
       << (key.num ? " num" : "");
}

class DomKeyTest : public testing::TestWithParam<DomKeyCase> {};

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

TEST(DomKeyTest, KeysThePcDoesNotHaveGiveNothing) {
  host::PcKey key;
  for (const char* code : {"MetaLeft", "ContextMenu", "AudioVolumeUp", "", "Keyd"}) {
    EXPECT_FALSE(host::web::PcKeyFromDomCode(code, {}, key)) << code;
  }
}

}  // namespace
