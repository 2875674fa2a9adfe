/*
 * Checks how ParseScript turns script text into a timeline of input events and snapshots. Refused
 * scripts must give the line, a reason and no items; accepted ones must give items in script
 * order, stamped with the sum of the waits before them. The list of extra verbs passed with the
 * text decides which further commands are accepted, and their text is handed on as an argument.
 */
#include "host/headless/script.h"

#include <gtest/gtest.h>

namespace {

// A line that starts with one of these becomes a Command event carrying the verb and its argument.
const std::vector<std::string> kExtraVerbs = {"press", "answer"};

struct BadScriptCase {
  const char* text;
  int line;
  // Only a piece of the message, looked up with find, so the wording around it may change.
  const char* reasonPart;
};

void PrintTo(const BadScriptCase& bad, std::ostream* out) {
  *out << '"' << bad.text << '"';
}

class BadScriptTest : public testing::TestWithParam<BadScriptCase> {};

TEST_P(BadScriptTest, NamesTheLineAndTheReason) {
  host::ScriptParse parse = host::ParseScript(GetParam().text, kExtraVerbs);
  EXPECT_FALSE(parse.ok);
  EXPECT_EQ(parse.errorLine, GetParam().line);
  EXPECT_NE(parse.error.find(GetParam().reasonPart), std::string::npos) << parse.error;
  EXPECT_TRUE(parse.items.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refused, BadScriptTest,
    testing::Values(
        BadScriptCase{"jump 3", 1, "unknown command"},
        BadScriptCase{"# fine\nkey a\nkey Foo", 3, "unknown key"},
        BadScriptCase{"key", 1, "key needs"}, BadScriptCase{"key a b", 1, "one key"},
        BadScriptCase{"click 640 10", 1, "bad X"}, BadScriptCase{"click 10 480", 1, "bad Y"},
        BadScriptCase{"rclick -1 10", 1, "bad X"}, BadScriptCase{"move 10", 1, "needs X and Y"},
        BadScriptCase{"move 1 2 3", 1, "X and Y only"},
        BadScriptCase{"\n\nwait ten", 3, "wait needs"}, BadScriptCase{"wait 12ms", 1, "wait needs"},
        BadScriptCase{"wait 99999999999999999999", 1, "wait needs"},
        BadScriptCase{"snap ../up.png", 1, "output directory"},
        BadScriptCase{"snap dir/x.png", 1, "output directory"},
        BadScriptCase{"snap shot", 1, "NAME.png"}, BadScriptCase{"snap", 1, "NAME.png"},
        BadScriptCase{"close now", 1, "close takes"}, BadScriptCase{"type", 1, "type needs"},
        BadScriptCase{"type caf\xc3\xa9", 1, "cannot type"}));

TEST(ScriptTest, RefusesABinaryFile) {
  using namespace std::literals;
  // The sv suffix keeps the literal's full length. As a plain C string the text would end at the
  // zero byte, and the parser would see a bare "key" instead.
  host::ScriptParse parse = host::ParseScript("key a\nkey\0b\n"sv, {});
  EXPECT_FALSE(parse.ok);
  EXPECT_EQ(parse.errorLine, 2);
}

TEST(ScriptTest, BuildsTheTimelineInOrder) {
  host::ScriptParse parse = host::ParseScript(
      "# a comment line\n"
      "\n"
      "key Enter   # trailing comment\r\n"
      "wait 250\n"
      "click 639 479\n"
      "type a B\n"
      "wait 50\n"
      "snap table.png\n"
      "press  &OK # the button\n"
      "answer No#1\n"
      "rclick 0 0\n"
      "close\n"
      "wait 100\n",
      kExtraVerbs);
  ASSERT_TRUE(parse.ok) << parse.errorLine << ": " << parse.error;
  using host::EventType;
  struct Expected {
    uint64_t timeMs;
    host::ScriptItemKind kind;
    EventType type;
  };
  // Waits give no row but move the time on for what follows: 0, 250, then 300. A click gives three
  // events at the same time and type gives one Key per character, so the rows are 1 + 3 + 3 + 1 +
  // 2 + 3 + 1 = 14.
  const Expected expected[] = {
      {0, host::ScriptItemKind::Deliver, EventType::Key},
      {250, host::ScriptItemKind::Deliver, EventType::MouseMove},
      {250, host::ScriptItemKind::Deliver, EventType::MouseDown},
      {250, host::ScriptItemKind::Deliver, EventType::MouseUp},
      {250, host::ScriptItemKind::Deliver, EventType::Key},
      {250, host::ScriptItemKind::Deliver, EventType::Key},
      {250, host::ScriptItemKind::Deliver, EventType::Key},
      {300, host::ScriptItemKind::Snap, EventType::Key},
      {300, host::ScriptItemKind::Deliver, EventType::Command},
      {300, host::ScriptItemKind::Deliver, EventType::Command},
      {300, host::ScriptItemKind::Deliver, EventType::MouseMove},
      {300, host::ScriptItemKind::Deliver, EventType::MouseDown},
      {300, host::ScriptItemKind::Deliver, EventType::MouseUp},
      {300, host::ScriptItemKind::Deliver, EventType::Close},
  };
  // Stops the test on a wrong count, since the loop and the checks after it index items without a
  // bounds check.
  ASSERT_EQ(parse.items.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(parse.items[i].timeMs, expected[i].timeMs) << i;
    EXPECT_EQ(parse.items[i].kind, expected[i].kind) << i;
    // A Snap item delivers no event, so the Key in its row only fills the field and is not
    // compared.
    if (expected[i].kind == host::ScriptItemKind::Deliver) {
      EXPECT_EQ(parse.items[i].event.type, expected[i].type) << i;
    }
  }
  // No item follows the last wait, so it shows only here: 250 + 50 + 100 = 400.
  EXPECT_EQ(parse.endMs, 400u);
  EXPECT_EQ(parse.items[0].event.scan, 0x1C);
  EXPECT_EQ(parse.items[2].event.x, 639);
  EXPECT_EQ(parse.items[2].event.y, 479);
  EXPECT_EQ(parse.items[2].event.button, host::MouseButton::Left);
  EXPECT_EQ(parse.items[5].event.ch, ' ');
  EXPECT_EQ(parse.items[6].event.ch, 'B');
  EXPECT_EQ(parse.items[7].snapName, "table.png");
  EXPECT_EQ(parse.items[8].event.verb, "press");
  // One blank separates verb and text; the rest is the program's, up to a blank-led comment.
  EXPECT_EQ(parse.items[8].event.argument, " &OK");
  EXPECT_EQ(parse.items[9].event.argument, "No#1");
  // Item 12 is the MouseUp of rclick, so the release must name the button as well as the press.
  EXPECT_EQ(parse.items[12].event.button, host::MouseButton::Right);
}

// The first blank after the verb is the separator. Of two leading and two trailing blanks, one and
// two are left, each typed as a key.
TEST(ScriptTest, TypeKeepsEveryBlank) {
  host::ScriptParse parse = host::ParseScript("type  x  \n", {});
  ASSERT_TRUE(parse.ok);
  std::string typed;
  for (const host::ScriptItem& item : parse.items) typed += static_cast<char>(item.event.ch);
  EXPECT_EQ(typed, " x  ");
}

TEST(ScriptTest, ExtraVerbsAreOnlyThoseTheProgramNamed) {
  EXPECT_FALSE(host::ParseScript("press OK", {}).ok);
  EXPECT_TRUE(host::ParseScript("press OK", kExtraVerbs).ok);
}

}  // namespace
