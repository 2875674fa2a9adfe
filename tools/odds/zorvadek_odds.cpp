// zorvadek-odds: the exact value of every hold of a hand, and the game's return with perfect play.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/engine/deal_rules.h"
#include "game/engine/game_state.h"
#include "game/odds/card_text.h"
#include "game/odds/fresh_deck.h"
#include "game/odds/hold_values.h"
#include "game/odds/pay_table.h"
#include "tools/odds/odds_commands.h"

namespace {

// These are the statuses the help promises. Fail exits with 2, Finish with 1 when output was lost
// and otherwise with the code it is handed.
constexpr int kOutputError = 1;
constexpr int kUsageError = 2;
// The help's --seen says the engine's figures.
static_assert(kReshuffleAt == 42);

// A raw literal, so the backslash and quotes in the examples stand as typed; a closing parenthesis
// directly followed by a double quote would end it early. It is printed with fputs and not as a
// printf format, because the last example contains a percent sign.
constexpr const char* kHelp =
    R"(NAME
    zorvadek-odds - exact odds of the five-card draw game with two wild jokers

SYNOPSIS
    zorvadek-odds hand CARDS|- [--discards N] [--seen CARDS] [--pays LIST] [--json]
    zorvadek-odds game [--discards N] [--limits] [--pays LIST] [--threads N] [--json]
    zorvadek-odds strategy [--discards N] [--hold CARDS|-] [--pays LIST] [--threads N]
                  [--json]
    zorvadek-odds --help
    zorvadek-odds --version

DESCRIPTION
    Counts, never samples: every value is a whole number of final hands divided
    by the number of equally likely draws. The rules are the game's own: 54
    cards (52 and two jokers, each joker any card), the pay table from Royal
    Flush (500) down to Nothing (-5), replacements taken from the cards still
    in the deck (a discarded card never comes back), and a limit on discards.

COMMANDS
    hand CARDS
        Prints the 32 holds of the five dealt CARDS, best first, one a line:
        the expected points with six decimals, a tab, and the held cards (or
        "-" for none). Holds that discard more than the limit follow the others
        with a third column "not allowed". Equal values list the hold with
        fewer discards first, then the one with more of the higher hands.

    hand -
        Reads hands from standard input, one a line, and prints each as
        "hand CARDS" does, a blank line between them. A line that is no hand
        ends the program with exit status 2 and a message naming the line;
        the hands before it stay printed.

    game
        The expected points per hand when every deal of a freshly shuffled
        deck is played by its best hold, the share of each final hand, and the
        same for two simpler players: one who holds what scores and one who
        holds nothing. Holding what scores keeps all five cards of a straight,
        flush, full house or better; of four of a kind, three of a kind, two
        pairs or a pair it keeps the jokers and the natural cards whose rank
        repeats (a dealt four of a kind keeps the four, two pairs the four
        cards of the pairs), or when no rank repeats (the jokers made the
        hand) the jokers and the highest natural card; of a losing hand,
        nothing. Under a limit both
        players also keep the highest cards the limit makes them keep, a joker
        above the ace. Ends with the time it took.

    game --limits
        The same three players for every discard limit from 0 to 5 in one
        table, each with the standard deviation of one hand's points.

    strategy
        A ranked list of at most 50 hold rules in words, found from the exact
        value of every hold of every deal of a fresh shuffle: a hand is held
        by the first rule that fits some of its holds, and when several of its
        holds fit that rule, by the cards alone: the one whose natural cards
        rank higher as hands are compared (the larger group first, then the
        higher card, an ace high), of equal ranks spades, then clubs, hearts,
        diamonds. Each rule shows the share
        of deals it decides and what it costs there against the best holds,
        in points a hand; the list ends with its exact return beside perfect
        play. The last rule, "anything else", fits every hand: it keeps
        nothing, or under a limit the jokers and the highest cards the limit
        demands. Takes some seconds.

