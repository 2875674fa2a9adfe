// zorvadek-odds: the exact value of every hold of a hand, and the game's return with perfect play.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/engine/game_state.h"
#include "game/odds/card_text.h"
#include "game/odds/fresh_deck.h"
#include "game/odds/hold_values.h"

namespace {

constexpr int kOutputError = 1;
constexpr int kUsageError = 2;
constexpr int kMostGoneBeforeDeal = 41;  // a deal that finds 42 taken shuffles first

constexpr const char* kHelp =
    R"(NAME
    zorvadek-odds - exact odds of the five-card draw game with two wild jokers

SYNOPSIS
    zorvadek-odds hand CARDS [--discards N] [--seen CARDS] [--json]
    zorvadek-odds game [--discards N] [--threads N] [--json]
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

    game
        The expected points per hand when every deal of a freshly shuffled
        deck is played by its best hold, the share of each final hand, and the
        same for two simpler players: one who holds what scores (all five cards
        of a straight or better; the jokers and the cards of a repeated rank,
        or the highest card beside the jokers; nothing for a losing hand) and
        one who holds nothing. Under a limit both also keep the highest cards
        the limit makes them keep. Ends with the time it took.

OPTIONS
    --discards N
        The most cards a draw may replace, 0 to 5 (default 5), as set in the
        game's options.
    --seen CARDS
        Cards already gone from this deck since its shuffle (earlier hands,
        their discards and their draws); the draw cannot bring them. At most
        41 (a deal that finds 42 or more gone shuffles first).
    --threads N
        Threads for "game" (default: one per core).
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
)";

constexpr std::array<const char*, kCategoryCount> kCategoryNames = {
    "Royal Flush", "Straight Flush",  "Five of a Kind", "Four of a Kind", "Full House", "Flush",
    "Straight",    "Three of a Kind", "Two Pairs",      "One Pair",       "Nothing"};
constexpr std::array<const char*, kCategoryCount> kCategoryKeys = {
    "RoyalFlush", "StraightFlush", "FiveOfAKind", "FourOfAKind", "FullHouse", "Flush",
    "Straight",   "ThreeOfAKind",  "TwoPairs",    "OnePair",     "Nothing"};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "zorvadek-odds: %s\n(zorvadek-odds --help tells how to call it)\n",
               message.c_str());
  std::exit(kUsageError);
}

// Ends the program once what it printed has reached standard output: a write that failed (a full
// disk, say) is an error, never a success.
[[noreturn]] void Finish(int code) {
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (!flushed || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "zorvadek-odds: standard output could not be written: %s\n",
                 std::strerror(flushed ? EIO : error));
    std::exit(kOutputError);
  }
  std::exit(code);
}

// The project's one version, handed in by the build.
[[noreturn]] void PrintVersion() {
  std::printf("zorvadek-odds %s\n", ZORVADEK_VERSION);
  Finish(0);
}

struct Options {
  std::string command;
  std::vector<std::string> cards;
  std::optional<std::vector<std::string>> seen;
  int discards = 5;
  int threads = 0;
  bool json = false;
};

int ParseNumber(std::string_view option, std::string_view text, int lowest, int highest) {
  const auto refuse = [&](const std::string& given) {
    Fail(std::string(option) + " needs a number from " + std::to_string(lowest) + " to " +
         std::to_string(highest) + ", not " + given);
  };
  const bool digits = !text.empty() && text.size() <= 3 &&
                      text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) {
    std::string quoted = "\"";
    quoted.append(text);
    quoted += '"';
    refuse(quoted);
  }
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  if (value < lowest || value > highest) refuse(std::to_string(value));
  return value;
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  if (argc < 2) Fail("a command is needed: hand or game");
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h" || first == "help") {
    std::fputs(kHelp, stdout);
    Finish(0);
  }
  if (first == "--version") PrintVersion();
  if (first != "hand" && first != "game") Fail("unknown command \"" + std::string(first) + "\"");
  options.command = first;
  std::vector<std::string>* words = first == "hand" ? &options.cards : nullptr;
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::optional<std::string_view> value;
    if (arg.starts_with("--") && arg.find('=') != std::string_view::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
    }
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
      options.json = true;
    } else if (arg == "--discards") {
      options.discards = ParseNumber(arg, take(), 0, 5);
    } else if (arg == "--threads" && options.command == "game") {
      options.threads = ParseNumber(arg, take(), 1, 256);
    } else if (arg == "--seen" && options.command == "hand") {
      if (options.seen) Fail("--seen is given twice");
      options.seen.emplace();
      options.seen->push_back(std::string(take()));
      words = &*options.seen;
    } else if (arg.starts_with("-") && arg != "-") {
      Fail("unknown option \"" + std::string(arg) + "\" for " + options.command);
    } else if (words != nullptr) {
      words->push_back(std::string(arg));
    } else {
      Fail("\"" + std::string(arg) + "\" means nothing to " + options.command);
    }
  }
  return options;
}

