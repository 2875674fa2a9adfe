// The game's PC as a whole: its settings, read from the environment once at start-up, and a reset
// that gives a test a fresh machine in its own process.
#pragma once

#include <cstdint>

#include "game/platform/heap.h"
#include "host/host.h"

struct MachineOptions {
  host::Options host;
  uint32_t heapBytes = kDefaultHeapBytes;  // ZORVADEK_HEAP
};

// The host's settings (host::ReadEnvironment) and ZORVADEK_HEAP; a heap size that is not a number
// of bytes is reported on stderr and the default kept.
MachineOptions ReadMachineEnvironment(const host::Options& host);
// Starts the host and the heap with options.
void StartMachine(const MachineOptions& options);
// Ends the running machine and forgets every part of the PC: screen, keyboard buffer, text screen,
// mouse driver, far addresses, heap, close handler. StartMachine may then start a fresh one.
void ResetMachine();
