// zorvadek-odds beyond one hand: the strategy's holds and its claimed return, other pay tables,
// hands read from standard input, and what those options refuse.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

// Each hand ends with a newline, the last included, because the program reads one hand per line
// from standard input.
std::string Joined(const std::vector<std::string>& hands) {
  std::string text;
  for (const std::string& hand : hands) text += hand + "\n";
  return text;
}

// Random deals of a fresh deck, the same every time.
std::vector<std::string> SampleDeals(int count) {
  TestRandom random{2026};
  std::vector<std::string> deals;
  for (int d = 0; d < count; ++d) {
    std::vector<Card> deck = FullDeck();
    std::vector<Card> hand;
    for (int i = 0; i < 5; ++i) {
      // The chosen card is erased from the deck, so a deal can't repeat a card, and the bound
      // passed to Below shrinks with the deck.
      const uint32_t at = random.Below(static_cast<uint32_t>(deck.size()));
      hand.push_back(deck[at]);
      deck.erase(deck.begin() + at);
    }
    deals.push_back(CardsText(hand));
  }
  return deals;
}

// Hands whose rule is known, then the list's claimed return checked from outside: its holds of
// random deals valued by "hand". One derivation of the list serves both.
TEST(OddsStrategy, HoldsKnownRulesAndPlaysWithinTheGoal) {
  // line is the whole output line expected for the hand: the cards held, a tab, then the name of
  // the rule that applied.
  struct Known {
    const char* hand;
    const char* line;
  };
  const Known known[] = {
      {"Kh Qh Jh Th Ah", "Kh Qh Jh Th Ah\ta dealt royal flush without a joker"},
      {"5h 6h 7h 8h 9h", "5h 6h 7h 8h 9h\ta dealt straight flush"},
      {"4c 4d 4h 4s 9d", "4c 4d 4h 4s\tfour of a kind"},
      {"7h 7d 2c 2s Jd", "7h 7d 2c 2s\ttwo pairs"},
      {"7h 7d 2c 9s Jd", "7h 7d\ta pair"},
      {"Kh Qh 7h * 2c", "Kh Qh 7h *\tfour to a flush with one joker"},
      {"2c 5d 9h Js 3h", "-\tanything else: draw five new cards"},
      // Where a rule fits several holds, the cards choose: the higher ones.
      {"* * 9c 5d Kh", "* * Kh\ta single card and two jokers"},
      {"4c 3c Jd Td Ks", "Jd Td\ttwo to a straight flush, no gaps (in 4 of the ten straights)"},
      {"Kc Qd 7h * 2s", "7h *\ta seven and one joker"},
  };
  std::vector<std::string> deals = SampleDeals(kSanitized ? 200 : 1000);
  const size_t sampled = deals.size();
  // The known hands go after the random ones, so known[i] is answered on line sampled + i.
  for (const Known& k : known) deals.push_back(k.hand);
  const ProgramRun list = RunProgram("strategy --hold - --threads 4", Joined(deals));
  ASSERT_EQ(list.status, 0) << list.err;
  const auto picked = Lines(list.out);
  ASSERT_EQ(picked.size(), deals.size());
  for (size_t i = 0; i < std::size(known); ++i) {
    EXPECT_EQ(picked[sampled + i], known[i].line) << known[i].hand;
  }
  // The known hands are dropped before the valuing, so the average loss rests on random deals
  // alone.
  deals.resize(sampled);
  const ProgramRun values = RunProgram("hand -", Joined(deals));
  ASSERT_EQ(values.status, 0) << values.err;
  const std::vector<std::string> holds(picked.begin(), picked.begin() + static_cast<long>(sampled));
  // A blank line separates the blocks, so the list starts with one open block and each blank line
  // opens another. A blank line at the very end would add an empty block and fail the size check
  // below.
  std::vector<std::vector<std::string>> blocks(1);
  for (const std::string& line : Lines(values.out)) {
    if (line.empty()) {
      blocks.emplace_back();
    } else {
      blocks.back().push_back(line);
    }
  }
  ASSERT_EQ(blocks.size(), deals.size());
  double lost = 0;
  for (size_t d = 0; d < deals.size(); ++d) {
    const std::string held = holds[d].substr(0, holds[d].find('\t'));
    // The holds are listed best first, so the first line of a block carries the best value; stod
    // stops at the tab.
    const double best = std::stod(blocks[d][0]);
    bool found = false;
    for (const std::string& line : blocks[d]) {
      const size_t tab = line.find('\t');
      // The rest of the line is compared as text. This works because both commands write the held
      // cards in the same notation and order, and because no third field follows here.
      if (line.substr(tab + 1) != held) continue;
      lost += best - std::stod(line.substr(0, tab));
      found = true;
    }
    // A hold missing from its block would add nothing to the loss and flatter the average, so it
    // has to fail by itself.
    EXPECT_TRUE(found) << deals[d] << ": " << holds[d];
  }
  const double perHand = lost / static_cast<double>(deals.size());
  std::printf("the list loses %.4f points a hand against the best holds over %zu deals\n", perHand,
              deals.size());
  EXPECT_LT(perHand, 0.05);
  // What the program claims for the whole shuffle, and that it keeps to 50 rules.
  const ProgramRun json = RunProgram("strategy --json --threads 4");
  ASSERT_EQ(json.status, 0) << json.err;
  // The offset of 4 skips the two quotes, the colon and the space around the key. A missing key
  // yields -1e9, which fails the check on "perfect" and, when "return" is missing, makes the
  // difference far larger than 0.05.
  const auto number = [&](const std::string& key) {
    const size_t at = json.out.find("\"" + key + "\": ");
    return at == std::string::npos ? -1e9 : std::stod(json.out.substr(at + key.size() + 4));
  };
  EXPECT_NEAR(number("perfect"), 10.591558, 1e-6);
  EXPECT_LT(number("perfect") - number("return"), 0.05);
  // Each rule stands on a line of its own, and the opening and closing lines are taken off the
  // count.
  const auto rules = static_cast<int>(std::count(json.out.begin(), json.out.end(), '\n')) - 2;
  EXPECT_LE(rules, 50);
}

