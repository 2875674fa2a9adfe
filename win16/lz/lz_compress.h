// The disk compressor: writes the SZDD files that LZEXPAND reads (see win16/szdd_format.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The whole compressed image of data, header included.
std::vector<uint8_t> SzddCompress(std::span<const uint8_t> data, uint8_t missingLetter);

// The name a compressed copy gets: the last letter of a three-letter extension becomes '_'
// (FILE.EXE -> FILE.EX_); a shorter extension gets '_' appended, a name without one "._". The
// letter that gave way is put in missingLetter (0 when none did).
std::string CompressedName(std::string_view name, uint8_t& missingLetter);

// Compresses the host file inPath into outPath, storing missingLetter. The output is written under
// a temporary name beside outPath and renamed whole, so outPath is never half written. False with
// a message in error when the input cannot be read or the output cannot be written.
bool SzddCompressFile(const std::string& inPath, const std::string& outPath, uint8_t missingLetter,
                      std::string& error);
