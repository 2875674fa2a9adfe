/*
 * Starts Notepad through ShellExecute on scratch drives and checks both the returned code and the
 * files on disk. The fixture makes touch the Notepad program, so a successful start leaves a file
 * named exactly as the argument that arrived. The started program runs on its own, so success is
 * polled for, while a refusal is read from the return value.
 */
#include <chrono>
#include <thread>

#include "tests/win16/scratch_drives.h"
#include "win16/shellapi.h"

namespace {

// ShellExecute packs a number into the handle: above 32 the program started, otherwise it is an
// error code.
UINT Code(HINSTANCE result) {
  return static_cast<UINT>(reinterpret_cast<uintptr_t>(result));
}

// Waits up to 200 times 10 ms, about two seconds, and looks once more after the last sleep.
bool AppearsSoon(const std::string& path) {
  for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::filesystem::exists(path);
}

class ShellStart : public ScratchDrives {
 protected:
  void SetUp() override {
    ScratchDrives::SetUp();
    // touch stands in for Notepad: the file it makes shows the host path it was given.
    ::setenv("WIN16_NOTEPAD_BIN", "/usr/bin/touch", 1);
    // touch creates files but no folders, so GAMES must be there first.
    std::filesystem::create_directories(driveC + "/GAMES");
  }
  void TearDown() override {
    ::unsetenv("WIN16_NOTEPAD_BIN");
    ScratchDrives::TearDown();
  }
};

TEST_F(ShellStart, NotepadGetsTheHostPathOfItsDocumentWithoutAShell) {
  HINSTANCE result = ShellExecute(nullptr, nullptr, "C:\\WINDOWS\\NOTEPAD.EXE",
                                  "C:\\GAMES\\README.TXT", nullptr, SW_SHOWNORMAL);
  EXPECT_GT(Code(result), 32u);
  EXPECT_TRUE(AppearsSoon(driveC + "/GAMES/README.TXT"));

  // Blanks and shell characters are part of the one file name, never commands.
  result = ShellExecute(nullptr, "open", "c:\\windows\\notepad.exe", "C:\\GAMES\\A;B $(X) C",
                        nullptr, SW_SHOWNORMAL);
  EXPECT_GT(Code(result), 32u);
  EXPECT_TRUE(AppearsSoon(driveC + "/GAMES/A;B $(X) C"));
}

TEST_F(ShellStart, RefusalsComeBackAsWindowsErrorCodes) {
  struct Case {
    const char* operation;
    const char* file;
    const char* parameters;
    UINT code;
  } cases[] = {
      {nullptr, "C:\\WINDOWS\\NOTEPAD.EXE", "C:\\..\\..\\ESCAPED.TXT", SE_ERR_ACCESSDENIED},
      {"print", "C:\\WINDOWS\\NOTEPAD.EXE", "C:\\GAMES\\README.TXT", SE_ERR_NOASSOC},
      {nullptr, "C:\\GAMES\\NONE.EXE", "", SE_ERR_FNF},
      {nullptr, "C:\\NODIR\\NONE.EXE", "", SE_ERR_PNF},
      {nullptr, "C:\\GAMES", "", SE_ERR_ACCESSDENIED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Code(ShellExecute(nullptr, c.operation, c.file, c.parameters, nullptr, 1)), c.code)
        << c.file << " " << c.parameters;
  }
  EXPECT_FALSE(std::filesystem::exists(root + "/ESCAPED.TXT"));

  ::setenv("WIN16_NOTEPAD_BIN", (root + "/no-notepad").c_str(), 1);
  // The same path started a program before; now that the configured program is missing, it is
  // reported as a file not found.
  EXPECT_EQ(Code(ShellExecute(nullptr, nullptr, "C:\\WINDOWS\\NOTEPAD.EXE", "", nullptr, 1)),
            SE_ERR_FNF);
}

}  // namespace
