// Two headless machines, one after the other, in one process: nothing of the first reaches the
// second.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/host.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class MachineReset : public testing::Test {
 protected:
  void TearDown() override { host::Reset(); }
  host::Options Machine(const std::string& name, const std::string& script) const {
    host::Options options;
    options.headless = true;
    options.scriptText = script;
    options.outputDirectory = (base / name).string();
    return options;
  }
  ScratchFolder scratch{"host_reset"};
  fs::path base = scratch.Path();
};

TEST_F(MachineReset, TheSecondMachineStartsFromNothing) {
  host::Init(Machine("first", "wait 100\nkey a\nwait 100\nkey b\n"));
  host::Framebuffer()[0] = 0x123456;
  host::SetPointerVisible(true);
  host::SleepMs(150);  // key a is due, b not yet
  host::SetTone(440);
  host::LogLine("extra.log", "first");
  host::Reset();
  // The first machine's tone was closed at the reset, and its logs are complete.
  EXPECT_EQ(ReadText(base / "first" / "sound.log"), "150 0 440\n");
  EXPECT_EQ(ReadText(base / "first" / "extra.log"), "150 first\n");

  host::Options second = Machine("second", "wait 20\nkey c\n");
  second.startTimeOfDayMs = 3'600'000;
  second.mousePresent = false;
  host::Init(second);
  EXPECT_TRUE(host::IsHeadless());
  EXPECT_EQ(host::NowMs(), 0u);
  EXPECT_EQ(host::TimeOfDayMs(), 3'600'000u);
  EXPECT_FALSE(host::MousePresent());
  EXPECT_EQ(host::Framebuffer()[0], 0u);
  host::Event event;
  ASSERT_TRUE(host::WaitEvent(event, 1000));
  EXPECT_EQ(event.ch, 'c');  // neither a nor b of the first script
  EXPECT_EQ(host::NowMs(), 20u);
  EXPECT_EQ(ReadText(base / "second" / "sound.log"), "");
  EXPECT_FALSE(fs::exists(base / "second" / "extra.log"));
}

TEST_F(MachineReset, InitWithoutAResetKeepsTheRunningMachine) {
  host::Init(Machine("first", "wait 10\nkey a\n"));
  host::SleepMs(5);
  host::Init(Machine("second", ""));
  EXPECT_EQ(host::NowMs(), 5u);
  EXPECT_FALSE(fs::exists(base / "second"));
  host::Event event;
  ASSERT_TRUE(host::WaitEvent(event, 1000));
  EXPECT_EQ(event.ch, 'a');
}

// Between machines no backend runs: every call is harmless and gives nothing, and the picture
// stays the program's to draw into.
TEST_F(MachineReset, WithNoMachineRunningEveryCallDoesNothing) {
  host::Init(Machine("first", "key a\n"));
  host::Reset();
  EXPECT_FALSE(host::IsHeadless());
  host::Event event;
  EXPECT_FALSE(host::PollEvent(event));
  EXPECT_FALSE(host::WaitEvent(event, 1000));
  host::SleepMs(500);
  host::SetTone(440);
  host::LogLine("extra.log", "nobody");
  host::Invalidate();
  host::Present();
  EXPECT_EQ(host::NowMs(), 0u);
  EXPECT_EQ(host::TimeOfDayMs(), 0u);
  EXPECT_FALSE(host::MousePresent());
  EXPECT_EQ(host::OutputDirectory(), "");
  host::Framebuffer()[1] = 0xABCDEF;
  EXPECT_EQ(host::Framebuffer()[1], 0xABCDEFu);
  EXPECT_EQ(ReadText(base / "first" / "sound.log"), "");
  EXPECT_FALSE(fs::exists(base / "first" / "extra.log"));
}

}  // namespace