    strategy --hold CARDS
        The hold the list picks for the five CARDS: the held cards as "hand"
        prints them (or "-"), a tab, and the rule. "--hold -" reads hands from
        standard input, one a line, and prints one line each.

OPTIONS
    --discards N
        The most cards a draw may replace, 0 to 5 (default 5), as set in the
        game's options.
    --seen CARDS
        Cards already gone from this deck since its shuffle (earlier hands,
        their discards and their draws); the draw cannot bring them. At most
        41 (a deal that finds 42 or more gone shuffles first).
    --pays LIST
        The pay table: 11 whole numbers, comma-separated, from Royal Flush
        down to Nothing, none above the one before it (default
        500,200,150,100,75,50,25,15,10,5,-5, the game's own).
    --threads N
        Threads for "game" and "strategy" (default: one per core).
    --json
        One JSON object instead of the text.
    --help
        This text.
    --version
        The program's name and version, such as "zorvadek-odds 1.0.0".

CARDS
    Rank then suit: ranks A 2 3 4 5 6 7 8 9 T J Q K (10 for T too), suits
    c d h s, either case; "*" is a joker. Cards are separated by blanks or
    commas and may come as one argument or several; quote "*" from the shell.

EXIT STATUS
    0 on success; 1 when standard output could not be written (a full disk);
    2 for a usage error. Either failure comes with a message on standard error.

EXAMPLES
    zorvadek-odds hand As Td 9c 2h '*'
    zorvadek-odds hand 'Kh Qh Jh 4c 4d' --discards 3 --seen 'Th 9h 2s 2c 7d'
    zorvadek-odds game --json
    zorvadek-odds game --limits --pays 1000,400,300,200,150,100,50,30,20,10,-10
    zorvadek-odds strategy --hold 'Kh Qh 7h * 2c'
    printf '%s\n' 'As Td 9c 2h *' '* 7c Jd * 2h' | zorvadek-odds hand -
)";

// Indexed by category, in the order of the pay table: Royal Flush first, Nothing last. The same
// index reads finals, frequency and pays, so a change of order here would put the wrong label on a
// number.
constexpr std::array<const char*, kCategoryCount> kCategoryNames = {
    "Royal Flush", "Straight Flush",  "Five of a Kind", "Four of a Kind", "Full House", "Flush",
    "Straight",    "Three of a Kind", "Two Pairs",      "One Pair",       "Nothing"};
// The JSON spelling of the same categories, in the same order as kCategoryNames. Programs read
// these keys, so a reworded display name need not touch them.
constexpr std::array<const char*, kCategoryCount> kCategoryKeys = {
    "RoyalFlush", "StraightFlush", "FiveOfAKind", "FourOfAKind", "FullHouse", "Flush",
    "Straight",   "ThreeOfAKind",  "TwoPairs",    "OnePair",     "Nothing"};

// Calls std::exit, so callers go on as if the refused case cannot occur: they dereference an
// optional right after the test that calls Fail.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "zorvadek-odds: %s\n(zorvadek-odds --help tells how to call it)\n",
               message.c_str());
  std::exit(kUsageError);
}

// Ends the program once what it printed has reached standard output: a write that failed (a full
// disk, say) is an error, never a success.
[[noreturn]] void Finish(int code) {
  // std::exit would flush as well, but nobody would see the result; flushing here lets a failed
  // write change the exit status.
  const bool flushed = std::fflush(stdout) == 0;
  // Saved at once, since later library calls may overwrite errno.
  const int error = errno;
  if (!flushed || std::ferror(stdout) != 0) {
    // When the flush succeeds but the stream's error mark is set, an earlier write failed and
    // errno may since have changed, so the general I/O error is named instead.
    std::fprintf(stderr, "zorvadek-odds: standard output could not be written: %s\n",
                 std::strerror(flushed ? EIO : error));
    std::exit(kOutputError);
  }
  std::exit(code);
}

// The project's one version, handed in by the build.
[[noreturn]] void PrintVersion() {
  // The macro has to expand to a C string, as %s prints it.
  std::printf("zorvadek-odds %s\n", ZORVADEK_VERSION);
  Finish(0);
}