std::vector<Card> ReadCards(const std::vector<std::string>& words, const char* what) {
  std::string joined;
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

std::string HeldText(const std::array<Card, 5>& dealt, uint8_t held) {
  std::vector<Card> cards;
  for (int s = 0; s < 5; ++s) {
    if (held & (1u << s)) cards.push_back(dealt[s]);
  }
  return CardsText(cards);
}

std::string FinalsJson(const CategoryCounts& finals) {
  std::string text = "{";
  for (int i = 0; i < kCategoryCount; ++i) {
    if (i > 0) text += ", ";
    text += JsonString(kCategoryKeys[i]) + ": " + std::to_string(finals[i]);
  }
  return text + "}";
}

int RunHand(const Options& options) {
  const std::vector<Card> hand = ReadCards(options.cards, "hand");
  if (hand.size() != 5) {
    Fail("a hand is five cards, " + std::to_string(hand.size()) + " given");
  }
  const std::vector<Card> seen =
      options.seen ? ReadCards(*options.seen, "seen cards") : std::vector<Card>{};
  if (seen.size() > kMostGoneBeforeDeal) {
    Fail(
        "at most 41 cards can be gone before a deal (a deal that finds 42 gone shuffles "
        "first), " +
        std::to_string(seen.size()) + " seen");
  }
  // What is left to draw: the 54 cards without the hand and the seen cards, each at most once.
  std::vector<Card> remaining = FullDeck();
  std::vector<Card> gone = hand;
  gone.insert(gone.end(), seen.begin(), seen.end());
  for (Card card : gone) {
    bool found = false;
    for (auto it = remaining.begin(); it != remaining.end(); ++it) {
      if (*it == card) {
        remaining.erase(it);
        found = true;
        break;
      }
    }
    if (!found) {
      Fail(card == JokerCard ? std::string("the deck has only two jokers")
                             : CardText(card) + " is given twice (the deck has one of each card)");
    }
  }
  const std::array<Card, 5> dealt = {hand[0], hand[1], hand[2], hand[3], hand[4]};
  const auto holds = BestFirst(ValueHolds(dealt, remaining, options.discards));
  if (!options.json) {
    for (const HoldValue& hold : holds) {
      std::printf("%.6f\t%s%s\n", ExpectedPoints(hold), HeldText(dealt, hold.held).c_str(),
                  hold.allowed ? "" : "\tnot allowed");
    }
    return 0;
  }
  std::printf("{\"hand\": %s, \"discards\": %d, \"seen\": %s, \"cardsLeft\": %zu, \"holds\": [\n",
              JsonString(CardsText(hand)).c_str(), options.discards,
              JsonString(seen.empty() ? "" : CardsText(seen)).c_str(), remaining.size());
  for (size_t i = 0; i < holds.size(); ++i) {
    const HoldValue& hold = holds[i];
    std::printf(
        "  {\"held\": %s, \"discards\": %d, \"allowed\": %s, \"expected\": %.9f, \"points\": "
        "%lld, \"draws\": %lld, \"finals\": %s}%s\n",
        JsonString(HeldText(dealt, hold.held)).c_str(), hold.discards,
        hold.allowed ? "true" : "false", ExpectedPoints(hold), static_cast<long long>(hold.points),
        static_cast<long long>(hold.draws), FinalsJson(hold.finals).c_str(),
        i + 1 < holds.size() ? "," : "");
  }
  std::printf("]}\n");
  return 0;
}

int RunGame(const Options& options) {
  const int threads = options.threads > 0
                          ? options.threads
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const auto started = std::chrono::steady_clock::now();
  const auto counts = CountFreshDeck(threads);
  const GameReturn result = FreshGameReturn(*counts, options.discards, threads);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::array<const StrategyReturn*, 3> strategies = {&result.perfect, &result.holdScoring,
                                                           &result.holdNothing};
  const std::array<const char*, 3> keys = {"perfect", "holdWhatScores", "holdNothing"};
  if (options.json) {
    std::printf("{\"discards\": %d, \"deals\": %lld, \"dealClasses\": %lld,\n", options.discards,
                static_cast<long long>(result.deals), static_cast<long long>(result.dealClasses));
    for (int s = 0; s < 3; ++s) {
      const StrategyReturn& r = *strategies[s];
      if (!r.allowed) {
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

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseArguments(argc, argv);
  Finish(options.command == "hand" ? RunHand(options) : RunGame(options));
}
