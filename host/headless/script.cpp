/*
 * Turns script text into a timeline of timed items. ParseScript cuts the text into lines and feeds
 * them to one LineParser, which writes straight into the result and carries the virtual clock from
 * line to line. Only a wait moves that clock, so commands between two waits share one time and the
 * items stay in time order. The first bad line ends the parse and empties the timeline, so a
 * caller gets a whole script or an error.
 */
#include "host/headless/script.h"

#include <algorithm>
#include <charconv>

#include "host/key_names.h"

namespace host {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

// Splits off the next blank-separated word.
std::string_view NextWord(std::string_view& rest) {
  rest = TrimLeft(rest);
  size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  // The blank that ended the word stays in rest. ParseLine drops exactly that one before a text
  // argument, so further leading blanks belong to the text.
  rest.remove_prefix(end);
  return word;
}

// What remains after a command's fixed arguments may only be a comment.
bool OnlyCommentLeft(std::string_view rest) {
  rest = TrimLeft(rest);
  return rest.empty() || rest.front() == '#';
}

// A text argument runs to the end of the line; a '#' after a blank starts a comment instead.
std::string_view TextArgument(std::string_view rest) {
  // The scan starts at 1, so a '#' that opens the text is text: "type #5" types both characters.
  // In "a #b" the '#' is at 2 and the result is "a"; one blank goes with the comment, earlier ones
  // stay.
  for (size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] == '#' && IsBlank(rest[i - 1])) return rest.substr(0, i - 1);
  }
  return rest;
}

bool ParseNumber(std::string_view word, uint64_t max, uint64_t& value) {
  if (word.empty()) return false;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars takes no sign or leading blank and stops at the first non-digit, so "12px" fails
  // the end test. value may already be changed when this is false.
  return error == std::errc() && end == word.data() + word.size() && value <= max;
}

struct LineParser {
  ScriptParse& parse;
  const std::vector<std::string>& extraVerbs;
  uint64_t now = 0;

  bool Fail(std::string reason) {
    parse.ok = false;
    parse.error = std::move(reason);
    return false;
  }

  void Deliver(const Event& event) {
    ScriptItem item;
    item.timeMs = now;
    item.event = event;
    parse.items.push_back(std::move(item));
  }

  void DeliverKey(const PcKey& key) {
    Event event;
    event.type = EventType::Key;
    event.ch = key.ch;
    event.scan = key.scan;
    event.mods = key.mods;
    Deliver(event);
  }

  bool ParsePoint(std::string_view& rest, std::string_view verb, int16_t& x, int16_t& y) {
    // Both words are taken before either is checked, so "click 5" reports a missing coordinate. x
    // and y are set only when both are valid.
    std::string_view xWord = NextWord(rest);
    std::string_view yWord = NextWord(rest);
    if (xWord.empty() || yWord.empty()) {
      return Fail(std::string(verb) + " needs X and Y");
    }
    uint64_t xValue = 0;
    uint64_t yValue = 0;
    if (!ParseNumber(xWord, kScreenWidth - 1, xValue)) {
      return Fail("bad X \"" + std::string(xWord) + "\" (0 to 639)");
    }
    if (!ParseNumber(yWord, kScreenHeight - 1, yValue)) {
      return Fail("bad Y \"" + std::string(yWord) + "\" (0 to 479)");
    }
    x = static_cast<int16_t>(xValue);
    y = static_cast<int16_t>(yValue);
    return true;
  }

  bool ParseLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view rest = TrimLeft(line);
    if (rest.empty() || rest.front() == '#') return true;
    std::string_view verb = NextWord(rest);
    // The text of `type` and of the program's verbs starts after exactly one blank.
    std::string_view text = rest.empty() ? rest : rest.substr(1);

