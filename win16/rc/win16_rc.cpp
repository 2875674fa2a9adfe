// win16_rc: the resource compiler. Reads a resource script (DIALOG, ICON, NAMETABLE, #define,
// #include) and writes C++ data for win16/include/resource.h, registered at start-up.
//
//   win16_rc SCRIPT.rc OUT.cpp [OUT.d]
//
// Errors name the file and line; nothing is written then.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Failure {
  std::string message;
};

struct Token {
  enum Kind { Name, Number, String, Punct, End } kind = End;
  std::string text;
  long value = 0;
  std::string file;
  int line = 0;
};

// Style names a script may use, with their Windows values.
const std::map<std::string, long>& Constants() {
  static const std::map<std::string, long> constants = {
      {"WS_OVERLAPPED", 0x00000000L},
      {"WS_POPUP", 0x80000000L},
      {"WS_CHILD", 0x40000000L},
      {"WS_MINIMIZE", 0x20000000L},
      {"WS_VISIBLE", 0x10000000L},
      {"WS_DISABLED", 0x08000000L},
      {"WS_CLIPSIBLINGS", 0x04000000L},
      {"WS_CLIPCHILDREN", 0x02000000L},
      {"WS_MAXIMIZE", 0x01000000L},
      {"WS_CAPTION", 0x00C00000L},
      {"WS_BORDER", 0x00800000L},
      {"WS_DLGFRAME", 0x00400000L},
      {"WS_VSCROLL", 0x00200000L},
      {"WS_HSCROLL", 0x00100000L},
      {"WS_SYSMENU", 0x00080000L},
      {"WS_THICKFRAME", 0x00040000L},
      {"WS_GROUP", 0x00020000L},
      {"WS_TABSTOP", 0x00010000L},
      {"WS_MINIMIZEBOX", 0x00020000L},
      {"WS_MAXIMIZEBOX", 0x00010000L},
      {"DS_ABSALIGN", 0x01L},
      {"DS_SYSMODAL", 0x02L},
      {"DS_LOCALEDIT", 0x20L},
      {"DS_SETFONT", 0x40L},
      {"DS_MODALFRAME", 0x80L},
      {"DS_NOIDLEMSG", 0x100L},
      {"BS_PUSHBUTTON", 0x00L},
      {"BS_DEFPUSHBUTTON", 0x01L},
      {"BS_CHECKBOX", 0x02L},
      {"BS_AUTOCHECKBOX", 0x03L},
      {"BS_RADIOBUTTON", 0x04L},
      {"BS_GROUPBOX", 0x07L},
      {"BS_AUTORADIOBUTTON", 0x09L},
      {"SS_LEFT", 0x00L},
      {"SS_CENTER", 0x01L},
      {"SS_RIGHT", 0x02L},
      {"SS_ICON", 0x03L},
      {"SS_BLACKRECT", 0x04L},
      {"SS_SIMPLE", 0x0BL},
      {"SS_LEFTNOWORDWRAP", 0x0CL},
      {"SS_NOPREFIX", 0x80L},
      {"ES_LEFT", 0x00L},
      {"ES_CENTER", 0x01L},
      {"ES_RIGHT", 0x02L},
      {"ES_MULTILINE", 0x04L},
      {"ES_UPPERCASE", 0x08L},
      {"ES_LOWERCASE", 0x10L},
      {"ES_PASSWORD", 0x20L},
      {"ES_AUTOVSCROLL", 0x40L},
      {"ES_AUTOHSCROLL", 0x80L},
      {"ES_NOHIDESEL", 0x100L},
      {"ES_READONLY", 0x800L},
  };
  return constants;
}

constexpr long kChildVisible = 0x40000000L | 0x10000000L;

class Lexer {
 public:
  Lexer(std::string text, std::string file)
      : source(std::move(text)), sourceName(std::move(file)) {}