// What the command line said, with numbers and pays already checked. Card words are kept as typed:
// RunHand, RunHandLines and RunStrategy have them parsed later.
struct Options {
  std::string command;
  // The words of the hand command; a single "-" asks for hands from standard input.
  std::vector<std::string> cards;
  // Set once --seen appears. It collects the option's value and the bare words after it, so the
  // list of seen cards needs no quotes around it.
  std::optional<std::vector<std::string>> seen;
  int discards = 5;
  // 0 means that --threads was not given, a value ParseNumber would refuse from the user; main and
  // RunGame then put the number of cores in its place.
  int threads = 0;
  bool json = false;
  PayTable pays = GamePays();
  bool limits = false;
  // Gathered like seen, for the strategy command; main joins the words into one text.
  std::optional<std::vector<std::string>> hold;
};

// Returns a whole number within lowest..highest, both included, or ends the program through Fail.
// Text that is no number is quoted back in the message, and a number out of range is shown as
// read: "007" with the range 0 to 5 is reported as 7.
int ParseNumber(std::string_view option, std::string_view text, int lowest, int highest) {
  const auto refuse = [&](const std::string& given) {
    Fail(std::string(option) + " needs a number from " + std::to_string(lowest) + " to " +
         std::to_string(highest) + ", not " + given);
  };
  // Three digits are enough for the highest bound in use, 256, and keep the sum below far from
  // overflow. A sign is no digit, so "-1" is refused here and not by the range test.
  const bool digits = !text.empty() && text.size() <= 3 &&
                      text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) {
    std::string quoted = "\"";
    quoted.append(text);
    quoted += '"';
    refuse(quoted);
  }
  int value = 0;
  // For "12" the value goes 0, 1, 12.
  for (char c : text) value = value * 10 + (c - '0');
  if (value < lowest || value > highest) refuse(std::to_string(value));
  return value;
}

// One pass from left to right. The command comes first because it decides which options are known
// and where bare words go; --help and --version end the program as soon as they are met, so an
// earlier mistake is reported before them and a later one is not seen.
Options ParseArguments(int argc, char** argv) {
  Options options;
  if (argc < 2) Fail("a command is needed: hand, game or strategy");
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h" || first == "help") {
    std::fputs(kHelp, stdout);
    Finish(0);
  }
  if (first == "--version") PrintVersion();
  if (first != "hand" && first != "game" && first != "strategy") {
    Fail("unknown command \"" + std::string(first) + "\"");
  }
  options.command = first;
  // The list that takes bare words. The hand command starts with its cards; --seen and --hold
  // redirect it to their own list for the rest of the line. So in "hand As Td 9c 2h '*' --seen Th
  // 9h" the 9h is a seen card, and cards of the hand have to stand before --seen. Null means that
  // bare words are refused.
  std::vector<std::string>* words = first == "hand" ? &options.cards : nullptr;
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::optional<std::string_view> value;
    // Splits "--discards=3" into the name "--discards" and the value "3". The split is at the
    // first equals sign, so a value may contain others.
    if (arg.starts_with("--") && arg.find('=') != std::string_view::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
    }
    // Gives the value after the equals sign if there was one, else consumes the next argument by
    // advancing i. Call it once per option: a second call would swallow another argument. The next
    // argument is taken whatever it looks like, which is how "--hold -" works.
    auto take = [&]() -> std::string_view {
      if (value) return *value;
      if (i + 1 >= argc) Fail(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "--help") {
      std::fputs(kHelp, stdout);
      Finish(0);
    } else if (arg == "--version" && !value) {
      PrintVersion();
    } else if (arg == "--json" && !value) {
      // An option without a value is matched only when none was attached, so "--json=1" falls
      // through to the unknown-option message.
      options.json = true;
    } else if (arg == "--discards") {
      options.discards = ParseNumber(arg, take(), 0, 5);
    } else if (arg == "--pays") {
      std::string why;
      const auto pays = ParsePays(take(), &why);
      if (!pays) Fail("--pays: " + why);
      options.pays = *pays;
    } else if (arg == "--limits" && !value && options.command == "game") {
      options.limits = true;
    } else if (arg == "--hold" && options.command == "strategy") {
      // A second emplace would throw away the words gathered so far. The refusal also keeps words
      // pointing at a live vector.
      if (options.hold) Fail("--hold is given twice");
      options.hold.emplace();
      options.hold->push_back(std::string(take()));
      words = &*options.hold;
    } else if (arg == "--threads" && options.command != "hand") {
      // Refused for the hand command, where it ends up as an unknown option. The same holds for
      // --limits outside game, --seen outside hand and --hold outside strategy.
      options.threads = ParseNumber(arg, take(), 1, 256);
    } else if (arg == "--seen" && options.command == "hand") {
      if (options.seen) Fail("--seen is given twice");
      options.seen.emplace();
      options.seen->push_back(std::string(take()));
      words = &*options.seen;
    } else if (arg.starts_with("-") && arg != "-") {
      // A lone "-" passes this test because it stands for standard input and belongs among the
      // words.
      Fail("unknown option \"" + std::string(arg) + "\" for " + options.command);
    } else if (words != nullptr) {
      words->push_back(std::string(arg));
    } else {
      // Reached by game for any bare word, and by strategy for one that comes before --hold.
      Fail("\"" + std::string(arg) + "\" means nothing to " + options.command);
    }
  }
  return options;
}

