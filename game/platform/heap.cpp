#include "game/platform/heap.h"

#include <cstdlib>

namespace {

// The DOS heap hands out blocks in 8-byte granules.
constexpr uint32_t kGranule = 8;

struct HeapState {
  uint32_t budget = kDefaultHeapBytes;
  uint32_t used = 0;
};
HeapState heap;

uint32_t Granules(uint16_t size) {
  return (static_cast<uint32_t>(size) + kGranule - 1) / kGranule * kGranule;
}

}  // namespace

void ResetHeap(uint32_t budgetBytes) {
  heap = HeapState{};
  heap.budget = budgetBytes;
}

void* GetMem(uint16_t size) {
  const uint32_t charge = Granules(size);
  if (charge > heap.budget - heap.used) return nullptr;
  // A zero-byte request still gets its own block, as a granule.
  void* block = std::malloc(charge == 0 ? kGranule : charge);
  if (block == nullptr) return nullptr;
  heap.used += charge;
  return block;
}

void FreeMem(void* block, uint16_t size) {
  if (block == nullptr) return;
  std::free(block);
  const uint32_t charge = Granules(size);
  heap.used = charge > heap.used ? 0 : heap.used - charge;
}

uint32_t MemAvail() {
  return heap.budget - heap.used;
}
