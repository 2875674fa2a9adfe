/*
 * Checks the budget that the heap hands out: its default size, a smaller one taken from
 * ZORVADEK_HEAP, and a value that is not a number. The environment has to be set before InitHeap
 * in each child, and MemAvail then shows what GetMem takes and FreeMem gives back.
 */
#include "game/toolkit/platform/heap.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/game/toolkit/platform/child_process.h"

namespace {

// The heap reads ZORVADEK_HEAP once, so each budget is tried in a process of its own.
TEST(HeapTest, DefaultBudgetIsWhatADosProgramHadLeft) {
  EXPECT_CHILD_PASSES({
    unsetenv("ZORVADEK_HEAP");
    InitHeap();
    CHILD_CHECK(MemAvail() == 420u * 1024);
    void* block = GetMem(47000);  // the largest saved popup
    CHILD_CHECK(block != nullptr);
    CHILD_CHECK(MemAvail() < 420u * 1024 - 46999);
    FreeMem(block, 47000);
    CHILD_CHECK(MemAvail() == 420u * 1024);
  });
}

// 6000 and 4000 use up the 10000 exactly, so even one more byte is refused. The refused requests
// must cost nothing, or the 4000 would no longer fit.
TEST(HeapTest, LoweredBudgetRefusesWhatDoesNotFit) {
  EXPECT_CHILD_PASSES({
    setenv("ZORVADEK_HEAP", "10000", 1);
    InitHeap();
    CHILD_CHECK(MemAvail() == 10000);
    CHILD_CHECK(GetMem(10008) == nullptr);
    void* first = GetMem(6000);
    CHILD_CHECK(first != nullptr);
    CHILD_CHECK(GetMem(6000) == nullptr);  // 4000 left
    void* second = GetMem(4000);
    CHILD_CHECK(second != nullptr);
    CHILD_CHECK(GetMem(1) == nullptr);
    FreeMem(first, 6000);
    FreeMem(second, 4000);
    CHILD_CHECK(MemAvail() == 10000);
  });
}

TEST(HeapTest, BadBudgetIsReportedAndIgnored) {
  EXPECT_EXIT(
      {
        setenv("ZORVADEK_HEAP", "lots", 1);
        InitHeap();
        std::_Exit(MemAvail() == 420u * 1024 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "ZORVADEK_HEAP=lots is not a number of bytes");
}

}  // namespace
