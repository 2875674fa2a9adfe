/*
 * Parses an execute text such as [CreateGroup(Games)][ShowGroup(Games)] into names and arguments,
 * without checking that a command exists. One Cursor moves forward through the text:
 * ParseProgmanCommands finds each '[', ParseCommand reads up to its ']', and ParseArgument stops
 * on the ',' or ')' that ParseCommand then consumes. Errors give the offset where reading stopped.
 */
#include "progman/progman_commands.h"

namespace {

// DDE texts are sent with their terminating NUL; anything after it is not part of the command.
std::string_view UpToNul(std::string_view text) {
  size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

struct Cursor {
  std::string_view text;
  size_t at = 0;
  bool AtEnd() const { return at >= text.size(); }
  // '\0' can only mean the end here, because UpToNul has cut the text before its first NUL.
  char Peek() const { return AtEnd() ? '\0' : text[at]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text[at])) ++at;
  }
};

bool Fail(std::string& error, const std::string& reason, size_t at) {
  error = reason + " at offset " + std::to_string(at);
  return false;
}

// The quoted text "a ""b""" gives a "b", blanks kept. Unquoted, blanks inside stay and outer ones
// go, so C:\A B followed by a blank gives C:\A B.
bool ParseArgument(Cursor& c, std::string& argument, std::string& error) {
  c.SkipBlanks();
  argument.clear();
  if (c.Peek() == '"') {
    ++c.at;
    for (;;) {
      if (c.AtEnd()) return Fail(error, "unterminated quoted argument", c.at);
      char ch = c.text[c.at++];
      if (ch != '"') {
        argument += ch;
      } else if (c.Peek() == '"') {
        argument += '"';
        ++c.at;
      } else {
        break;
      }
    }
    c.SkipBlanks();
    if (c.Peek() != ',' && c.Peek() != ')')
      return Fail(error, "text after a quoted argument", c.at);
    return true;
  }
  while (!c.AtEnd() && c.Peek() != ',' && c.Peek() != ')') {
    char ch = c.text[c.at];
    if (ch == '(' || ch == '[' || ch == ']' || ch == '"') {
      return Fail(error, std::string("unexpected '") + ch + "' in an argument", c.at);
    }
    argument += ch;
    ++c.at;
  }
  while (!argument.empty() && IsBlank(argument.back())) argument.pop_back();
  return true;
}

bool ParseCommand(Cursor& c, ProgmanCommand& command, std::string& error) {
  // The caller has already seen the '[' here.
  ++c.at;  // '['
  c.SkipBlanks();
  size_t start = c.at;
  while (!c.AtEnd() && IsNameChar(c.Peek())) ++c.at;
  if (c.at == start) return Fail(error, "missing command name", c.at);
  command.name = std::string(c.text.substr(start, c.at - start));
  command.arguments.clear();
  c.SkipBlanks();
  if (c.Peek() == '(') {
    ++c.at;
    c.SkipBlanks();
    // () gives no arguments at all, whereas (,) gives two empty ones.
    if (c.Peek() == ')') {
      ++c.at;
    } else {
      for (;;) {
        std::string argument;
        if (!ParseArgument(c, argument, error)) return false;
        command.arguments.push_back(std::move(argument));
        if (c.Peek() == ',') {
          ++c.at;
          continue;
        }
        if (c.Peek() == ')') {
          ++c.at;
          break;
        }
        return Fail(error, "unterminated argument list", c.at);
      }
    }
    c.SkipBlanks();
  }
  if (c.Peek() != ']') return Fail(error, "expected ']'", c.at);
  ++c.at;
  return true;
}

}  // namespace

bool ParseProgmanCommands(std::string_view text, std::vector<ProgmanCommand>& commands,
                          std::string& error) {
  commands.clear();
  Cursor c{UpToNul(text), 0};
  std::vector<ProgmanCommand> parsed;
  c.SkipBlanks();
  if (c.AtEnd()) return Fail(error, "no command", 0);
  while (!c.AtEnd()) {
    if (c.Peek() != '[') return Fail(error, "expected '['", c.at);
    ProgmanCommand command;
    if (!ParseCommand(c, command, error)) return false;
    parsed.push_back(std::move(command));
    c.SkipBlanks();
  }
  // Handed over only once the whole text has parsed, so a fault in the last command leaves
  // commands empty.
  commands = std::move(parsed);
  return true;
}
