// Where the installer finds the programs it starts (Program Manager, Notepad): what may stand in
// for them and what never may.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/scratch_folder.h"
#include "win16/include/drive_map.h"
#include "win16/include/process_start.h"

namespace {

class StandInSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    scratchFolder = std::make_unique<ScratchFolder>("zorvadek-standin");
    scratch = scratchFolder->Path();
    if (const char* path = std::getenv("PATH")) savedPath = path;
  }
  void TearDown() override {
    ServeStandInsFromThisProgram(false);
    ::setenv("PATH", savedPath.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
  std::string Program(const std::string& name, bool executable) {
    std::string path = scratch + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n";
    ::chmod(path.c_str(), executable ? 0755 : 0644);
    return path;
  }

  std::unique_ptr<ScratchFolder> scratchFolder;  // removed with all it holds
  std::string scratch, savedPath;
};

// A name that nothing beside the test program or in its build tree carries.
constexpr const char* kName = "zvstandin";
constexpr const char* kSubdir = "win16/zvstandin";

TEST_F(StandInSearch, ChosenProgramFirstAndOnlyWhenItRuns) {
  std::string argv0 = "left over";
  ServeStandInsFromThisProgram(true);
  EXPECT_EQ(FindStandInProgram(Program("chosen", true), kName, kSubdir, argv0),
            scratch + "/chosen");
  EXPECT_EQ(argv0, "");
  // A chosen file that cannot run finds nothing rather than something else.
  EXPECT_EQ(FindStandInProgram(Program("plain", false), kName, kSubdir, argv0), "");
}

TEST_F(StandInSearch, AMultiCallProgramStartsItselfUnderTheDosName) {
  ServeStandInsFromThisProgram(true);
  std::string argv0;
  EXPECT_EQ(FindStandInProgram("", kName, kSubdir, argv0), ExecutablePath());
  EXPECT_EQ(argv0, "ZVSTANDIN.EXE");
}

// A program of the same name elsewhere on the machine is someone else's: neither the PATH nor any
// folder outside the executable's own place is searched.
TEST_F(StandInSearch, NothingOnThePathStandsIn) {
  Program(kName, true);
  Program("ZVSTANDIN.EXE", true);
  ::setenv("PATH", (scratch + ":" + savedPath).c_str(), 1);
  std::string argv0;
  EXPECT_EQ(FindStandInProgram("", kName, kSubdir, argv0), "");
  EXPECT_EQ(argv0, "");
}

}  // namespace