// Turns words into cards or ends the program, with what naming the source in the message. It
// checks neither the number of cards nor repeats; that is left to the callers.
std::vector<Card> ReadCards(const std::vector<std::string>& words, const char* what) {
  std::string joined;
  // With blanks between them, one quoted argument "Kh Qh" and two arguments Kh and Qh give the
  // same text to parse.
  for (const std::string& word : words) joined += word + " ";
  std::string bad;
  const auto cards = ParseCards(joined, &bad);
  if (!cards) {
    Fail(std::string("\"") + bad + "\" in the " + what +
         " is no card (ranks A 2-9 T J Q K, suits c d h s, * a joker)");
  }
  return *cards;
}

std::string JsonString(const std::string& text) {
  return "\"" + text + "\"";  // card texts and names hold no quote or backslash
}

// Bit s of held keeps dealt[s]. Held 19 (binary 10011) therefore gives the first, second and fifth
// cards, in the order they were dealt.
std::string HeldText(const std::array<Card, 5>& dealt, uint8_t held) {
  std::vector<Card> cards;
  for (int s = 0; s < 5; ++s) {
    if (held & (1u << s)) cards.push_back(dealt[s]);
  }
  return CardsText(cards);
}

// One JSON object with each category and its number of final hands, zeros included, so that a
// reader finds the same keys for every hold.
std::string FinalsJson(const CategoryCounts& finals) {
  std::string text = "{";
  for (int i = 0; i < kCategoryCount; ++i) {
    if (i > 0) text += ", ";
    text += JsonString(kCategoryKeys[i]) + ": " + std::to_string(finals[i]);
  }
  return text + "}";
}

void PrintHolds(const Options& options, const std::array<Card, 5>& dealt,
                const std::vector<Card>& seen, size_t cardsLeft,
                const std::array<HoldValue, kHoldCount>& holds);
int RunHandLines(const Options& options);

// The seen cards describe a deal of this game only while the deck is not due to be shuffled.
void RefuseSeenPastReshuffle(const std::vector<Card>& seen) {
  if (!ReshuffleDue(seen.size())) return;
  std::string message = "at most ";
  // With kReshuffleAt at 42 the message allows 41. The figures come from the engine's constant;
  // the help's own wording is tied to it by the static_assert near the top.
  message += std::to_string(kReshuffleAt - 1) +
             " cards can be gone before a deal (a deal that finds " + std::to_string(kReshuffleAt) +
             " gone shuffles first), " + std::to_string(seen.size()) + " seen";
  Fail(message);
}