  // Preprocessor lines come back as Name tokens "#define"/"#include" followed by their rest.
  Token Next() {
    SkipSpace();
    Token t;
    t.file = sourceName;
    t.line = lineNumber;
    if (cursor >= source.size()) return t;
    const char c = source[cursor];
    if (c == '#') {
      size_t end = cursor + 1;
      while (end < source.size() && std::isalpha(static_cast<unsigned char>(source[end]))) ++end;
      t.kind = Token::Name;
      t.text = source.substr(cursor, end - cursor);
      cursor = end;
      return t;
    }
    if (c == '"') {
      t.kind = Token::String;
      ++cursor;
      for (;;) {
        if (cursor >= source.size() || source[cursor] == '\n') throw Fail(t, "unterminated string");
        char d = source[cursor++];
        if (d == '"') {
          if (cursor < source.size() && source[cursor] == '"') {
            t.text += '"';
            ++cursor;
            continue;
          }
          break;
        }
        if (d == '\\' && cursor < source.size()) {
          const char e = source[cursor++];
          d = e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
        t.text += d;
      }
      return t;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t end = cursor;
      while (end < source.size() && std::isalnum(static_cast<unsigned char>(source[end]))) ++end;
      t.kind = Token::Number;
      t.text = source.substr(cursor, end - cursor);
      char* stop = nullptr;
      t.value = std::strtol(t.text.c_str(), &stop, 0);
      if (*stop == 'L' || *stop == 'l') ++stop;
      if (*stop != '\0') throw Fail(t, "bad number \"" + t.text + "\"");
      cursor = end;
      return t;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t end = cursor;
      while (end < source.size() &&
             (std::isalnum(static_cast<unsigned char>(source[end])) || source[end] == '_')) {
        ++end;
      }
      t.kind = Token::Name;
      t.text = source.substr(cursor, end - cursor);
      cursor = end;
      return t;
    }
    if (std::string(",|(){}-").find(c) != std::string::npos) {
      t.kind = Token::Punct;
      t.text = std::string(1, c);
      ++cursor;
      return t;
    }
    throw Fail(t, std::string("unexpected character '") + c + "'");
  }

  // The rest of the current line (for #define values).
  std::string RestOfLine() {
    size_t end = source.find('\n', cursor);
    if (end == std::string::npos) end = source.size();
    std::string rest = source.substr(cursor, end - cursor);
    cursor = end;
    const size_t comment = rest.find("//");
    if (comment != std::string::npos) rest.resize(comment);
    return rest;
  }

  static Failure Fail(const Token& t, const std::string& what) {
    return {t.file + ":" + std::to_string(t.line) + ": " + what};
  }

 private:
  void SkipSpace() {
    for (;;) {
      while (cursor < source.size() && std::isspace(static_cast<unsigned char>(source[cursor]))) {
        if (source[cursor] == '\n') ++lineNumber;
        ++cursor;
      }
      if (source.compare(cursor, 2, "//") == 0) {
        while (cursor < source.size() && source[cursor] != '\n') ++cursor;
        continue;
      }
      if (source.compare(cursor, 2, "/*") == 0) {
        const size_t end = source.find("*/", cursor + 2);
        const size_t stop = end == std::string::npos ? source.size() : end + 2;
        for (size_t i = cursor; i < stop; ++i) lineNumber += source[i] == '\n';
        cursor = stop;
        continue;
      }
      return;
    }
  }

  std::string source;
  std::string sourceName;
  size_t cursor = 0;
  int lineNumber = 1;
};

struct Item {
  std::string className, text;
  long id = 0, style = 0, x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog {
  long number = 0;
  std::string name;
  long style = 0x80000000L | 0x00800000L | 0x00080000L;  // WS_POPUP | WS_BORDER | WS_SYSMENU
  long x = 0, y = 0, cx = 0, cy = 0;
  std::string caption, face;
  long pointSize = 0;
  std::vector<Item> items;
};

struct Icon {
  long number = 0;
  std::string name;
  int width = 0, height = 0;
  std::string pixels;
};

struct NameEntry {
  std::string name;
  std::string kind;
  long number = 0;
};

struct Script {
  std::map<std::string, long> defines;
  std::vector<Dialog> dialogs;
  std::vector<Icon> icons;
  std::vector<NameEntry> names;
  std::vector<std::string> inputs;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{path.string() + ": cannot read"};
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class Parser {
 public:
  Parser(Script& script, const fs::path& file)
      : parsed(script), scriptDir(file.parent_path()), lexer(ReadFile(file), file.string()) {
    parsed.inputs.push_back(fs::absolute(file).string());
    Advance();
  }

  void Run() {
    while (token.kind != Token::End) Statement();
  }

 private:
  void Advance() { token = lexer.Next(); }

  Failure Fail(const std::string& what) const { return Lexer::Fail(token, what); }

  bool IsPunct(const char* p) const { return token.kind == Token::Punct && token.text == p; }
  bool IsWord(const char* w) const { return token.kind == Token::Name && Upper(token.text) == w; }

  void Expect(const char* p) {
    if (!IsPunct(p)) throw Fail(std::string("expected '") + p + "'");
    Advance();
  }

  void Comma() { Expect(","); }

  std::string String() {
    if (token.kind != Token::String) throw Fail("expected a quoted text");
    std::string s = token.text;
    Advance();
    return s;
  }

  long Term() {
    if (IsWord("NOT")) throw Fail("NOT only inside a style");
    if (IsPunct("-")) {
      Advance();
      return -Term();
    }
    if (IsPunct("(")) {
      Advance();
      const long v = Expression();
      Expect(")");
      return v;
    }
    if (token.kind == Token::Number) {
      const long v = token.value;
      Advance();
      return v;
    }
    if (token.kind == Token::Name) {
      long v = 0;
      if (auto d = parsed.defines.find(token.text); d != parsed.defines.end()) {
        v = d->second;
      } else if (auto c = Constants().find(token.text); c != Constants().end()) {
        v = c->second;
      } else {
        throw Fail("unknown name \"" + token.text + "\"");
      }
      Advance();
      return v;
    }
    throw Fail("expected a number");
  }

  long Expression() {
    long v = Term();
    while (IsPunct("|")) {
      Advance();
      v |= Term();
    }
    return v;
  }

  // A style: terms joined by |, where NOT x takes x away from the statement's default.
  long Style(long base) {
    long v = base;
    for (;;) {
      if (IsWord("NOT")) {
        Advance();
        v &= ~Term();
      } else {
        v |= Term();
      }
      if (!IsPunct("|")) return v;
      Advance();
    }
  }

  void Define() {
    Advance();
    if (token.kind != Token::Name) throw Fail("#define needs a name");
    const std::string name = token.text;
    const int line = token.line;
    const std::string rest = lexer.RestOfLine();
    Lexer sub(rest, token.file);
    Token value = sub.Next();
    bool negative = false;
    if (value.kind == Token::Punct && value.text == "-") {
      negative = true;
      value = sub.Next();
    }
    if (value.kind != Token::Number) {
      throw Failure{token.file + ":" + std::to_string(line) + ": #define " + name +
                    " needs a number"};
    }
    parsed.defines[name] = negative ? -value.value : value.value;
    Advance();
  }

  void Include() {
    Advance();
    const std::string file = String();
    Parser nested(parsed, scriptDir / file);
    nested.Run();
  }

  // A resource is known by number when its name is a number or a #define, else by its name.
  void NameOf(const Token& t, long& number, std::string& name) {
    if (t.kind == Token::Number) {
      number = t.value;
    } else if (auto d = parsed.defines.find(t.text); d != parsed.defines.end()) {
      number = d->second;
    } else {
      name = Upper(t.text);
    }
  }

  void Statement() {
    if (token.text == "#define") return Define();
    if (token.text == "#include") return Include();
    if (IsWord("NAMETABLE")) return NameTable();
    if (token.kind != Token::Name && token.kind != Token::Number) {
      throw Fail("expected a resource name");
    }
    const Token name = token;
    Advance();
    if (IsWord("DIALOG")) return DialogStatement(name);
    if (IsWord("ICON")) return IconStatement(name);
    throw Fail("expected DIALOG or ICON after \"" + name.text + "\"");
  }

  void Begin() {
    if (IsWord("BEGIN") || IsPunct("{")) return Advance();
    throw Fail("expected BEGIN");
  }
  bool AtEnd() const { return IsWord("END") || IsPunct("}"); }

  void NameTable() {
    Advance();
    Begin();
    while (!AtEnd()) {
      if (token.kind == Token::End) throw Fail("NAMETABLE without END");
      NameEntry e;
      e.name = Upper(String());
      Comma();
      if (!IsWord("DIALOG") && !IsWord("ICON")) throw Fail("expected DIALOG or ICON");
      e.kind = Upper(token.text);
      Advance();
      Comma();
      e.number = Expression();
      if (e.number <= 0 || e.number > 0xFFFF) throw Fail("resource numbers run from 1 to 65535");
      parsed.names.push_back(e);
    }
    Advance();
  }

  void IconStatement(const Token& nameToken) {
    Advance();
    Icon icon;
    NameOf(nameToken, icon.number, icon.name);
    const Token fileToken = token;
    const fs::path file = scriptDir / String();
    parsed.inputs.push_back(fs::absolute(file).string());
    const std::string text = ReadFile(file);
    std::istringstream lines(text);
    std::string row;
    int y = 0;
    while (std::getline(lines, row)) {
      if (!row.empty() && row.back() == '\r') row.pop_back();
      if (row.empty() || row[0] == '#') continue;
      for (char c : row) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '.') {
          throw Lexer::Fail(fileToken, file.string() + " row " + std::to_string(y + 1) + ": '" +
                                           std::string(1, c) + "' is not a hex digit or '.'");
        }
      }
      if (icon.width == 0) icon.width = static_cast<int>(row.size());
      if (static_cast<int>(row.size()) != icon.width) {
        throw Lexer::Fail(fileToken, file.string() + " row " + std::to_string(y + 1) +
                                         " is not as wide as the first");
      }
      icon.pixels += row + "\n";
      ++y;
    }
    icon.height = y;
    if (icon.width != 32 || icon.height != 32) {
      throw Lexer::Fail(fileToken, file.string() + ": an icon is 32x32 pixels, this one is " +
                                       std::to_string(icon.width) + "x" +
                                       std::to_string(icon.height));
    }
    parsed.icons.push_back(icon);
  }

