/*
 * Checks that GetMem and FreeMem keep an exact byte budget and that ReadMachineEnvironment picks
 * that budget from the environment. The first two tests reset the budget before allocating and
 * free each block with the size it was requested with, so MemAvail must end where it began.
 */
#include "game/platform/heap.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/platform/machine.h"

namespace {

TEST(HeapTest, DefaultBudgetIsWhatADosProgramHadLeft) {
  ResetMachine();
  EXPECT_EQ(MemAvail(), 420u * 1024);
  void* block = GetMem(47000);  // the largest saved popup
  ASSERT_NE(block, nullptr);
  // Strictly below 383081 means at least 47000 bytes were taken; rounding the block up is allowed.
  EXPECT_LT(MemAvail(), 420u * 1024 - 46999);
  FreeMem(block, 47000);
  EXPECT_EQ(MemAvail(), 420u * 1024);
}

TEST(HeapTest, LoweredBudgetRefusesWhatDoesNotFit) {
  ResetHeap(10000);
  EXPECT_EQ(MemAvail(), 10000u);
  EXPECT_EQ(GetMem(10008), nullptr);
  void* first = GetMem(6000);
  ASSERT_NE(first, nullptr);
  // A refusal must cost nothing, or the 4000 below would no longer fit exactly.
  EXPECT_EQ(GetMem(6000), nullptr);  // 4000 left
  void* second = GetMem(4000);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetMem(1), nullptr);
  FreeMem(first, 6000);
  FreeMem(second, 4000);
  EXPECT_EQ(MemAvail(), 10000u);
}

// The one place that reads ZORVADEK_HEAP.
TEST(HeapTest, BudgetComesFromTheEnvironmentAndABadOneIsReported) {
  struct Case {
    const char* value;
    uint32_t budget;
    bool reported;
  };
  for (const Case& c : {Case{nullptr, 420u * 1024, false}, Case{"10000", 10000, false},
                        Case{"lots", 420u * 1024, true}, Case{"12k", 420u * 1024, true}}) {
    if (c.value == nullptr) {
      unsetenv("ZORVADEK_HEAP");
    } else {
      setenv("ZORVADEK_HEAP", c.value, 1);
    }
    testing::internal::CaptureStderr();
    const MachineOptions options = ReadMachineEnvironment(host::Options{});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(options.heapBytes, c.budget) << (c.value ? c.value : "unset");
    EXPECT_EQ(said.find("is not a number of bytes") != std::string::npos, c.reported) << said;
  }
  // The variable belongs to the whole process, so it must not outlast this test.
  unsetenv("ZORVADEK_HEAP");
}

}  // namespace