// Values a single hand from the command line. The steps depend on each other: the cards are read
// and counted, the seen cards checked against the shuffle limit, the remaining deck built, and
// only then are the holds valued, priced and ranked.
int RunHand(const Options& options) {
  if (options.cards.size() == 1 && options.cards[0] == "-") return RunHandLines(options);
  const std::vector<Card> hand = ReadCards(options.cards, "hand");
  if (hand.size() != 5) {
    Fail("a hand is five cards, " + std::to_string(hand.size()) + " given");
  }
  const std::vector<Card> seen =
      options.seen ? ReadCards(*options.seen, "seen cards") : std::vector<Card>{};
  // Besides matching the game, the limit leaves cards to draw: 5 in the hand and 41 seen are 46 of
  // 54, so 8 remain for a draw of at most 5.
  RefuseSeenPastReshuffle(seen);
  // What is left to draw: the 54 cards without the hand and the seen cards, each at most once.
  std::vector<Card> remaining = FullDeck();
  std::vector<Card> gone = hand;
  gone.insert(gone.end(), seen.begin(), seen.end());
  // Each card removes one equal card from the deck. Two jokers thus find two to remove and a third
  // finds none, while a natural card fails at its second appearance, whether in the hand, among
  // the seen cards or once in each.
  for (Card card : gone) {
    bool found = false;
    for (auto it = remaining.begin(); it != remaining.end(); ++it) {
      if (*it == card) {
        remaining.erase(it);
        found = true;
        // The loop has to stop here, as erase makes the iterator invalid and a joker must take out
        // just one of the two.
        break;
      }
    }
    if (!found) {
      Fail(card == JokerCard ? std::string("the deck has only two jokers")
                             : CardText(card) + " is given twice (the deck has one of each card)");
    }
  }
  const std::array<Card, 5> dealt = {hand[0], hand[1], hand[2], hand[3], hand[4]};
  // The limit marks holds as allowed or not but removes none: all 32 are printed.
  auto values = ValueHolds(dealt, remaining, options.discards);
  // Pricing comes before BestFirst, so that the order follows the pay table the user asked for.
  Reprice(values, options.pays);
  PrintHolds(options, dealt, seen, remaining.size(), BestFirst(values));
  return 0;
}

// Expects the holds already in the order to print. Cards left, seen cards and the discard limit
// appear in the JSON alone; the text has just the lines of the holds.
void PrintHolds(const Options& options, const std::array<Card, 5>& dealt,
                const std::vector<Card>& seen, size_t cardsLeft,
                const std::array<HoldValue, kHoldCount>& holds) {
  const std::vector<Card> hand(dealt.begin(), dealt.end());
  if (!options.json) {
    for (const HoldValue& hold : holds) {
      std::printf("%.6f\t%s%s\n", ExpectedPoints(hold), HeldText(dealt, hold.held).c_str(),
                  hold.allowed ? "" : "\tnot allowed");
    }
    return;
  }
  // With no seen cards the JSON holds an empty string, not the text CardsText gives for an empty
  // list.
  std::printf("{\"hand\": %s, \"discards\": %d, \"seen\": %s, \"cardsLeft\": %zu, \"holds\": [\n",
              JsonString(CardsText(hand)).c_str(), options.discards,
              JsonString(seen.empty() ? "" : CardsText(seen)).c_str(), cardsLeft);
  for (size_t i = 0; i < holds.size(); ++i) {
    const HoldValue& hold = holds[i];
    // Points and draws are printed as whole numbers beside the rounded expected value, so a reader
    // can work with exact figures.
    std::printf(
        "  {\"held\": %s, \"discards\": %d, \"allowed\": %s, \"expected\": %.9f, \"points\": "
        "%lld, \"draws\": %lld, \"finals\": %s}%s\n",
        JsonString(HeldText(dealt, hold.held)).c_str(), hold.discards,
        hold.allowed ? "true" : "false", ExpectedPoints(hold), static_cast<long long>(hold.points),
        static_cast<long long>(hold.draws), FinalsJson(hold.finals).c_str(),
        i + 1 < holds.size() ? "," : "");
  }
  std::printf("]}\n");
}