  void Numbers(std::vector<long*> out) {
    for (size_t i = 0; i < out.size(); ++i) {
      if (i > 0) Comma();
      *out[i] = Expression();
    }
  }

  void DialogStatement(const Token& nameToken) {
    Advance();
    Dialog d;
    NameOf(nameToken, d.number, d.name);
    Numbers({&d.x, &d.y, &d.cx, &d.cy});
    for (;;) {
      if (IsWord("STYLE")) {
        Advance();
        d.style = Style(0);
      } else if (IsWord("CAPTION")) {
        Advance();
        d.caption = String();
        d.style |= 0x00C00000L;
      } else if (IsWord("FONT")) {
        Advance();
        d.pointSize = Expression();
        Comma();
        d.face = String();
        d.style |= 0x40L;
      } else {
        break;
      }
    }
    Begin();
    while (!AtEnd()) {
      if (token.kind == Token::End) throw Fail("DIALOG without END");
      d.items.push_back(Control());
    }
    Advance();
    parsed.dialogs.push_back(d);
  }

  Item Control() {
    if (token.kind != Token::Name) throw Fail("expected a control");
    const std::string kind = Upper(token.text);
    Advance();
    Item item;
    struct Kind {
      const char* word;
      const char* className;
      long style;
    };
    static const Kind kinds[] = {
        {"LTEXT", "STATIC", 0x00L | 0x00020000L},
        {"RTEXT", "STATIC", 0x02L | 0x00020000L},
        {"CTEXT", "STATIC", 0x01L | 0x00020000L},
        {"PUSHBUTTON", "BUTTON", 0x00L | 0x00010000L},
        {"DEFPUSHBUTTON", "BUTTON", 0x01L | 0x00010000L},
        {"GROUPBOX", "BUTTON", 0x07L},
        {"ICON", "STATIC", 0x03L},
        {"EDITTEXT", "EDIT", 0x00800000L | 0x00010000L},
    };
    if (kind == "CONTROL") {
      item.text = String();
      Comma();
      item.id = Expression();
      Comma();
      item.className = Upper(String());
      Comma();
      item.style = Style(kChildVisible);
      Comma();
      Numbers({&item.x, &item.y, &item.cx, &item.cy});
      return item;
    }
    const Kind* k = nullptr;
    for (const Kind& candidate : kinds) {
      if (kind == candidate.word) k = &candidate;
    }
    if (k == nullptr) throw Fail("unknown control \"" + kind + "\"");
    item.className = k->className;
    item.style = k->style | kChildVisible;
    if (kind != "EDITTEXT") {
      item.text = String();
      Comma();
    }
    item.id = Expression();
    Comma();
    if (kind == "ICON") {
      Numbers({&item.x, &item.y});
      if (IsPunct(",")) {
        Advance();
        Numbers({&item.cx, &item.cy});
      }
    } else {
      Numbers({&item.x, &item.y, &item.cx, &item.cy});
    }
    if (IsPunct(",")) {
      Advance();
      item.style = Style(item.style);
    }
    return item;
  }

