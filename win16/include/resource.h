// Compiled resources: what win16_rc makes of a resource script, linked into the program as data,
// and the lookups that DialogBox, CreateDialog and LoadIcon make in it.
#pragma once

#include <cstdint>
#include <string_view>

enum class ResourceKind : uint8_t { Dialog, Icon };

struct DialogItemTemplate {
  std::string_view className;  // "BUTTON", "STATIC", "EDIT"
  std::string_view text;
  int16_t id;
  uint32_t style;
  int16_t x, y, cx, cy;  // dialog units
};

struct DialogTemplate {
  uint16_t number;        // 0 when the dialog is known by name only
  std::string_view name;  // empty when it has a number
  uint32_t style;
  int16_t x, y, cx, cy;  // dialog units; cx, cy the client area
  std::string_view caption;
  int16_t pointSize;
  std::string_view faceName;
  const DialogItemTemplate* items;
  uint16_t itemCount;
};

// One hex digit (the 16-colour palette index) per pixel, '.' transparent, one line per row.
struct IconTemplate {
  uint16_t number;
  std::string_view name;
  int16_t width, height;
  std::string_view pixels;
};

struct NameTableEntry {
  std::string_view name;  // upper case
  ResourceKind kind;
  uint16_t number;
};

struct ResourceModule {
  const DialogTemplate* dialogs;
  uint16_t dialogCount;
  const IconTemplate* icons;
  uint16_t iconCount;
  const NameTableEntry* names;
  uint16_t nameCount;
};

// Generated code registers its module at start-up.
bool RegisterResourceModule(const ResourceModule* module);

// Lookup by name (case-insensitive, through the name table when the resource has a number) or by
// number ("#3" or MAKEINTRESOURCE(3)). Null when there is none.
const DialogTemplate* FindDialogTemplate(const char* name);
const IconTemplate* FindIconTemplate(const char* name);
