// End-to-end runs of host_probe under the headless backend: exit codes, virtual time, outputs.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the command did not exit normally.
struct ProbeRun {
  int exitCode = -1;
  double realSeconds = 0;
  std::string stderrText;
};

// A file that cannot be opened gives an empty string, so a missing output and an empty one look
// the same to the callers.
std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Gives each test a scratch folder holding its script, the probe's stderr and, under "out", the
// logs and pictures.
class HeadlessRunTest : public testing::Test {
 protected:
  ProbeRun RunScript(const std::string& script, const std::string& environment = "") {
    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before the probe starts.
    std::ofstream(dir / "run.script", std::ios::binary) << script;
    return RunProbe("HEADLESS_SCRIPT='" + (dir / "run.script").string() + "' " + environment);
  }

  // Runs the probe through the shell and waits for it. HEADLESS_TIME and HEADLESS_MOUSE are
  // removed first, so that values inherited from the developer's shell cannot change the result; a
  // test sets them again through the environment argument.
  ProbeRun RunProbe(const std::string& environment) {
    // env wants its -u options before the assignments.
    std::string command = "env -u HEADLESS_TIME -u HEADLESS_MOUSE " + environment +
                          " HEADLESS_OUT='" + (dir / "out").string() + "' " HOST_PROBE_PATH +
                          " 2>'" + (dir / "stderr.txt").string() + "'";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    ProbeRun run;
    run.realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.stderrText = ReadText(dir / "stderr.txt");
    return run;
  }

  std::string Output(const std::string& name) { return ReadText(dir / "out" / name); }

  ScratchFolder scratch{"host_run"};
  // Initialised from scratch, so it must stay declared after it.
  fs::path dir = scratch.Path();
};

// The first script has two valid lines before the bad one. Running it line by line would have
// logged the key, so the missing events.log shows that the whole script is checked before the
// program starts.
TEST_F(HeadlessRunTest, ScriptErrorsStopTheRunAtOnceWithFileAndLine) {
  struct Case {
    const char* script;
    const char* where;
  };
  for (const Case& bad :
       {Case{"key a\nwait 10\nfrobnicate\n", ":3: "}, Case{"click 10 10\nsnap ../x.png\n", ":2: "},
        Case{"key Foo\n", ":1: "}}) {
    ProbeRun run = RunScript(bad.script);
    EXPECT_EQ(run.exitCode, 125) << bad.script;
    EXPECT_NE(run.stderrText.find("run.script" + std::string(bad.where)), std::string::npos)
        << run.stderrText;
    // Nothing ran, so not even the logs were created.
    EXPECT_FALSE(fs::exists(dir / "out" / "events.log"));
  }
}

// Calls RunProbe directly because RunScript would create the script file.
TEST_F(HeadlessRunTest, AnUnreadableScriptIsRefused) {
  ProbeRun run = RunProbe("HEADLESS_SCRIPT='" + (dir / "missing.script").string() + "'");
  EXPECT_EQ(run.exitCode, 125);
  EXPECT_NE(run.stderrText.find("missing.script"), std::string::npos) << run.stderrText;
}