  Script& parsed;
  fs::path scriptDir;
  Lexer lexer;
  Token token;
};

// A C++ string literal that survives any byte.
std::string Literal(const std::string& s) {
  std::string out = "std::string_view(\"";
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == ' ' || c == '%' || c == '.' || c == ',' || c == '&' || c == ':') {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    }
  }
  return out + "\", " + std::to_string(s.size()) + ")";
}

std::string Emit(const Script& s, const std::string& stem) {
  std::ostringstream o;
  o << "// Generated by win16_rc from " << stem << ".rc; do not edit.\n";
  o << "#include \"win16/include/resource.h\"\n\nnamespace {\n\n";
  for (size_t i = 0; i < s.dialogs.size(); ++i) {
    const Dialog& d = s.dialogs[i];
    o << "const DialogItemTemplate kItems" << i << "[] = {\n";
    for (const Item& it : d.items) {
      o << "    {" << Literal(it.className) << ", " << Literal(it.text) << ", " << it.id << ", 0x"
        << std::hex << static_cast<unsigned long>(it.style & 0xFFFFFFFFL) << std::dec << "u, "
        << it.x << ", " << it.y << ", " << it.cx << ", " << it.cy << "},\n";
    }
    if (d.items.empty()) o << "    {}\n";
    o << "};\n";
  }
  o << "\nconst DialogTemplate kDialogs[] = {\n";
  for (size_t i = 0; i < s.dialogs.size(); ++i) {
    const Dialog& d = s.dialogs[i];
    o << "    {" << d.number << ", " << Literal(d.name) << ", 0x" << std::hex
      << static_cast<unsigned long>(d.style & 0xFFFFFFFFL) << std::dec << "u, " << d.x << ", "
      << d.y << ", " << d.cx << ", " << d.cy << ", " << Literal(d.caption) << ", " << d.pointSize
      << ", " << Literal(d.face) << ", kItems" << i << ", " << d.items.size() << "},\n";
  }
  if (s.dialogs.empty()) o << "    {}\n";
  o << "};\n\nconst IconTemplate kIcons[] = {\n";
  for (const Icon& icon : s.icons) {
    o << "    {" << icon.number << ", " << Literal(icon.name) << ", " << icon.width << ", "
      << icon.height << ",\n     " << Literal(icon.pixels) << "},\n";
  }
  if (s.icons.empty()) o << "    {}\n";
  o << "};\n\nconst NameTableEntry kNames[] = {\n";
  for (const NameEntry& n : s.names) {
    o << "    {" << Literal(n.name)
      << ", ResourceKind::" << (n.kind == "DIALOG" ? "Dialog" : "Icon") << ", " << n.number
      << "},\n";
  }
  if (s.names.empty()) o << "    {}\n";
  o << "};\n\nconst ResourceModule kModule{kDialogs, " << s.dialogs.size() << ", kIcons, "
    << s.icons.size() << ", kNames, " << s.names.size() << "};\n";
  o << "[[maybe_unused]] const bool kRegistered = RegisterResourceModule(&kModule);\n\n}  // "
       "namespace\n";
  return o.str();
}

