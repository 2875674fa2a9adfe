// The game's heap. A request that cannot be met gives nullptr instead of ending the program. The
// heap is as large as a DOS program of this size would have had (ZORVADEK_HEAP=<bytes> lowers it).
#pragma once

#include <cstdint>

void InitHeap();
void* GetMem(uint16_t size);
void FreeMem(void* block, uint16_t size);
uint32_t MemAvail();
