// The game's heap. A request that cannot be met gives nullptr instead of ending the program. The
// heap is as large as a DOS program of this size would have had, unless the machine's options
// (ZORVADEK_HEAP=<bytes>) lower it.
#pragma once

#include <cstdint>

// About what a program of this size had left of 640 KB.
constexpr uint32_t kDefaultHeapBytes = 420 * 1024;

// An empty heap of budgetBytes; blocks handed out before are forgotten.
void ResetHeap(uint32_t budgetBytes);
void* GetMem(uint16_t size);
void FreeMem(void* block, uint16_t size);
uint32_t MemAvail();
