// The profile reader over any text: the first two lines name the section and key to look up, the
// rest is the file. Every answer must stay inside the buffer and be terminated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "win16/kernel/private/profile_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t first = input.find('\n');
  size_t second = first == std::string_view::npos ? first : input.find('\n', first + 1);
  if (second == std::string_view::npos) return 0;
  std::string section(input.substr(0, first));
  std::string key(input.substr(first + 1, second - first - 1));
  std::string_view text = input.substr(second + 1);
  for (int bufferSize : {0, 1, 2, 3, 17, 4097}) {
    // One byte past the buffer is a guard the reader must leave alone.
    std::string buffer(static_cast<size_t>(bufferSize) + 1, '\x7f');
    const char* keyArgument = key.empty() ? nullptr : key.c_str();
    const char* sectionArgument = section == "*" ? nullptr : section.c_str();
    int length =
        ReadProfileString(text, sectionArgument, keyArgument, "dflt", buffer.data(), bufferSize);
    if (buffer[static_cast<size_t>(bufferSize)] != '\x7f') std::abort();
    if (bufferSize == 0) continue;
    if (length < 0 || length > bufferSize - 1 || buffer[static_cast<size_t>(length)] != '\0') {
      std::abort();
    }
  }
  return 0;
}