// Hands from standard input, one a line, each printed as a single hand is, a blank line between.
// A fresh deck is counted once when the hands are many: its counts value any hand at once.
int RunHandLines(const Options& options) {
  constexpr int kHandsBeforeCounting = 300;  // about what the count costs in single hands
  // The seen cards apply to every line: each hand is valued as if dealt from the same partly used
  // deck.
  std::vector<Card> seen;
  if (options.seen) {
    seen = ReadCards(*options.seen, "seen cards");
    RefuseSeenPastReshuffle(seen);
  }
  // Stays null until a line needs it, so a short input does not pay for the count.
  std::shared_ptr<const FreshDeckCounts> counts;
  std::string line;
  for (int number = 1; std::getline(std::cin, line); ++number) {
    // getline drops the newline but not the carriage return of a file with Windows line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string why;
    const auto dealt = ParseHand(line, &why);
    // Built anew for each line, since the cards of one hand are back in the deck for the next.
    std::vector<Card> remaining = FullDeck();
    if (dealt) {
      std::vector<Card> gone(dealt->begin(), dealt->end());
      gone.insert(gone.end(), seen.begin(), seen.end());
      for (Card card : gone) {
        const auto it = std::find(remaining.begin(), remaining.end(), card);
        if (it != remaining.end()) {
          // ParseHand has already refused repeats within the hand, so with no seen cards each
          // search succeeds. With two jokers dealt and another one seen, the third search finds
          // none and sets why.
          remaining.erase(it);
        } else if (why.empty()) {
          why = card == JokerCard ? std::string("the deck has only two jokers")
                                  : CardText(card) + " is in the hand and among the seen cards";
        }
      }
    }
    // Covers a line ParseHand refused as well as a clash found above. Beyond this block dealt is
    // known to hold a hand, because Fail does not return.
    if (!why.empty()) {
      std::fflush(stdout);
      std::string message = "line ";
      message += std::to_string(number);
      Fail(message + " of standard input: " + why);
    }
    // Printed before every hand but the first, so the output neither starts nor ends with a blank
    // line.
    if (number > 1) std::printf("\n");
    std::array<HoldValue, kHoldCount> values;
    // The count is of a full deck and would be wrong with seen cards missing, so such hands are
    // valued one by one however many come. Without seen cards, hands 1 to 300 take the direct way
    // and hand 301 triggers the count.
    if (seen.empty() && number > kHandsBeforeCounting) {
      if (!counts) counts = CountFreshDeck(0);
      // Fills the fields that ValueHolds fills on the other way, apart from the points, which
      // Reprice works out for both.
      for (unsigned held = 0; held < kHoldCount; ++held) {
        HoldValue& value = values[held];
        value.held = static_cast<uint8_t>(held);
        // Each set bit is a card kept: held 7 (binary 00111) keeps three and discards two, which
        // is allowed with a limit of 2 or more.
        value.discards = 5 - std::popcount(held);
        value.allowed = value.discards <= options.discards;
        value.draws = FreshDraws(value.discards);
        value.finals = FreshHoldFinals(*counts, *dealt, static_cast<uint8_t>(held));
      }
    } else {
      values = ValueHolds(*dealt, remaining, options.discards);
    }
    Reprice(values, options.pays);
    PrintHolds(options, *dealt, seen, remaining.size(), BestFirst(values));
    // Each answer goes out at once, so a program that sends one hand and waits for the reply is
    // not left waiting on a buffer.
    std::fflush(stdout);
  }
  return 0;
}

int RunLimits(const Options& options, const FreshDeckCounts& counts, int threads,
              std::chrono::steady_clock::time_point started);

