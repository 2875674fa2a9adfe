/*
 * Meters malloc against a fixed byte budget, so that requests can fail as on a small heap. GetMem
 * adds the rounded size to heap.used, FreeMem takes it off again and MemAvail reports what is
 * left. GetMem and MemAvail call Start themselves, so the budget is read once even without
 * InitHeap.
 */
#include "game/toolkit/platform/heap.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// About what a program of this size had left of 640 KB.
constexpr uint32_t kDefaultHeapBytes = 420 * 1024;
// The DOS heap hands out blocks in 8-byte granules.
constexpr uint32_t kGranule = 8;

// used never exceeds budget, which keeps the unsigned budget - used from wrapping round.
struct HeapState {
  bool started = false;
  uint32_t budget = kDefaultHeapBytes;
  uint32_t used = 0;
};
HeapState heap;

// Rounds up to whole granules: 13 gives 16 and 0 stays 0. The 32-bit sum lets 65535 become 65536
// without overflow.
uint32_t Granules(uint16_t size) {
  return (static_cast<uint32_t>(size) + kGranule - 1) / kGranule * kGranule;
}

uint32_t BudgetFromEnvironment() {
  const char* text = std::getenv("ZORVADEK_HEAP");
  if (text == nullptr || *text == '\0') return kDefaultHeapBytes;
  uint32_t bytes = 0;
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, bytes);
  // The whole text must be a number: "400K" stops at the K and falls back to the default.
  if (ec != std::errc() || ptr != end) {
    std::fprintf(stderr, "zorvadek: ZORVADEK_HEAP=%s is not a number of bytes; heap stays %u\n",
                 text, static_cast<unsigned>(kDefaultHeapBytes));
    return kDefaultHeapBytes;
  }
  return bytes;
}

void Start() {
  if (heap.started) return;
  heap.started = true;
  heap.budget = BudgetFromEnvironment();
}

}  // namespace

void InitHeap() {
  Start();
}

void* GetMem(uint16_t size) {
  Start();
  const uint32_t charge = Granules(size);
  if (charge > heap.budget - heap.used) return nullptr;
  // A zero-byte request still gets its own block, as a granule.
  void* block = std::malloc(charge == 0 ? kGranule : charge);
  if (block == nullptr) return nullptr;
  // Charged only once malloc has succeeded, so a failed request costs no budget.
  heap.used += charge;
  return block;
}

// The block does not record its size, so size must be the one given to GetMem or the count drifts.
// Null is ignored, and the count stops at 0.
void FreeMem(void* block, uint16_t size) {
  if (block == nullptr) return;
  std::free(block);
  const uint32_t charge = Granules(size);
  heap.used = charge > heap.used ? 0 : heap.used - charge;
}

uint32_t MemAvail() {
  Start();
  return heap.budget - heap.used;
}
