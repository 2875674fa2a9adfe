/*
 * Gathers the machine's settings, starts the host and the heap from them, and takes the whole
 * machine down again. Reading and starting are separate steps, so a caller can still change the
 * options in between.
 */
#include "game/platform/machine.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/platform/private/reset.h"

MachineOptions ReadMachineEnvironment(const host::Options& host) {
  MachineOptions options;
  options.host = host::ReadEnvironment(host);
  const char* text = std::getenv("ZORVADEK_HEAP");
  if (text == nullptr || *text == '\0') return options;
  uint32_t bytes = 0;
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, bytes);
  // The number must fill the whole text: "4096k" parses as 4096 but stops at the k, so ptr != end
  // and the default stays.
  if (ec != std::errc() || ptr != end) {
    std::fprintf(stderr, "zorvadek: ZORVADEK_HEAP=%s is not a number of bytes; heap stays %u\n",
                 text, static_cast<unsigned>(kDefaultHeapBytes));
    return options;
  }
  options.heapBytes = bytes;
  return options;
}

void StartMachine(const MachineOptions& options) {
  host::Init(options.host);
  ResetHeap(options.heapBytes);
}

void ResetMachine() {
  host::Reset();
  ResetConsoleState();
  ResetGraphicsState();
  ResetMouseDriverState();
  ResetPcState();
  ResetHeap(kDefaultHeapBytes);
}
