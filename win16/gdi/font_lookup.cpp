// Font files through fontconfig's library: no fixed folders, no shell.
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win16/gdi/private/font_lookup.h"

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Chars(const std::string& s) {
  return reinterpret_cast<const FcChar8*>(s.c_str());
}

// A family name as fontconfig compares it: without regard to case or blanks.
std::string FoldFamily(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool IsGeneric(const std::string& family) {
  const std::string name = FoldFamily(family);
  return name == "sans-serif" || name == "sans" || name == "serif" || name == "monospace" ||
         name == "mono";
}

// Whether one of the matched font's family names is one asked for.
bool HasFamily(FcPattern* font, const std::vector<std::string>& families) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    const std::string found = FoldFamily(reinterpret_cast<const char*>(name));
    for (const std::string& family : families) {
      if (FoldFamily(family) == found) return true;
    }
  }
  return false;
}

std::string Describe(const std::vector<std::string>& families, bool bold, bool italic) {
  std::string out;
  for (const std::string& family : families) {
    if (!out.empty()) out += ", ";
    out += '"';
    out += family;
    out += '"';
  }
  if (bold) out += " bold";
  if (italic) out += " italic";
  return out;
}

}  // namespace

FontFileMatch FindFontFile(const std::vector<std::string>& families, bool bold, bool italic) {
  FontFileMatch result;
  const std::string wanted = Describe(families, bold, italic);
  if (families.empty()) {
    result.error = "no font family asked for";
    return result;
  }
  // FcInit reads the machine's configuration once; later calls return at once. What it keeps is
  // handed back when the program ends, so that a leak checker sees only the program's own.
  static const bool configured = [] {
    if (FcInit() == FcFalse) return false;
    std::atexit(FcFini);
    return true;
  }();
  if (!configured) {
    result.error = "fontconfig could not read its configuration";
    return result;
  }
  Pattern pattern(FcPatternCreate());
  if (pattern == nullptr) {
    result.error = "out of memory";
    return result;
  }
  bool anyFamily = false;
  for (const std::string& family : families) {
    FcPatternAddString(pattern.get(), FC_FAMILY, Chars(family));
    anyFamily = anyFamily || IsGeneric(family);
  }
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Faces of normal width: a family such as "DejaVu Sans" also names its condensed faces.
  FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult status = FcResultNoMatch;
  Pattern font(FcFontMatch(nullptr, pattern.get(), &status));
  if (font == nullptr) {
    result.error = "no installed font matches " + wanted;
    return result;
  }
  if (!anyFamily && !HasFamily(font.get(), families)) {
    result.error = "no installed font of the family " + wanted;
    return result;
  }
  FcChar8* file = nullptr;
  if (FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
    result.error = "the font matching " + wanted + " names no file";
    return result;
  }
  const std::string path(reinterpret_cast<const char*>(file));
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    result.error = "the font file " + path + " matching " + wanted + " is not a file";
    return result;
  }
  int index = 0;
  if (FcPatternGetInteger(font.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  result.file = path;
  result.index = index;
  return result;
}