// Without HEADLESS_SCRIPT the probe tries to open a real window, and the other variables are
// removed so that it finds no display. The rfind from position 0 tests that stderr starts with the
// message.
TEST_F(HeadlessRunTest, WithoutADisplayTheWindowSaysSoInOneLine) {
  ProbeRun run = RunProbe("-u HEADLESS_SCRIPT -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.stderrText.rfind("host_probe: cannot open a window (no display?): ", 0), 0u)
      << run.stderrText;
  EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
}

// The script's wait and the program's own sleep each move the clock by a minute, to 60000 and then
// 120000, within one real second.
TEST_F(HeadlessRunTest, LongWaitsCostNoRealTime) {
  ProbeRun run = RunScript("wait 60000\ntime\nsleep 60000\ntime\nexit 7\n");
  EXPECT_EQ(run.exitCode, 7) << run.stderrText;
  EXPECT_LT(run.realSeconds, 1.0);
  EXPECT_EQ(Output("events.log"),
            "60000 command time []\n60000 now 60000 day 60000 mouse 1\n"
            "60000 command sleep [60000]\n120000 command time []\n"
            "120000 now 120000 day 120000 mouse 1\n120000 command exit [7]\n");
}

TEST_F(HeadlessRunTest, AGameLoopOfShortSleepsAndPollsRunsOnVirtualTime) {
  // The spin is the script's last command, so its polls find nothing and cost a millisecond each.
  ProbeRun run = RunScript("spin 4800\n");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_LT(run.realSeconds, 1.0);
  std::string events = Output("events.log");
  size_t spun = events.find(" spun");
  ASSERT_NE(spun, std::string::npos) << events;
  // Steps back to the start of the "spun" line, where its time stands. If that is the first line,
  // rfind gives npos and adding 1 wraps to 0.
  uint64_t spunAt = std::stoull(events.substr(events.rfind('\n', spun) + 1));
  // One pass of the loop takes 11 ms, a sleep of 10 and an empty poll of 1. A last pass begun at
  // 4799 therefore ends at 4810, below the limit.
  EXPECT_GE(spunAt, 4800u);
  EXPECT_LT(spunAt, 4812u);
}

TEST_F(HeadlessRunTest, AScriptThatRunsOutEndsWith124AfterAMinuteOfVirtualTime) {
  ProbeRun run = RunScript("key a\nwait 500\ntime\n");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_NE(run.stderrText.find("script ended"), std::string::npos) << run.stderrText;
  EXPECT_LT(run.realSeconds, 1.0);
  EXPECT_EQ(Output("events.log"),
            "0 key 97 30 0\n500 command time []\n500 now 500 day 500 mouse 1\n");
}

// One click becomes a move, a press and a release at the same moment, with button 1 for left and 2
// for right. Key lines hold character, scan code and modifiers, so Shift+Tab reads 0 15 1.
TEST_F(HeadlessRunTest, EventsArriveInScriptOrderAtTheirMoment) {
  ProbeRun run =
      RunScript("type aZ\nkey Shift+Tab\nwait 20\nclick 5 6\nrclick 639 479\nwait 30\nclose\n");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(Output("events.log"),
            "0 key 97 30 0\n0 key 90 44 1\n0 key 0 15 1\n"
            "20 move 5 6\n20 down 5 6 1\n20 up 5 6 1\n"
            "20 move 639 479\n20 down 639 479 2\n20 up 639 479 2\n50 close\n");
}

// The time of day is logged in milliseconds: 23:59:59 is 86399 seconds, hence 86399000 at virtual
// time 0. The click leaves no line at all, not even a move.
TEST_F(HeadlessRunTest, WithoutAMouseDriverClicksAreDropped) {
  ProbeRun run =
      RunScript("click 5 6\nkey x\ntime\nclose\n", "HEADLESS_MOUSE=0 HEADLESS_TIME=23:59:59");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  // The time of day wraps at midnight: 23:59:59 plus a second of virtual time.
  EXPECT_EQ(Output("events.log"),
            "0 key 120 45 0\n0 command time []\n0 now 0 day 86399000 mouse 0\n0 close\n");
}

TEST_F(HeadlessRunTest, ABadTimeOfDayIsRefused) {
  ProbeRun run = RunScript("close\n", "HEADLESS_TIME=25:00:00");
  EXPECT_EQ(run.exitCode, 125);
  EXPECT_NE(run.stderrText.find("HEADLESS_TIME"), std::string::npos);
}

// A line holds start, length and frequency. Repeating 200 Hz extends the running tone to 30 ms,
// while 880 Hz ends the 440 Hz tone after 7. The second "tone 0" adds nothing. The waits count
// from the script's own moments, so the 3 ms sleep does not delay the last tone: 42 + 100 = 142.
TEST_F(HeadlessRunTest, SoundLogHasOneLinePerTone) {
  ProbeRun run = RunScript(
      "tone 200\nwait 10\ntone 200\nwait 10\ntone 200\nwait 10\ntone 0\n"
      "wait 5\ntone 440\nwait 7\ntone 880\nsleep 3\ntone 0\ntone 0\nwait 100\ntone 1000\n"
      "wait 40\nexit 3\n");
  EXPECT_EQ(run.exitCode, 3) << run.stderrText;
  EXPECT_EQ(Output("sound.log"), "0 30 200\n35 7 440\n42 3 880\n142 40 1000\n");
}

// The verb "quit" calls std::exit instead of host::Exit, so the open tone has to be written out
// during normal process exit.
TEST_F(HeadlessRunTest, AToneStillSoundingIsClosedWhenTheProgramEndsWithoutTheHost) {
  ProbeRun run = RunScript("tone 500\nwait 20\nquit 4\n");
  EXPECT_EQ(run.exitCode, 4) << run.stderrText;
  EXPECT_EQ(Output("sound.log"), "0 20 500\n");
}

// The spaces before "Score:" are skipped by the probe as it parses the command; those inside and
// after the text must survive.
TEST_F(HeadlessRunTest, TextLogKeepsTheTextVerbatim) {
  ProbeRun run =
      RunScript("wait 12\ntext 10 20 15 default   Score:  10  \ntext 0 0 0 small x\nclose\n");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(Output("text.log"), "12 10 20 15 default Score:  10  \n12 0 0 0 small x\n");
  EXPECT_EQ(Output("sound.log"), "");
}

// Returns the pixels as packed RGB, three bytes each, or an empty vector if the file cannot be
// opened or is not 8-bit RGB. Callers check the size before they index.
std::vector<uint8_t> ReadPngRgb(const fs::path& path, png_uint_32& width, png_uint_32& height) {
  std::vector<uint8_t> rgb;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return rgb;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here with a nonzero value, which skips the reading and
  // goes on to the cleanup below.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8) {
      rgb.resize(static_cast<size_t>(width) * height * 3);
      for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, &rgb[y * width * 3], nullptr);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return rgb;
}

