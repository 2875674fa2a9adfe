// Two headless machines, one after the other, in one process: nothing of the first reaches the
// second.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/host.h"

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
  void SetUp() override {
    base = fs::temp_directory_path() / ("host_reset_" + std::to_string(::getpid()));
    fs::remove_all(base);
  }
  void TearDown() override {
    host::Reset();
    fs::remove_all(base);
  }
  host::Options Machine(const std::string& name, const std::string& script) const {
    host::Options options;
    options.headless = true;
    options.scriptText = script;
    options.outputDirectory = (base / name).string();
    return options;
  }
  fs::path base;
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

}  // namespace
