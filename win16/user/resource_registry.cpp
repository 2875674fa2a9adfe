// The resource modules linked into the program and the lookups by name and number.
#include <cstdlib>
#include <string>
#include <vector>

#include "win16/include/ascii_case.h"
#include "win16/include/resource.h"
#include "win16/include/user.h"

namespace {

// A function-local static is built on the first call, so a module can register from a static
// initializer whatever the order in which source files are initialized.
std::vector<const ResourceModule*>& Modules() {
  static std::vector<const ResourceModule*> modules;
  return modules;
}

// A resource is asked for by number (MAKEINTRESOURCE or "#n") or by name; a name the name table
// knows stands for its number.
struct Key {
  uint16_t number = 0;
  std::string name;
};

// Number 0 and an empty name mean absent, so a null name gives a key that matches nothing.
Key KeyOf(const char* name, ResourceKind kind) {
  Key key;
  if (name == nullptr) return key;
  if (IS_INTRESOURCE(name)) {
    key.number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
    return key;
  }
  if (name[0] == '#') {
    char* end = nullptr;
    const long n = std::strtol(name + 1, &end, 10);
    // Only a whole decimal number from 1 to 65535 counts: "#12" gives 12, while "#12x", "#0" and
    // "#70000" fall through and are looked up as names.
    if (end != name + 1 && *end == '\0' && n > 0 && n < 65536) {
      key.number = static_cast<uint16_t>(n);
      return key;
    }
  }
  key.name = name;
  // The name stays in the key, so a template can match by either. The scan goes on after a match,
  // so the last one sets the number.
  for (const ResourceModule* m : Modules()) {
    for (uint16_t i = 0; i < m->nameCount; ++i) {
      if (m->names[i].kind == kind && SameIgnoringCase(m->names[i].name, key.name)) {
        key.number = m->names[i].number;
      }
    }
  }
  return key;
}

}  // namespace

bool RegisterResourceModule(const ResourceModule* module) {
  // Only the pointer is kept: the module must outlive every later lookup.
  Modules().push_back(module);
  return true;
}

const DialogTemplate* FindDialogTemplate(const char* name) {
  const Key key = KeyOf(name, ResourceKind::Dialog);
  for (const ResourceModule* m : Modules()) {
    for (uint16_t i = 0; i < m->dialogCount; ++i) {
      const DialogTemplate& d = m->dialogs[i];
      // A key without a number must not match a template numbered 0, hence the test for zero. The
      // first match in registration order wins.
      if ((key.number != 0 && d.number == key.number) ||
          (!key.name.empty() && !d.name.empty() && SameIgnoringCase(d.name, key.name))) {
        return &d;
      }
    }
  }
  return nullptr;
}

const IconTemplate* FindIconTemplate(const char* name) {
  const Key key = KeyOf(name, ResourceKind::Icon);
  for (const ResourceModule* m : Modules()) {
    for (uint16_t i = 0; i < m->iconCount; ++i) {
      const IconTemplate& d = m->icons[i];
      if ((key.number != 0 && d.number == key.number) ||
          (!key.name.empty() && !d.name.empty() && SameIgnoringCase(d.name, key.name))) {
        return &d;
      }
    }
  }
  return nullptr;
}