    if (verb == "key") {
      std::string_view name = NextWord(rest);
      if (name.empty()) return Fail("key needs a key name or character");
      PcKey key;
      if (!PcKeyFromName(name, key)) return Fail("unknown key \"" + std::string(name) + "\"");
      if (!OnlyCommentLeft(rest)) return Fail("key takes one key");
      DeliverKey(key);
      return true;
    }
    if (verb == "type") {
      text = TextArgument(text);
      if (text.empty()) return Fail("type needs text");
      for (char c : text) {
        PcKey key;
        // A byte outside the key tables fails here; the cast below reports 0xC3 as 195, not as a
        // negative number. Keys already delivered for this line are dropped by ParseScript.
        if (!PcKeyFromChar(c, key)) {
          return Fail("cannot type character code " +
                      std::to_string(static_cast<unsigned char>(c)));
        }
        DeliverKey(key);
      }
      return true;
    }
    if (verb == "click" || verb == "rclick" || verb == "move") {
      Event event;
      if (!ParsePoint(rest, verb, event.x, event.y)) return false;
      if (!OnlyCommentLeft(rest)) return Fail(std::string(verb) + " takes X and Y only");
      // A click is three items at one moment: the move, with no button yet, then press and release
      // at the same point. Deliver copies the event, so it can be changed and sent again.
      event.type = EventType::MouseMove;
      Deliver(event);
      if (verb == "move") return true;
      event.button = verb == "click" ? MouseButton::Left : MouseButton::Right;
      event.type = EventType::MouseDown;
      Deliver(event);
      event.type = EventType::MouseUp;
      Deliver(event);
      return true;
    }
    if (verb == "wait") {
      std::string_view word = NextWord(rest);
      uint64_t ms = 0;
      // A day of virtual time is far beyond any test and keeps the clock clear of overflow.
      if (!ParseNumber(word, 86'400'000, ms)) {
        return Fail("wait needs milliseconds, not \"" + std::string(word) + "\"");
      }
      if (!OnlyCommentLeft(rest)) return Fail("wait takes one number");
      now += ms;
      return true;
    }
    if (verb == "snap") {
      std::string_view name = NextWord(rest);
      if (!OnlyCommentLeft(rest)) return Fail("snap takes one file name");
      if (name.size() <= 4 || !name.ends_with(".png")) return Fail("snap needs NAME.png");
      // Any ".." is refused, even inside a name such as "x..png".
      if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
          name.find("..") != std::string_view::npos) {
        return Fail("snap name \"" + std::string(name) + "\" must stay in the output directory");
      }
      ScriptItem item;
      item.timeMs = now;
      item.kind = ScriptItemKind::Snap;
      item.snapName = std::string(name);
      parse.items.push_back(std::move(item));
      return true;
    }
    if (verb == "close") {
      if (!OnlyCommentLeft(rest)) return Fail("close takes nothing");
      Event event;
      event.type = EventType::Close;
      Deliver(event);
      return true;
    }
    // The host's own verbs were tried first, so a program verb of the same name never gets here.
    // With "answer" registered, "answer yes # note" gives the argument "yes"; unlike for type, the
    // argument may be empty.
    if (std::find(extraVerbs.begin(), extraVerbs.end(), verb) != extraVerbs.end()) {
      Event event;
      event.type = EventType::Command;
      event.verb = std::string(verb);
      event.argument = std::string(TextArgument(text));
      Deliver(event);
      return true;
    }
    return Fail("unknown command \"" + std::string(verb) + "\"");
  }
};

}  // namespace

ScriptParse ParseScript(std::string_view text, const std::vector<std::string>& extraVerbs) {
  ScriptParse parse;
  LineParser parser{parse, extraVerbs};
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final newline the last line runs to the end of the text; with one, no extra empty
    // line is counted.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.find('\0') != std::string_view::npos) {
      parser.Fail("the script is not text");
    } else {
      parser.ParseLine(line);
    }
    if (!parse.ok) {
      parse.errorLine = lineNumber;
      parse.items.clear();
      return parse;
    }
  }
  parse.endMs = parser.now;
  return parse;
}

}  // namespace host
