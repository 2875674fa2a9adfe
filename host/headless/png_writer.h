// Screenshots of the picture as 8-bit RGB PNG files.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Writes width x height pixels (0x00RRGGBB) to path. The file appears complete or not at all: it is
// written beside path and renamed into place. False with a reason on failure.
bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels,
              std::string& error);

}  // namespace host