TEST(OddsPays, DoubledTableDoublesEveryValue) {
  const std::string doubled = "--pays 1000,400,300,200,150,100,50,30,20,10,-10";
  for (const char* hand : {"As Td 9c 2h '*'", "Kh Qh Jh 4c 4d --discards 3 --seen 'Th 9h 2s'"}) {
    SCOPED_TRACE(hand);
    const auto single = Lines(RunProgram(std::string("hand ") + hand).out);
    const auto twice = Lines(RunProgram(std::string("hand ") + hand + " " + doubled).out);
    ASSERT_EQ(single.size(), 32u);
    ASSERT_EQ(twice.size(), 32u);
    for (size_t i = 0; i < single.size(); ++i) {
      // Doubling all values leaves every comparison between holds as it was, so the lines must
      // come in the same order. From the tab on they must match exactly, including the mark on
      // holds that the limit refuses.
      EXPECT_EQ(single[i].substr(single[i].find('\t')), twice[i].substr(twice[i].find('\t')));
      // Each printed value may be off by 0.5e-6 from rounding. Doubling the first makes that 1e-6,
      // and the second adds its own 0.5e-6.
      EXPECT_NEAR(2 * std::stod(single[i]), std::stod(twice[i]), 1.5e-6) << single[i];
    }
  }
  const ProgramRun game = RunProgram("game --json --threads 4 " + doubled);
  ASSERT_EQ(game.status, 0) << game.err;
  // This is twice 10.591558, the perfect return that the strategy test expects under the usual
  // table.
  EXPECT_NE(game.out.find("\"perfect\": {\"expected\": 21.183116"), std::string::npos) << game.out;
  // The row for five discards must repeat the plain game's figure, since that is the limit used
  // when none is given.
  const ProgramRun limits = RunProgram("game --limits --json --threads 4 " + doubled);
  EXPECT_NE(limits.out.find("\"discards\": 5, \"perfect\": {\"expected\": 21.183116"),
            std::string::npos)
      << limits.out;
}

TEST(OddsHandLines, EqualSingleCallsAndStopAtABadLine) {
  const std::vector<std::string> hands = {"As Td 9c 2h *", "* 7c Jd * 2h", "kh qh jh 10h 9h"};
  for (const char* options : {"", " --discards 2 --json", " --seen '3c 4c'"}) {
    SCOPED_TRACE(options);
    std::string expected;
    for (const std::string& hand : hands) {
      // Each single output already ends with a newline, so one more makes the blank line between
      // blocks.
      if (!expected.empty()) expected += "\n";
      // The quotes keep the shell from expanding the joker's * into file names.
      expected += RunProgram("hand '" + hand + "'" + options).out;
    }
    const ProgramRun run = RunProgram(std::string("hand -") + options, Joined(hands));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
  }
  // The third line is a good hand, but reading stops at the second: only the first hand's 32 lines
  // are printed.
  const ProgramRun bad = RunProgram("hand -", "As Td 9c 2h *\nAs Td 9c 2h\n* 7c Jd * 2h\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("line 2 of standard input: a hand is five cards, 4 given"),
            std::string::npos)
      << bad.err;
  EXPECT_EQ(Lines(bad.out).size(), 32u);  // the first hand's block stays
  // A hand can be sound by itself and still clash with --seen, so this error too has to name the
  // line it came from.
  const ProgramRun clash = RunProgram("hand - --seen Td", "As Td 9c 2h *\n");
  EXPECT_EQ(clash.status, 2);
  EXPECT_NE(clash.err.find("line 1"), std::string::npos) << clash.err;
}

TEST(OddsPays, BadListsAreRefused) {
  // Each pair is a command line and a piece of the message it must give. The pieces quote the
  // offending value or count where there is one, so a refusal for some other reason doesn't pass.
  const std::pair<const char*, const char*> refusals[] = {
      {"game --pays 1,2", "11 numbers"},
      {"hand As Td 9c 2h 3h --pays ''", "whole numbers"},
      {"game --pays 500,200,150,100,75,50,25,15,10,5,x", "not \"x\""},
      {"game --pays 500,200,150,100,75,50,25,15,10,5,-5,0", "12 given"},
      {"game --pays 500,200,150,100,75,50,25,15,10,5,2.5", "not \"2.5\""},
      {"game --pays 500,200,150,100,75,50,25,15,10,5,-9999999", "from -1000000 to 1000000"},
      {"strategy --pays 500,200,150,100,75,50,25,15,10,20,-5", "One Pair (20) above Two Pairs"},
      {"game --pays", "--pays needs a value"},
      {"strategy --hold 'As Ks'", "five cards, 2 given"},
      {"strategy --hold 'As Ks Qs Js As'", "As is given twice"},
      {"hand --limits As Td 9c 2h 3h", "unknown option"},
  };
  for (const auto& [arguments, says] : refusals) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(run.status, 2);
    // Nothing may be printed before the refusal, unlike "hand -", which keeps the blocks of the
    // lines before a bad one.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
  }
}

}  // namespace
