// zorvadek-odds as a user calls it: what it prints, and what it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/odds/card_text.h"
#include "game/odds/hold_values.h"
#include "tests/game/odds/odds_program_run.h"
#include "tests/game/odds/odds_support.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(OddsProgram, HandListsThirtyTwoHoldsBestFirst) {
  // The seen cards come in mixed form on purpose: separated by a space, by a comma and as a second
  // argument. All four must count as gone.
  const ProgramRun run = RunProgram("hand 'Kh Qh Jh 4c 4d' --discards 3 --seen 'Th 9h,2s' 2c");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 32u);
  int refusedLines = 0;
  // The start value lies above any printed one, so the first line passes the descending check.
  double previous = 1e9;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    std::vector<std::string> fields;
    for (size_t at = 0;;) {
      const size_t tab = line.find('\t', at);
      // On the last field tab is npos; the length is then larger than what remains, and substr
      // cuts it at the end of the line.
      fields.push_back(line.substr(at, tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    ASSERT_GE(fields.size(), 2u);
    ASSERT_LE(fields.size(), 3u);
    // Six decimals, and the held cards written as they are read.
    const std::string& value = fields[0];
    // The shortest value is one digit, the point and six decimals, eight characters. The check
    // also has to stop the test here, because size() - 7 would wrap around on a shorter text.
    ASSERT_GE(value.size(), 8u);
    EXPECT_EQ(value[value.size() - 7], '.');
    EXPECT_EQ(value.find_first_not_of("-0123456789."), std::string::npos);
    // An empty hold is printed as "-", which is turned back into an empty list before parsing.
    // CardsText must then give the printed text again.
    const auto held = ParseCards(fields[1] == "-" ? "" : fields[1]);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(CardsText(*held), fields[1]);
    if (fields.size() == 3) {
      EXPECT_EQ(fields[2], "not allowed");
      EXPECT_LE(held->size(), 1u);  // four or five discards
      ++refusedLines;
      continue;
    }
    // The refused holds form the tail of the list: once one has been seen, no allowed hold may
    // follow.
    ASSERT_EQ(refusedLines, 0) << "an allowed hold after a refused one";
    EXPECT_GE(held->size(), 2u);
    const double v = std::stod(value);
    EXPECT_LE(v, previous);
    previous = v;
  }
  // With three discards at least two cards stay, which refuses the empty hold and the five single
  // cards.
  EXPECT_EQ(refusedLines, 6);  // nothing held, or one card
  // The printed values are the counted ones, to the last digit.
  const std::array<Card, 5> dealt = Hand("Kh Qh Jh 4c 4d");
  std::vector<Card> remaining = FullDeck();
  const std::vector<Card> gone = *ParseCards("Kh Qh Jh 4c 4d Th 9h 2s 2c");
  // The program must remove the hand and the seen cards alike, so nine cards leave the deck of 54
  // and 45 remain to draw from.
  for (Card card : gone) {
    remaining.erase(std::find(remaining.begin(), remaining.end(), card));
  }
  const auto holds = BestFirst(ValueHolds(dealt, remaining, 3));
  char first[64];
  // The value is formatted like the program's output, so the two can be compared as text without a
  // tolerance.
  std::snprintf(first, sizeof first, "%.6f", ExpectedPoints(holds[0]));
  EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), first);
}

TEST(OddsProgram, HandKeepsTheInputNotationAndJokers) {
  // Lower case, "10" for the ten and upper-case suits are all read, and the output shows the one
  // notation "As Td 9c 2h *". The star is quoted against the shell.
  const ProgramRun run = RunProgram("hand as 10D 9c 2H '*' --json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"hand\": \"As Td 9c 2h *\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"held\": \"As Td 9c 2h *\""), std::string::npos);
  EXPECT_NE(run.out.find("\"held\": \"-\""), std::string::npos);
  // The jokers belong to the deck: 54 cards less the five dealt leave 49.
  EXPECT_NE(run.out.find("\"cardsLeft\": 49"), std::string::npos);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 34);  // opening, 32 holds, close
}

