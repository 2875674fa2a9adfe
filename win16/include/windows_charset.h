// The Windows character set (code page 1252) that every text of the stand-in is written in, and
// its way out to the host, whose desktop files and terminals speak UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of one byte; the five bytes the code page leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 controls of the same number, as Windows maps them.
char32_t WindowsCharToUnicode(uint8_t byte);
// A text in the Windows character set as UTF-8.
std::string WindowsTextToUtf8(std::string_view text);
// Whether bytes form valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