// Counts the fresh deck once with the chosen pays, then derives the three players' results from it
// for one limit, or hands the count to RunLimits for all six.
int RunGame(const Options& options) {
  // hardware_concurrency may return 0 when the number is not known; at least one thread is used
  // then.
  const int threads = options.threads > 0
                          ? options.threads
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const auto started = std::chrono::steady_clock::now();
  const auto counts = WithPays(CountFreshDeck(threads), options.pays);
  // RunLimits goes through every limit itself, so --discards has no effect here. It receives
  // started so that its time includes the count just made.
  if (options.limits) return RunLimits(options, *counts, threads, started);
  const GameReturn result = FreshGameReturn(*counts, options.discards, threads);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The order matches keys below and the column heads of the text table; change all three
  // together.
  const std::array<const StrategyReturn*, 3> strategies = {&result.perfect, &result.holdScoring,
                                                           &result.holdNothing};
  const std::array<const char*, 3> keys = {"perfect", "holdWhatScores", "holdNothing"};
  if (options.json) {
    std::printf("{\"discards\": %d, \"deals\": %lld, \"dealClasses\": %lld,\n", options.discards,
                static_cast<long long>(result.deals), static_cast<long long>(result.dealClasses));
    for (int s = 0; s < 3; ++s) {
      const StrategyReturn& r = *strategies[s];
      if (!r.allowed) {
        // Each player's entry can end in a comma, because "seconds" always follows.
        std::printf(" \"%s\": null,\n", keys[s]);
        continue;
      }
      std::printf(" \"%s\": {\"expected\": %.9f, \"frequency\": {", keys[s], r.expected);
      for (int i = 0; i < kCategoryCount; ++i) {
        std::printf("%s\"%s\": %.12f", i > 0 ? ", " : "", kCategoryKeys[i], r.frequency[i]);
      }
      std::printf("}},\n");
    }
    std::printf(" \"seconds\": %.3f, \"threads\": %d}\n", seconds, threads);
    return 0;
  }
  std::printf("First hand of a fresh shuffle, at most %d discard%s:\n\n", options.discards,
              options.discards == 1 ? "" : "s");
  std::printf("%-18s %16s %16s %16s\n", "", "perfect play", "hold what scores", "hold nothing");
  std::printf("%-18s", "expected points");
  for (const StrategyReturn* r : strategies) {
    if (r->allowed) {
      std::printf(" %16.6f", r->expected);
    } else {
      std::printf(" %16s", "not allowed");
    }
  }
  std::printf("\n");
  for (int i = 0; i < kCategoryCount; ++i) {
    std::printf("%-18s", kCategoryNames[i]);
    for (const StrategyReturn* r : strategies) {
      if (r->allowed) {
        // Fifteen places and the percent sign fill the same 16 as the other cells of the column.
        std::printf(" %15.6f%%", 100.0 * r->frequency[i]);
      } else {
        std::printf(" %16s", "-");
      }
    }
    std::printf("\n");
  }
  std::printf("\n%lld deals (%lld once the suits' names are ignored), %.2f s on %d thread%s\n",
              static_cast<long long>(result.deals), static_cast<long long>(result.dealClasses),
              seconds, threads, threads == 1 ? "" : "s");
  return 0;
}

