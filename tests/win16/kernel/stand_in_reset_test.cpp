// Machines of the stand-in in one process: what the entry reads from the environment, and a reset
// after which the next machine starts clean.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "win16/dde/private/dde_transport.h"
#include "win16/include/dde_server.h"
#include "win16/include/dos_runtime.h"
#include "win16/include/drive_map.h"
#include "win16/include/gdi.h"
#include "win16/include/kernel.h"
#include "win16/include/process_start.h"
#include "win16/include/user.h"
#include "win16/kernel/win16_host.h"

namespace {

namespace fs = std::filesystem;

// Sets variables for the life of the object and puts back what was there before.
class Environment {
 public:
  // The original value is saved before setenv overwrites it, so the destructor can put it back
  // however often the variable changes in between.
  void Set(const std::string& name, const std::string& value) {
    Save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Save(name);
    ::unsetenv(name.c_str());
  }
  // Walks the saved originals. An empty optional means the variable did not exist, so it is
  // removed rather than set to an empty string, which a reader could tell apart from unset.
  ~Environment() {
    for (const auto& [name, value] : saved) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  // Records a name only the first time it is touched. The reader test unsets HOME and then sets it
  // to /home/x; a second save would store the unset state in place of the value the process
  // started with.
  void Save(const std::string& name) {
    if (saved.count(name)) return;
    const char* value = std::getenv(name.c_str());
    saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  // The value of each touched variable before the first change, or nullopt where it was not set.
  std::map<std::string, std::optional<std::string>> saved;
};

// Cleared before each case, so that a value from the shell running the tests cannot reach a case
// that leaves the variable out. A variable added to the cases belongs here too.
const char* const kVariables[] = {"WIN16_DRIVE_A",
                                  "WIN16_DRIVE_C",
                                  "WIN16_DRIVE_D",
                                  "XDG_DATA_HOME",
                                  "HOME",
                                  "XDG_RUNTIME_DIR",
                                  "WIN16_PROGMAN",
                                  "WIN16_PROGMAN_BIN",
                                  "WIN16_NOTEPAD_BIN",
                                  "WIN16_CHILD_SCRIPT",
                                  "WIN16_CHILD_OUT",
                                  "WIN16_PROGMAN_ON_DEMAND",
                                  "WIN16_PROGMAN_IDLE_MS"};

struct ReaderCase {
  const char* name;
  std::map<std::string, std::string> variables;  // the rest unset
  // A case written with {} here expects the defaults of Win16Settings.
  Win16Settings expected;
};

// Starts from default settings and lets fill change them, so a case states only what differs. It
// takes a plain function pointer, so the lambdas passed in cannot capture anything.
Win16Settings Expect(void (*fill)(Win16Settings&)) {
  Win16Settings settings;
  fill(settings);
  return settings;
}

class EnvironmentReader : public ::testing::TestWithParam<ReaderCase> {};

// Two round trips in one test: variables to settings, then settings through a started machine to
// the variables of a companion and back to settings.
TEST_P(EnvironmentReader, ReadsEachSettingOnce) {
  const ReaderCase& c = GetParam();
  Environment environment;
  for (const char* name : kVariables) environment.Unset(name);
  for (const auto& [name, value] : c.variables) environment.Set(name, value);
  const Win16Options options = ReadWin16Environment("reader");
  EXPECT_EQ(options.host.title, "reader");
  const Win16Settings& got = options.win16;
  const Win16Settings& want = c.expected;
  EXPECT_EQ(got.drives, want.drives);
  EXPECT_EQ(got.dataHome, want.dataHome);
  EXPECT_EQ(got.runtimeDirectory, want.runtimeDirectory);
  EXPECT_EQ(got.startProgmanOnDemand, want.startProgmanOnDemand);
  EXPECT_EQ(got.progmanProgram, want.progmanProgram);
  EXPECT_EQ(got.notepadProgram, want.notepadProgram);
  EXPECT_EQ(got.childScript, want.childScript);
  EXPECT_EQ(got.childOut, want.childOut);
  EXPECT_EQ(got.progmanServesOnDemand, want.progmanServesOnDemand);
  EXPECT_EQ(got.progmanIdleMs, want.progmanIdleMs);

  // A companion started with the machine's environment reads the same machine.
  StartStandIn(options);
  // Declared after environment and so destroyed before it: this object first puts back the values
  // of the case, then environment puts back those from before the test.
  Environment companion;
  for (const std::string& entry : CompanionEnvironment()) {
    // Splits at the first equals sign, so a value may hold further ones: "A=b=c" gives the name A
    // and the value b=c.
    const size_t equals = entry.find('=');
    companion.Set(entry.substr(0, equals), entry.substr(equals + 1));
  }
  const Win16Settings again = ReadWin16Environment("companion").win16;
  ResetStandIn();
  // childScript, childOut and progmanServesOnDemand are left out of this second comparison.
  EXPECT_EQ(again.drives, got.drives);
  EXPECT_EQ(again.dataHome, got.dataHome);
  EXPECT_EQ(again.runtimeDirectory, got.runtimeDirectory);
  EXPECT_EQ(again.startProgmanOnDemand, got.startProgmanOnDemand);
  EXPECT_EQ(again.progmanProgram, got.progmanProgram);
  EXPECT_EQ(again.notepadProgram, got.notepadProgram);
  EXPECT_EQ(again.progmanIdleMs, got.progmanIdleMs);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, EnvironmentReader,
    ::testing::Values(
        ReaderCase{"nothing", {}, {}},
        ReaderCase{"drives_and_places",
                   {{"WIN16_DRIVE_A", "/disk"},
                    {"WIN16_DRIVE_D", "/d"},
                    {"XDG_DATA_HOME", "/data"},
                    {"HOME", "/home/x"},
                    {"XDG_RUNTIME_DIR", "/run/x"}},
                   Expect([](Win16Settings& s) {
                     // The index is the drive letter counted from A, so 0 is A: and 3 is D:. The
                     // drives with no variable keep their default.
                     s.drives[0] = "/disk";
                     s.drives[3] = "/d";
                     // HOME is set in this case as well, which shows that XDG_DATA_HOME wins over
                     // it.
                     s.dataHome = "/data";
                     s.runtimeDirectory = "/run/x";
                   })},
        ReaderCase{"home_without_data_home", {{"HOME", "/home/x"}}, Expect([](Win16Settings& s) {
                     // Without XDG_DATA_HOME the folder is built from HOME.
                     s.dataHome = "/home/x/.local/share";
                   })},
        ReaderCase{"progman_off_and_companions",
                   {{"WIN16_PROGMAN", "off"},
                    {"WIN16_PROGMAN_BIN", "/bin/pm"},
                    {"WIN16_NOTEPAD_BIN", "/bin/np"},
                    {"WIN16_CHILD_SCRIPT", "/s.txt"},
                    {"WIN16_CHILD_OUT", "/out"},
                    {"WIN16_PROGMAN_ON_DEMAND", "1"},
                    {"WIN16_PROGMAN_IDLE_MS", "300"}},
                   Expect([](Win16Settings& s) {
                     s.startProgmanOnDemand = false;
                     s.progmanProgram = "/bin/pm";
                     s.notepadProgram = "/bin/np";
                     s.childScript = "/s.txt";
                     s.childOut = "/out";
                     s.progmanServesOnDemand = true;
                     s.progmanIdleMs = 300;
                   })},
        // Only "off" switches Program Manager off and only "1" marks a start on demand; an idle
        // time that is not a number of milliseconds from 100 to an hour keeps the default.
        ReaderCase{
            "other_values", {{"WIN16_PROGMAN", "no"}, {"WIN16_PROGMAN_ON_DEMAND", "yes"}}, {}},
        ReaderCase{"idle_too_short", {{"WIN16_PROGMAN_IDLE_MS", "99"}}, {}},
        ReaderCase{"idle_too_long", {{"WIN16_PROGMAN_IDLE_MS", "3600001"}}, {}},
        ReaderCase{"idle_not_a_number", {{"WIN16_PROGMAN_IDLE_MS", "300ms"}}, {}},
        ReaderCase{"idle_longest",
                   {{"WIN16_PROGMAN_IDLE_MS", "3600000"}},
                   Expect([](Win16Settings& s) { s.progmanIdleMs = 3600000; })}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// The files this process holds open under dir.
std::vector<std::string> OpenFilesUnder(const std::string& dir) {
  std::vector<std::string> open;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    // The error code keeps read_symlink from throwing when a descriptor goes away between the
    // listing and the read.
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    // A prefix test on text: rfind with position 0 can match only at the start. Pipes and sockets
    // have targets such as "pipe:[123]" and drop out. A file deleted while still open keeps its
    // path with " (deleted)" after it, so it still counts.
    if (!error && target.string().rfind(dir, 0) == 0) open.push_back(target.string());
  }
  return open;
}

LRESULT CALLBACK PlainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class StandInMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    scratchFolder = std::make_unique<ScratchFolder>("win16-machines");
    root = scratchFolder->Path();
    ResetStandIn();
  }
  void TearDown() override {
    // The machine goes first, while the folders that hold its open files, logs and sockets still
    // exist.
    ResetStandIn();
    fs::remove_all(root);
  }

  // A headless machine whose drives A: and C: (and D: when asked) lie under root/name.
  void Start(const std::string& name, bool withDriveD) {
    const std::string base = root + "/" + name;
    // The folder for D: is made even when the drive is not asked for, so a missing D: comes from
    // the settings and not from a missing folder.
    for (const char* dir : {"/a", "/c", "/d", "/out", "/run"}) fs::create_directories(base + dir);
    // Mode 0700, which the XDG rules ask of a runtime directory.
    fs::permissions(base + "/run", fs::perms::owner_all);
    Win16Options options;
    options.host.title = name;
    options.host.headless = true;
    options.host.outputDirectory = base + "/out";
    options.win16.drives[0] = base + "/a";
    options.win16.drives[2] = base + "/c";
    if (withDriveD) options.win16.drives[3] = base + "/d";
    options.win16.runtimeDirectory = base + "/run";
    StartStandIn(options);
  }

  // Called once on each machine. A class name can be registered only once while it exists, so a
  // nonzero atom on the second machine shows that the first registration is gone.
  static ATOM RegisterProbeClass() {
    WNDCLASS wc;
    wc.style = 0;
    wc.lpfnWndProc = PlainWndProc;
    wc.lpszClassName = "Reset Probe";
    return RegisterClass(&wc);
  }

  std::unique_ptr<ScratchFolder> scratchFolder;  // removed with all it holds
  std::string root;
};

// The first machine is left with one of nearly everything: a window, waiting messages, a brush, a
// changed drive, open files and a DDE service. The old handles and names are then tried on the
// second machine.
TEST_F(StandInMachines, TheSecondMachineStartsClean) {
  Start("first", true);
  ASSERT_NE(RegisterProbeClass(), 0);
  HWND window = CreateWindow("Reset Probe", "First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                             100, nullptr, nullptr, Win16ProgramInstance(), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetActiveWindow(), window);
  // No message is fetched before the reset, so this message and the quit are both still waiting
  // when the machine ends.
  PostMessage(window, WM_USER, 1, 2);
  PostQuitMessage(3);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_NE(brush, nullptr);
  // B: is not among the drives Start sets, so finding it empty later shows that a mapping made at
  // run time is dropped as well.
  SetDriveDirectory('B', root + "/first/a");
  SetCurrentDirectory('C', {"WINDOWS"});
  OFSTRUCT info;
  // Left open on purpose, as is the temporary file below: closing them is the work of the reset.
  HFILE file = OpenFile("C:\\KEPT.TXT", &info, OF_CREATE | OF_READWRITE);
  ASSERT_NE(file, HFILE_ERROR);
  ASSERT_EQ(_lwrite(file, "abc", 3), 3u);
  // creattemp appends the name it chose to this path, so the buffer needs room beyond the three
  // characters.
  char temporary[128] = "C:\\";
  ASSERT_GE(dos::creattemp(temporary, 0), 0);
  std::string error;
  ASSERT_TRUE(DdeServerRegister("RESETSVC", {"Topic"}, nullptr, error)) << error;
  const std::string socket = DdeSocketPath("RESETSVC", error);
  // This check and the next prove that there is something to clean up; without them the checks
  // after the reset could pass for nothing.
  ASSERT_TRUE(fs::exists(socket)) << socket;
  ASSERT_FALSE(OpenFilesUnder(root).empty());

  ResetStandIn();

  // Nothing of the first machine stays open or on the disk where it was only the machine's.
  EXPECT_EQ(OpenFilesUnder(root), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(socket));
  // Skipping the three characters of "C:\" leaves the bare file name. The temporary file must go,
  // while KEPT.TXT, an ordinary file, must stay.
  EXPECT_FALSE(fs::exists(root + "/first/c/" + std::string(temporary + 3)));
  EXPECT_TRUE(fs::exists(root + "/first/c/KEPT.TXT"));
  EXPECT_EQ(StandInSettings().drives[3], "");

  Start("second", false);
  EXPECT_FALSE(DeleteObject(brush));
  char byte = 0;
  // _lread returns an unsigned count, so HFILE_ERROR, which is -1, has to be cast before the two
  // can be equal.
  EXPECT_EQ(_lread(file, &byte, 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(DriveDirectory('B'), "");
  EXPECT_EQ(DriveDirectory('D'), "");
  EXPECT_EQ(DriveDirectory('C'), root + "/second/c");
  // With no drive letter the path falls on the current drive, A: on a fresh machine. On C: the
  // current directory must be the root again; had WINDOWS survived, the next line would give
  // C:\WINDOWS\KEPT.TXT.
  EXPECT_EQ(MapDosPath("KEPT.TXT").dosPath, "A:\\KEPT.TXT");
  EXPECT_EQ(MapDosPath("C:KEPT.TXT").dosPath, "C:\\KEPT.TXT");
  // The class went with its machine, and so did the posted messages and the quit.
  EXPECT_NE(RegisterProbeClass(), 0);
  MSG msg;
  // Other messages are allowed. The limit of 100 ends the loop even if the queue never runs empty.
  for (int i = 0; i < 100 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    EXPECT_NE(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_NE(msg.message, static_cast<UINT>(WM_USER));
  }
  // The service's name is free again, under the second machine's runtime directory.
  ASSERT_TRUE(DdeServerRegister("RESETSVC", {"Topic"}, nullptr, error)) << error;
  EXPECT_EQ(DdeSocketPath("RESETSVC", error).rfind(root + "/second/run/", 0), 0u);
  // The second machine's host writes its own logs.
  EXPECT_TRUE(fs::exists(root + "/second/out/ui.log"));
}

}  // namespace
