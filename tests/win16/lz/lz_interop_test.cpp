/*
 * Checks SZDD compression and expansion against other implementations: files packed here are
 * expanded by msexpand, libmspack and the LZEXPAND calls, and files packed by mscompress are
 * expanded by those same calls. Both directions share one set of samples. The later tests cover
 * plain and damaged input, the name letter kept in the header, and the exit codes and output of
 * the command-line compressor.
 */
#include <mspack.h>

#include <cstring>
#include <random>

#include "tests/win16/scratch_drives.h"
#include "win16/include/lzexpand.h"
#include "win16/lz/lz_compress.h"
#include "win16/lz/private/szdd_format.h"

namespace {

struct Sample {
  const char* name;
  std::string bytes;
};

// The fixed seed gives the same noise on each run. The sizes matter: block is exactly one
// 2048-byte read, noise and text are larger than 64 KB, and the last sample mixes bytes that
// hardly compress with repeated ones.
std::vector<Sample> Samples() {
  std::mt19937 random(7);
  std::string noise(70000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string text;
  while (text.size() < 150000)
    text +=
        "[AddItem(C:\\GAMES\\ZORVADEK.EXE,Zorvadek " + std::to_string(text.size() % 977) + ")]\r\n";
  std::string block(2048, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * i / 7);
  return {{"empty", ""},    {"ten", "0123456789"},
          {"block", block}, {"blanks", std::string(5000, ' ') + "x" + std::string(40, ' ')},
          {"text", text},   {"noise", noise + text.substr(0, 30000) + noise.substr(100, 9000)}};
}

// Reads a file through LZEXPAND in the installer's 2048-byte blocks; the last LZRead result is kept
// in status.
std::string ExpandThroughApi(const std::string& dosPath, int& status) {
  OFSTRUCT info;
  // A copy, because LZOpenFile takes a pointer to writable characters.
  std::string name = dosPath;
  HFILE file = LZOpenFile(name.data(), &info, OF_READ);
  std::string out;
  char block[2048];
  // Stops at the first read that does not fill the block. 3000 bytes come as 2048 and 952; exactly
  // 2048 bytes need a second read that returns 0. An error is negative and ends the loop too, with
  // the earlier blocks kept in out.
  do {
    status = LZRead(file, block, sizeof block);
    if (status > 0) out.append(block, static_cast<size_t>(status));
  } while (status == static_cast<int>(sizeof block));
  LZClose(file);
  return out;
}

using LzInterop = ScratchDrives;

TEST_F(LzInterop, OursExpandByMsexpandAndLibmspack) {
  msszdd_decompressor* mspack = mspack_create_szdd_decompressor(nullptr);
  ASSERT_NE(mspack, nullptr);
  for (const Sample& s : Samples()) {
    std::string plain = driveA + "/" + s.name + ".bin";
    std::string packed = driveA + "/" + s.name + ".bi_";
    WriteFile(plain, s.bytes);
    std::string error;
    // The letter is the last one of .bin, which the underscore in .bi_ replaces.
    ASSERT_TRUE(SzddCompressFile(plain, packed, 'n', error)) << error;

    std::string viaTool = root + "/" + s.name + ".msexpand";
    ASSERT_EQ(RunProgram({"msexpand"}, packed, viaTool), 0) << s.name;
    EXPECT_EQ(ReadFile(viaTool), s.bytes) << s.name;

    std::string viaLibrary = root + "/" + s.name + ".mspack";
    ASSERT_EQ(mspack->decompress(mspack, packed.c_str(), viaLibrary.c_str()), MSPACK_ERR_OK);
    EXPECT_EQ(ReadFile(viaLibrary), s.bytes) << s.name;

    int status = 0;
    // The file was written with a lower-case extension and is opened with an upper-case one, so
    // the lookup has to ignore case.
    EXPECT_EQ(ExpandThroughApi(std::string("A:\\") + s.name + ".BI_", status), s.bytes) << s.name;
    // The last read returns what is left after the full blocks: 10 for ten, 945 for the 5041 bytes
    // of blanks, 0 for block and empty.
    EXPECT_EQ(status, s.bytes.size() % 2048 == 0 ? 0 : static_cast<int>(s.bytes.size() % 2048));
  }
  mspack_destroy_szdd_decompressor(mspack);
}

TEST_F(LzInterop, MscompressFilesExpandByOurs) {
  for (const Sample& s : Samples()) {
    if (s.bytes.size() < 16) continue;  // mscompress mangles files this small
    std::string plain = driveA + "/" + s.name + ".dat";
    WriteFile(plain, s.bytes);
    // mscompress appends the underscore instead of replacing a letter, so the result is name.dat_.
    ASSERT_EQ(RunProgram({"mscompress", plain}), 0);
    int status = 0;
    EXPECT_EQ(ExpandThroughApi(std::string("A:\\") + s.name + ".DAT_", status), s.bytes) << s.name;
    EXPECT_GE(status, 0);
  }
}

TEST_F(LzInterop, PlainFilesReadUnchanged) {
  WriteFile(driveA + "/README.TXT", "not compressed at all");
  int status = 0;
  EXPECT_EQ(ExpandThroughApi("A:\\README.TXT", status), "not compressed at all");
  // The whole text is 21 bytes and fits in one short read.
  EXPECT_EQ(status, 21);
}

TEST_F(LzInterop, DamageIsANegativeReadNeverSilentData) {
  std::string text(20000, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = "the quick brown fox "[i % 20];
  std::vector<uint8_t> image =
      SzddCompress(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 'e');
  std::string good(image.begin(), image.end());
  // A repeating text ends in a match: cutting one byte leaves half of it.

  std::string longer = good;
  // The length is stored low byte first from offset 10. 20000 is 0x4E20; these two changes make it
  // 0x14E30, or 85552.
  longer[10] = static_cast<char>(0x30);  // claims more bytes than the data holds
  longer[12] = 1;
  std::string unknown = good;
  // Offset 8 holds the compression method.
  unknown[8] = 'Q';
  struct Case {
    const char* what;
    std::string bytes;
    int openResult;  // 0: a handle
  } cases[] = {
      {"cut inside the last match", good.substr(0, good.size() - 1), 0},
      {"cut far short", good.substr(0, good.size() / 2), 0},
      {"length beyond the data", longer, 0},
      {"header cut", good.substr(0, 11), LZERROR_READ},
      {"unknown method", unknown, LZERROR_UNKNOWNALG},
  };
  for (const Case& c : cases) {
    WriteFile(driveA + "/BAD.EX_", c.bytes);
    OFSTRUCT info;
    char name[] = "A:\\BAD.EX_";
    HFILE file = LZOpenFile(name, &info, OF_READ);
    // Damage in the header shows when the file is opened, and the error code then fails as a
    // handle too. Damage in the data shows only on reading.
    if (c.openResult) {
      EXPECT_EQ(file, c.openResult) << c.what;
      char block[16];
      EXPECT_EQ(LZRead(file, block, sizeof block), LZERROR_BADINHANDLE) << c.what;
    } else {
      ASSERT_GT(file, 0) << c.what;
      LZClose(file);
      int status = 0;
      // The text returned is not looked at, since blocks before the damage may have been
      // delivered. What counts is that the last read is an error.
      ExpandThroughApi("A:\\BAD.EX_", status);
      EXPECT_EQ(status, LZERROR_READ) << c.what;
    }
    std::vector<uint8_t> expanded;
    // The expander that works in memory must refuse the same bytes.
    EXPECT_FALSE(ExpandSzddImage(
        std::span(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), expanded))
        << c.what;
  }
  // Bytes after the stated length are ignored.
  WriteFile(driveA + "/EXTRA.EX_", good + "trailing");
  int status = 0;
  EXPECT_EQ(ExpandThroughApi("A:\\EXTRA.EX_", status), text);
  EXPECT_EQ(status, 20000 % 2048);
}

TEST_F(LzInterop, ExpandedNamePutsTheLetterBackInTheNamesCase) {
  // Packs no data at all: the letter in the header is all that GetExpandedName needs from these
  // files.
  auto packed = [&](const std::string& name, uint8_t letter) {
    std::vector<uint8_t> image = SzddCompress({}, letter);
    WriteFile(driveA + "/" + name, std::string(image.begin(), image.end()));
  };
  packed("FILE.EX_", 'e');
  packed("lower.tx_", 'T');
  packed("NOLETTER.DA_", 0);
  packed("SETUP.1_", 'x');
  packed("HIGH.TX_", 0xFF);  // a Windows letter: the name stays in the Windows character set
  // Letters DOS would not take in a name: the name is refused, not made with them.
  packed("LINE.TX_", '\n');
  packed("STAR.TX_", '*');
  packed("COLON.TX_", ':');
  packed("BLANK.TX_", ' ');
  packed("DOT.TX_", '.');
  WriteFile(driveA + "/PLAIN.EX_", "plain");
  // Wherever no letter can be put back, whether it is absent, refused or the file is missing, the
  // output is still the source name unchanged.
  struct Case {
    const char* source;
    const char* expected;
    int result;
  } cases[] = {
      {"A:\\FILE.EX_", "A:\\FILE.EXE", TRUE},
      {"A:\\lower.tx_", "A:\\lower.txt", TRUE},
      {"A:\\NOLETTER.DA_", "A:\\NOLETTER.DA_", TRUE},
      {"A:\\SETUP.1_", "A:\\SETUP.1X", TRUE},
      {"A:\\HIGH.TX_", "A:\\HIGH.TX\xFF", TRUE},
      {"A:\\PLAIN.EX_", "A:\\PLAIN.EX_", TRUE},
      {"A:\\MISSING.EX_", "A:\\MISSING.EX_", LZERROR_BADINHANDLE},
      {"A:\\LINE.TX_", "A:\\LINE.TX_", LZERROR_BADVALUE},
      {"A:\\STAR.TX_", "A:\\STAR.TX_", LZERROR_BADVALUE},
      {"A:\\COLON.TX_", "A:\\COLON.TX_", LZERROR_BADVALUE},
      {"A:\\BLANK.TX_", "A:\\BLANK.TX_", LZERROR_BADVALUE},
      {"A:\\DOT.TX_", "A:\\DOT.TX_", LZERROR_BADVALUE},
  };
  for (const Case& c : cases) {
    char out[128];
    EXPECT_EQ(GetExpandedName(c.source, out), c.result) << c.source;
    EXPECT_STREQ(out, c.expected);
  }
}

TEST_F(LzInterop, CompressorToolWritesWholeFilesOrNothing) {
  WriteFile(driveA + "/GAME.EXE", std::string(3000, 'g'));
  ASSERT_EQ(RunProgram({LZCOMPRESS_BIN, driveA + "/GAME.EXE"}), 0);
  char name[128];
  // The tool was given no letter, so the E that comes back shows it took the letter from the
  // input's name.
  GetExpandedName("A:\\GAME.EX_", name);
  EXPECT_STREQ(name, "A:\\GAME.EXE");
  int status = 0;
  EXPECT_EQ(ExpandThroughApi("A:\\GAME.EX_", status), std::string(3000, 'g'));

  // Exit code 1 means the input could not be compressed, 2 that no arguments were given.
  EXPECT_EQ(RunProgram({LZCOMPRESS_BIN, root + "/nothing-here", root + "/OUT.EX_"}), 1);
  EXPECT_EQ(RunProgram({LZCOMPRESS_BIN, driveA, root + "/OUT.EX_"}), 1);  // a directory
  EXPECT_EQ(RunProgram({LZCOMPRESS_BIN}), 2);
  // Looks for any name starting with OUT, so a partly written file with a longer name would be
  // noticed as well.
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    EXPECT_EQ(entry.path().filename().string().rfind("OUT", 0), std::string::npos) << entry.path();
  }
}

}  // namespace