// Every discard limit in one table: the three players and how far one hand's points spread.
int RunLimits(const Options& options, const FreshDeckCounts& counts, int threads,
              std::chrono::steady_clock::time_point started) {
  // Indexed by the limit itself, 0 to 5.
  std::array<GameReturn, 6> results;
  // The costly count is shared by the six runs; only the choice of holds differs between limits.
  for (int limit = 0; limit <= 5; ++limit) results[limit] = FreshGameReturn(counts, limit, threads);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The standard deviation as the root of the mean square less the squared mean. If half the hands
  // paid 10 and half 0, the mean square would be 50, the mean 5, and the result the root of 25,
  // which is 5. r.expected must come from the same pays, which RunGame sees to with WithPays.
  const auto deviation = [&](const StrategyReturn& r) {
    double square = 0;
    for (int i = 0; i < kCategoryCount; ++i) {
      const auto pay = static_cast<double>(options.pays[i]);
      square += r.frequency[i] * pay * pay;
    }
    // Rounding can leave a tiny negative number when the spread is almost nil, and its root would
    // not be a number.
    return std::sqrt(std::max(0.0, square - r.expected * r.expected));
  };
  if (options.json) {
    std::printf("{\"pays\": [%s], \"limits\": [\n", PaysText(options.pays).c_str());
    for (int limit = 0; limit <= 5; ++limit) {
      const GameReturn& g = results[limit];
      std::printf("  {\"discards\": %d", limit);
      const std::array<std::pair<const char*, const StrategyReturn*>, 3> players = {
          {{"perfect", &g.perfect},
           {"holdWhatScores", &g.holdScoring},
           {"holdNothing", &g.holdNothing}}};
      for (const auto& [key, r] : players) {
        if (!r->allowed) {
          // A player without a result keeps its key with null, so each of the six rows has the
          // same shape.
          std::printf(", \"%s\": null", key);
        } else {
          std::printf(", \"%s\": {\"expected\": %.9f, \"standardDeviation\": %.9f}", key,
                      r->expected, deviation(*r));
        }
      }
      std::printf("}%s\n", limit < 5 ? "," : "");
    }
    std::printf("], \"seconds\": %.3f, \"threads\": %d}\n", seconds, threads);
    return 0;
  }
  std::printf(
      "First hand of a fresh shuffle, points a hand and one hand's standard deviation:\n\n");
  std::printf("%-9s %12s %9s %16s %9s %12s %9s\n", "discards", "perfect play", "sd",
              "hold what scores", "sd", "hold nothing", "sd");
  for (int limit = 0; limit <= 5; ++limit) {
    const GameReturn& g = results[limit];
    std::printf("%-9d", limit);
    // The widths are those of the heads "perfect play", "hold what scores" and "hold nothing" in
    // the line printed above.
    const std::array<std::pair<const StrategyReturn*, int>, 3> players = {
        {{&g.perfect, 12}, {&g.holdScoring, 16}, {&g.holdNothing, 12}}};
    for (const auto& [r, width] : players) {
      if (r->allowed) {
        // The star takes width from the arguments, so it must stay an int and come before the
        // number.
        std::printf(" %*.6f %9.4f", width, r->expected, deviation(*r));
      } else {
        std::printf(" %*s %9s", width, "not allowed", "-");
      }
    }
    std::printf("\n");
  }
  std::printf("\n%.2f s on %d thread%s\n", seconds, threads, threads == 1 ? "" : "s");
  return 0;
}

}  // namespace

// Gives the strategy command, in its own source file, access to Fail, which the unnamed namespace
// hides from it.
void FailUsage(const std::string& message) {
  Fail(message);
}

// Every normal end goes through Finish, so a command's return value becomes the exit status only
// after its output has been flushed.
int main(int argc, char** argv) {
  const Options options = ParseArguments(argc, argv);
  if (options.command == "strategy") {
    StrategyRequest request;
    request.discards = options.discards;
    // Settled here because RunStrategy passes the number on as it is and also prints it.
    request.threads = options.threads > 0
                          ? options.threads
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    request.json = options.json;
    request.pays = options.pays;
    if (options.hold) {
      std::string joined;
      for (const std::string& word : *options.hold) joined += word + " ";
      // The join leaves a blank after each word, so a lone "-" arrives as "- " and is cut back to
      // the exact mark RunStrategy compares with. A hand may keep its trailing blank.
      request.hold = joined == "- " ? std::string("-") : joined;
    }
    Finish(RunStrategy(request));
  }
  // ParseArguments lets three commands through and strategy has ended above, so what is not hand
  // is game.
  Finish(options.command == "hand" ? RunHand(options) : RunGame(options));
}