TEST(OddsProgram, GameReportsThreePlayersAndTheTime) {
  const ProgramRun run = RunProgram("game --discards 0 --threads 2");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("perfect play"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("hold what scores"), std::string::npos);
  EXPECT_NE(run.out.find("hold nothing"), std::string::npos);
  EXPECT_NE(run.out.find("Royal Flush"), std::string::npos);
  // This is the number of ways to choose 5 cards from 54, so every deal is counted.
  EXPECT_NE(run.out.find("3162510 deals"), std::string::npos);
  EXPECT_NE(run.out.find(" s on 2 threads"), std::string::npos);
  // The limit is given with an equals sign here and as a separate argument above; both forms must
  // be read.
  const ProgramRun json = RunProgram("game --discards=0 --json --threads 2");
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"perfect\": {\"expected\": "), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"seconds\": "), std::string::npos);
}

TEST(OddsProgram, HelpReadsLikeAManualPage) {
  const ProgramRun run = RunProgram("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS"}) {
    // The heading must fill a line of its own. The newline put before the output lets a heading on
    // the very first line match too.
    EXPECT_NE(("\n" + run.out).find(std::string("\n") + heading + "\n"), std::string::npos)
        << heading;
  }
}

// The version is the project's, the one the package carries.
TEST(OddsProgram, VersionIsTheProjects) {
  // The option is also answered after a command, without the command being run.
  for (const char* arguments : {"--version", "game --version"}) {
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.status, 0) << arguments;
    EXPECT_EQ(run.out, std::string("zorvadek-odds ") + PROJECT_VERSION + "\n") << arguments;
  }
  EXPECT_NE(RunProgram("--help").out.find("zorvadek-odds --version\n"), std::string::npos);
}

TEST(OddsProgram, OutputThatCannotBeWrittenIsAFailure) {
  for (const char* arguments :
       {"hand As Td 9c 2h '*'", "hand As Td 9c 2h '*' --json", "--help", "--version"}) {
    SCOPED_TRACE(arguments);
    // On Linux, writes to /dev/full fail for lack of space. The redirection replaces the pipe as
    // standard output only, so the message on standard error is still collected.
    const ProgramRun run = RunProgram(std::string(arguments) + " >/dev/full");
    // Status 1 marks a failed write; refused input ends with 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("standard output could not be written"), std::string::npos) << run.err;
  }
}

// says is a piece of the message expected on standard error, not the whole text.
struct Refusal {
  const char* arguments;
  const char* says;
};

TEST(OddsProgram, BadInputIsRefusedWithAReason) {
  // Some rows pin limits that are easy to miss. Jokers are counted over the hand and the seen
  // cards together, so one held and two seen are too many. An option known to one command is
  // unknown to another, as with --threads for hand and --seen for game. The last row names 42 seen
  // cards, three full suits and three hearts, one above the limit.
  const Refusal refusals[] = {
      {"", "a command is needed"},
      {"deal As", "unknown command"},
      {"hand As Td 9c 2h", "five cards, 4 given"},
      {"hand As Td 9c 2h 3h 4h", "five cards, 6 given"},
      {"hand As Td 9c 2h Xs", "\"Xs\" in the hand is no card"},
      {"hand As Td 9c 2h 1s", "\"1s\""},
      {"hand As Td 9c 2h As", "As is given twice"},
      {"hand As Td 9c 2h 3h --seen Td", "Td is given twice"},
      {"hand As Td '* * *'", "only two jokers"},
      {"hand As Td 9c 2h '*' --seen '*' '*'", "only two jokers"},
      {"hand As Td 9c 2h 3h --discards 6", "--discards needs a number from 0 to 5"},
      {"hand As Td 9c 2h 3h --discards -1", "--discards needs a number"},
      {"hand As Td 9c 2h 3h --discards x", "--discards needs a number"},
      {"hand As Td 9c 2h 3h --discards", "--discards needs a value"},
      {"hand As Td 9c 2h 3h --seen Kd --seen Qd", "--seen is given twice"},
      {"hand As Td 9c 2h 3h --frobnicate", "unknown option"},
      {"hand As Td 9c 2h 3h --threads 2", "unknown option"},
      {"game --seen Kd", "unknown option"},
      {"game As", "means nothing to game"},
      {"game --threads 0", "--threads needs a number from 1"},
      {"hand 2h 3h 4h 5h 6h --seen "
       "'2c 3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 2d 3d 4d 5d 6d 7d 8d 9d Td Jd Qd Kd Ad 2s 3s 4s 5s "
       "6s 7s 8s 9s Ts Js Qs Ks As 7h 8h 9h'",
       "at most 41 cards"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.arguments);
    const ProgramRun run = RunProgram(r.arguments);
    EXPECT_EQ(run.status, 2);
    // A refused command leaves standard output empty, so a caller reading it never gets half a
    // result.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
  }
}

}  // namespace