// The pointer is shown and moved to the top left corner, where it would spoil the pixel checks if
// a snap included it. The pattern is drawn at 10 ms and snapped at 20, so the second picture holds
// it complete.
TEST_F(HeadlessRunTest, ASnapHoldsThePictureAsDrawnWithoutThePointer) {
  ProbeRun run = RunScript(
      "fill 123456\npointer 1\nmove 0 0\nsnap first.png\nwait 10\npattern\nwait 10\n"
      "snap second.png\nclose\n");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<uint8_t> first = ReadPngRgb(dir / "out" / "first.png", width, height);
  ASSERT_EQ(first.size(), 640u * 480 * 3);
  // The snap is taken when its moment is reached, before the fill command at that moment runs.
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], 0) << i;

  std::vector<uint8_t> second = ReadPngRgb(dir / "out" / "second.png", width, height);
  ASSERT_EQ(second.size(), 640u * 480 * 3);
  for (uint32_t y = 0; y < 480; ++y) {
    for (uint32_t x = 0; x < 640; ++x) {
      // Same formula as the probe's Pattern. Pixel (300, 10), for example, must be 44, 10, 182,
      // since each channel keeps only its low eight bits.
      const uint8_t* pixel = &second[(y * 640 + x) * 3];
      ASSERT_EQ(pixel[0], x & 0xFF);
      ASSERT_EQ(pixel[1], y & 0xFF);
      ASSERT_EQ(pixel[2], (x * 7 + y * 13) & 0xFF);
    }
  }
  EXPECT_FALSE(fs::exists(dir / "out" / "second.png.part"));
}

}  // namespace
