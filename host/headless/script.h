// The headless input script: one command a line, parsed once at start into a timeline.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

enum class ScriptItemKind : uint8_t { Deliver, Snap };

struct ScriptItem {
  uint64_t timeMs = 0;
  ScriptItemKind kind = ScriptItemKind::Deliver;
  Event event;           // Deliver
  std::string snapName;  // Snap: a file name under the output directory
};

struct ScriptParse {
  bool ok = true;
  int errorLine = 0;  // 1-based; 0 when the file itself could not be read
  std::string error;
  std::vector<ScriptItem> items;  // in script order; times never decrease
  uint64_t endMs = 0;             // the moment of the last command (waits at the end included)
};

// extraVerbs are the program's own verbs, delivered as EventType::Command.
ScriptParse ParseScript(std::string_view text, const std::vector<std::string>& extraVerbs);

}  // namespace host
