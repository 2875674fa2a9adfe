#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/win16/scratch_drives.h"
#include "win16/include/process_start.h"
#include "win16/include/shellapi.h"

namespace {

UINT Code(HINSTANCE result) {
  return static_cast<UINT>(reinterpret_cast<uintptr_t>(result));
}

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
    StartMachine(WithNotepad("/usr/bin/touch"));
    std::filesystem::create_directories(driveC + "/GAMES");
  }
  static Win16Settings WithNotepad(std::string program) {
    Win16Settings settings;
    settings.notepadProgram = std::move(program);
    return settings;
  }
};

TEST_F(ShellStart, NotepadGetsTheHostPathOfItsDocumentWithoutAShell) {
  HINSTANCE result = ShellExecute(nullptr, nullptr, "C:\\WINDOWS\\NOTEPAD.EXE",
                                  "C:\\GAMES\\README.TXT", nullptr, SW_SHOWNORMAL);
  EXPECT_GT(Code(result), 32u);
  EXPECT_TRUE(AppearsSoon(driveC + "/GAMES/README.TXT"));

  // Shell characters DOS allows in a name are part of the one file name, never commands.
  result = ShellExecute(nullptr, "open", "c:\\windows\\notepad.exe", "C:\\GAMES\\$(X)&`Y`", nullptr,
                        SW_SHOWNORMAL);
  EXPECT_GT(Code(result), 32u);
  EXPECT_TRUE(AppearsSoon(driveC + "/GAMES/$(X)&`Y`"));
}

// Every child started is reaped once it ends: none is left a zombie while the program runs on.
TEST_F(ShellStart, ChildrenThatEndAreReaped) {
  std::vector<int> pids;
  for (int i = 0; i < 3; ++i) {
    const int pid = StartProgram("/bin/true", {}, "", {});
    ASSERT_GT(pid, 0);
    pids.push_back(pid);
  }
  for (int pid : pids) {
    const std::string stat = "/proc/" + std::to_string(pid);
    for (int i = 0; i < 500 && std::filesystem::exists(stat); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(std::filesystem::exists(stat)) << "child " << pid << " was not reaped";
    EXPECT_FALSE(ProgramRunning(pid));
  }
}

// A child starts with the signals its starter had blocked before, not with the SIGCHLD that is
// held while it is entered in the table of children: a program that waits for children of its
// own (Program Manager for those it starts, a shell) would otherwise never hear them end.
TEST_F(ShellStart, AChildStartsWithoutSigchldBlocked) {
  const std::string out = root + "/mask";
  // Python reads its mask as it was handed on; a shell would set its own first.
  const int pid = StartProgram("/usr/bin/python3",
                               {"-c",
                                "import os, sys\n"
                                "line = [l for l in open('/proc/self/status') if "
                                "l.startswith('SigBlk:')][0]\n"
                                "open(sys.argv[1] + '.part', 'w').write(line)\n"
                                "os.rename(sys.argv[1] + '.part', sys.argv[1])\n",
                                out},
                               "", {});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(AppearsSoon(out));
  const std::string line = ReadFile(out);
  ASSERT_EQ(line.rfind("SigBlk:", 0), 0u) << line;
  const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(blocked & (1ull << (SIGCHLD - 1)), 0u) << line;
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
      {nullptr, "C:\\WINDOWS\\NOTEPAD.EXE", "C:\\GAMES\\READ ME.TXT", SE_ERR_FNF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Code(ShellExecute(nullptr, c.operation, c.file, c.parameters, nullptr, 1)), c.code)
        << c.file << " " << c.parameters;
  }
  EXPECT_FALSE(std::filesystem::exists(root + "/ESCAPED.TXT"));

  StartMachine(WithNotepad(root + "/no-notepad"));
  EXPECT_EQ(Code(ShellExecute(nullptr, nullptr, "C:\\WINDOWS\\NOTEPAD.EXE", "", nullptr, 1)),
            SE_ERR_FNF);
}

}  // namespace
