// The converter as a program: what it refuses, what it says, and that a refusal leaves no file.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

// Runs the built converter through the shell with the scratch folder as its working directory, so
// the tests pass bare file names and the messages repeat them unchanged.
class ConvertRun : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return scratch.Join(name); }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void WriteText(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  // A file that cannot be opened reads as empty, so a size or content check is what tells a
  // missing output from a good one.
  std::vector<uint8_t> Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A set, because readdir gives names in no fixed order.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    DIR* d = opendir(scratch.Path().c_str());
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
    return names;
  }

  // Runs the converter in the scratch directory; its stderr ends up in errors.
  int Run(const std::string& args) {
    // The folder and the program are quoted against blanks in their paths, while args is left bare
    // for the shell to split into words.
    const std::string command =
        "cd '" + scratch.Path() + "' && '" IMA_CONVERT_PROGRAM "' " + args + " 2>stderr.txt";
    const int status = std::system(command.c_str());
    const std::vector<uint8_t> err = Read("stderr.txt");
    errors.assign(err.begin(), err.end());
    // Removed before returning, so that Files lists only what the test and the converter made.
    std::remove(Path("stderr.txt").c_str());
    // -1 stands for a run that did not exit normally, which keeps it apart from the converter's
    // own 1 and 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  ScratchFolder scratch{"ima-convert-test"};
  std::string errors;
};

TEST_F(ConvertRun, HexToImaToPngToImaIsByteIdentical) {
  WriteText("face.txt", "# a face\n0123456789\nABCDEFFEDC\nBA98765432\n");
  ASSERT_EQ(Run("from-hex face.txt face.ima"), 0) << errors;
  ASSERT_EQ(Run("to-png face.ima face.png"), 0) << errors;
  ASSERT_EQ(Run("from-png face.png again.ima"), 0) << errors;
  EXPECT_EQ(Read("again.ima"), Read("face.ima"));
  // Ten pixels need two bytes a plane, so three rows of four planes take 24 bytes, and with the
  // 4-byte header and 2 trailing bytes the file has 30.
  EXPECT_EQ(Read("face.ima").size(), 4u + 3 * 4 * 2 + 2);
  EXPECT_EQ(Files(), (std::set<std::string>{"face.txt", "face.ima", "face.png", "again.ima"}));
}

TEST_F(ConvertRun, AFileWithoutTheTrailingBytesComesBackWithThem) {
  // The header stores width and height less one, low byte first, so this is 8 x 1: one byte for
  // each of four planes, with nothing after them.
  Write("bare.ima", {7, 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF});
  ASSERT_EQ(Run("to-png bare.ima bare.png --scale 4"), 0) << errors;
  ASSERT_EQ(Run("from-png bare.png back.ima"), 0) << errors;
  // Scaled 4x, the PNG is 32 x 4 and so comes back as a bigger picture of the same gray.
  EXPECT_EQ(Read("back.ima").size(), 4u + 4 * 4 * 4 + 2);
  ASSERT_EQ(Run("to-png bare.ima one.png"), 0) << errors;
  ASSERT_EQ(Run("from-png one.png one.ima"), 0) << errors;
  // Unscaled, the picture comes back byte for byte, plus the two zero bytes that the encoder adds.
  EXPECT_EQ(Read("one.ima"), (std::vector<uint8_t>{7, 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF, 0, 0}));
}

TEST_F(ConvertRun, RefusalsNameTheFileAndLeaveNothingBehind) {
  Write("short.ima", {9, 0, 8, 0, 1, 2, 3});
  WriteText("ragged.txt", "0123\n012\n");
  WriteText("notpng.png", "plain text\n");
  // A 2 x 1 PNG, the second pixel one step off the palette's light green.
  const std::vector<uint8_t> offPalette = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7B,
      0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00, 0x0F, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x08,
      0xFD, 0x1F, 0x1A, 0xFA, 0x3F, 0x0C, 0x00, 0x0B, 0xA7, 0x03, 0x54, 0x92, 0x02, 0x32, 0x60,
      0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  Write("green.png", offPalette);
  // Taken once all inputs exist, so any difference after a run is something the converter left or
  // removed.
  const std::set<std::string> before = Files();

  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"to-png missing.ima out.png",
       "ima_convert: missing.ima: cannot open: No such file or directory\n"},
      {"to-png short.ima out.png",
       "ima_convert: short.ima: truncated: its header says 10 x 9, which needs 76 bytes, but it "
       "holds 7\n"},
      {"from-hex ragged.txt out.ima",
       "ima_convert: ragged.txt: line 2: row of 3 pixels, the first row has 4\n"},
      {"from-png notpng.png out.ima", "ima_convert: notpng.png: not a PNG file\n"},
      {"from-png green.png out.ima",
       "ima_convert: green.png: pixel (1, 0) is 55FF56, not one of the 16 palette colours\n"},
      {"from-png short.ima out.ima", "ima_convert: short.ima: not a PNG file\n"},
  };
  // A refused input exits with 1, and the whole of stderr has to match, so an extra line fails as
  // surely as a wrong one.
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.args;
    EXPECT_EQ(errors, c.message) << c.args;
    EXPECT_EQ(Files(), before) << c.args;
  }
}

// Opening the output for writing would already empty it, so this holds only if the input is
// accepted first. Here the second line of bad.txt is not hex.
TEST_F(ConvertRun, ARefusalKeepsAnExistingOutputAsItWas) {
  WriteText("old.png", "whatever was here before");
  WriteText("bad.txt", "01\nxy\n");
  EXPECT_EQ(Run("hex-to-png bad.txt old.png"), 1);
  const std::vector<uint8_t> kept = Read("old.png");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "whatever was here before");
}

TEST_F(ConvertRun, AnOutputThatCannotBeWrittenIsNamed) {
  WriteText("dot.txt", "F\n");
  EXPECT_EQ(Run("from-hex dot.txt nowhere/dot.ima"), 1);
  // Only the start is compared, as the rest is the reason for the failure, but the message must
  // name the output and not the input.
  EXPECT_EQ(errors.rfind("ima_convert: nowhere/dot.ima: cannot create: ", 0), 0u) << errors;
}

// Bad usage exits with 2, a refused file with 1. None of the named inputs exist, so getting 2 also
// shows that the arguments are checked before a file is opened. A scale of 0 or 17 is refused, and
// so is a scale given to from-hex.
TEST_F(ConvertRun, WrongUsageExitsWithTwo) {
  for (const char* args :
       {"", "to-png a.ima", "from-hex a.txt b.ima --scale 2", "to-png a.ima b.png --scale 0",
        "to-png a.ima b.png --scale 17", "flip a b"}) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_FALSE(errors.empty()) << args;
  }
}

}  // namespace
