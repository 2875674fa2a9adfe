/*
 * Brings the machine up around the program: its identity supplies the window title, the
 * environment completes the options, and the machine is started with them. The icon text is
 * decoded after that, and ProgramMain's result goes to host::Exit as the exit code.
 */
#include "game/platform/program_entry.h"

#include <cstdio>
#include <cstdlib>

#include "game/platform/graphics.h"
#include "game/platform/machine.h"
#include "host/host.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The icon in the palette's colours, opaque. A malformed picture is a fault of the program.
void ShowIcon(std::string_view hex) {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  while (!hex.empty()) {
    const size_t end = hex.find('\n');
    std::string_view line = hex.substr(0, end);
    // The last line may lack a newline. npos + 1 would wrap to 0 and hand back the same text, so
    // the loop would not end.
    hex = end == std::string_view::npos ? std::string_view() : hex.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (width != 0 && static_cast<int>(line.size()) != width) {
      std::fprintf(stderr, "the program's icon: row %d is not %d pixels wide\n", height + 1, width);
      std::abort();
    }
    width = static_cast<int>(line.size());
    for (char c : line) {
      const int index = HexDigit(c);
      if (index < 0) {
        std::fprintf(stderr, "the program's icon: '%c' is no palette digit\n", c);
        std::abort();
      }
      // The palette value leaves the top byte zero, so the OR makes the pixel opaque: 'F' gives
      // index 15, white, with 0xFF above it.
      pixels.push_back(0xFF000000u | PaletteColour(static_cast<uint8_t>(index)));
    }
    ++height;
  }
  if (width > 0) host::SetWindowIcon(width, height, pixels.data());
}

}  // namespace

int main(int argc, char** argv) {
  const ProgramIdentity identity = DescribeProgram();
  host::Options options;
  options.title = std::string(identity.title);
  StartMachine(ReadMachineEnvironment(options));
  ShowIcon(identity.iconHex);
  host::Exit(ProgramMain(std::vector<std::string>(argv + 1, argv + argc)));
}