void WriteAtomically(const fs::path& path, const std::string& text) {
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw Failure{temp.string() + ": cannot write"};
  }
  fs::rename(temp, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: win16_rc SCRIPT.rc OUT.cpp [OUT.d]\n");
    return 2;
  }
  try {
    Script script;
    Parser parser(script, argv[1]);
    parser.Run();
    for (const NameEntry& n : script.names) {
      bool found = false;
      for (const Dialog& d : script.dialogs) found |= n.kind == "DIALOG" && d.number == n.number;
      for (const Icon& i : script.icons) found |= n.kind == "ICON" && i.number == n.number;
      if (!found) {
        throw Failure{std::string(argv[1]) + ": the name table's " + n.name + " names " + n.kind +
                      " " + std::to_string(n.number) + ", which the script does not define"};
      }
    }
    WriteAtomically(argv[2], Emit(script, fs::path(argv[1]).stem().string()));
    if (argc == 4) {
      std::string dep = std::string(argv[2]) + ":";
      for (const std::string& in : script.inputs) dep += " " + in;
      WriteAtomically(argv[3], dep + "\n");
    }
  } catch (const Failure& f) {
    std::fprintf(stderr, "win16_rc: %s\n", f.message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "win16_rc: %s\n", e.what());
    return 1;
  }
  return 0;
}
