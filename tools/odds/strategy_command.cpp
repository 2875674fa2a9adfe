// zorvadek-odds strategy: the ranked rules, their shares and costs, and the hold they pick.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "game/odds/card_text.h"
#include "game/odds/fresh_deck.h"
#include "game/odds/strategy.h"
#include "tools/odds/odds_commands.h"

namespace {

// Bit s of held stands for dealt[s], so the cards come out in dealt order: held 5 (binary 00101)
// gives the first and the third card.
std::string Held(const std::array<Card, 5>& dealt, unsigned held) {
  std::vector<Card> cards;
  for (int s = 0; s < 5; ++s) {
    if (held & (1u << s)) cards.push_back(dealt[s]);
  }
  return CardsText(cards);
}

// Prints one line with a tab in it: the held cards, then the words of the rule that picked them.
// choice.rule indexes strategy.rules from 0, while the table of RunStrategy numbers the same rules
// from 1.
void PrintHold(const Strategy& strategy, const std::array<Card, 5>& dealt) {
  const StrategyChoice choice = ChooseByStrategy(strategy, dealt);
  std::printf("%s\t%s\n", Held(dealt, choice.held).c_str(),
              strategy.rules[static_cast<size_t>(choice.rule)].words.c_str());
}

}  // namespace

// The checks run in order (readable cards, five of them, then jokers and repeats) and the first to
// fail fills why. On success why keeps what it held: RunHandLines relies on that when it tests why
// for emptiness.
std::optional<std::array<Card, 5>> ParseHand(std::string_view text, std::string* why) {
  std::string bad;
  const auto cards = ParseCards(text, &bad);
  if (!cards) {
    *why = "\"" + bad + "\" is no card (ranks A 2-9 T J Q K, suits c d h s, * a joker)";
    return std::nullopt;
  }
  if (cards->size() != 5) {
    *why = "a hand is five cards, ";
    *why += std::to_string(cards->size());
    *why += " given";
    return std::nullopt;
  }
  int jokers = 0;
  // Each natural card is compared with those before it. In "As Td As 2h *" the third card (i = 2)
  // meets its equal at j = 0 and the hand is refused. Jokers are counted instead, as two of them
  // are equal yet allowed.
  for (size_t i = 0; i < cards->size(); ++i) {
    const Card card = (*cards)[i];
    if (card == JokerCard) {
      if (++jokers > 2) {
        *why = "the deck has only two jokers";
        return std::nullopt;
      }
      continue;
    }
    for (size_t j = 0; j < i; ++j) {
      if ((*cards)[j] == card) {
        *why = CardText(card) + " is given twice (the deck has one of each card)";
        return std::nullopt;
      }
    }
  }
  return std::array<Card, 5>{(*cards)[0], (*cards)[1], (*cards)[2], (*cards)[3], (*cards)[4]};
}

// The rules are derived once, after which the same list serves the one hand given, each hand on
// standard input, or the printed table.
int RunStrategy(const StrategyRequest& request) {
  // A hand given on the command line is refused before the long count.
  std::optional<std::array<Card, 5>> hand;
  if (request.hold && *request.hold != "-") {
    std::string why;
    hand = ParseHand(*request.hold, &why);
    if (!hand) FailUsage("--hold: " + why);
  }
  const auto started = std::chrono::steady_clock::now();
  const auto counts = WithPays(CountFreshDeck(request.threads), request.pays);
  const Strategy strategy = DeriveStrategy(*counts, request.discards, request.threads);
  // Taken before any hand is read from standard input, so waiting for input does not count as
  // computing time.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (hand) {
    PrintHold(strategy, *hand);
    return 0;
  }
  // A hold that gets this far is "-": other text has either become a hand above or ended in
  // FailUsage.
  if (request.hold) {
    std::string line;
    for (int number = 1; std::getline(std::cin, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string why;
      const auto dealt = ParseHand(line, &why);
      if (!dealt) {
        // The holds of earlier lines go out first, so that the message follows them when both
        // streams share a terminal.
        std::fflush(stdout);
        std::string message = "line ";
        message += std::to_string(number);
        FailUsage(message + " of standard input: " + why);
      }
      PrintHold(strategy, *dealt);
    }
    return 0;
  }
  if (request.json) {
    std::printf("{\"discards\": %d, \"pays\": [%s], \"rules\": [\n", request.discards,
                PaysText(request.pays).c_str());
    for (size_t r = 0; r < strategy.rules.size(); ++r) {
      const StrategyRule& rule = strategy.rules[r];
      std::printf("  {\"rule\": \"%s\", \"decides\": %.9f, \"cost\": %.9f}%s\n", rule.words.c_str(),
                  rule.decides, rule.cost, r + 1 < strategy.rules.size() ? "," : "");
    }
    std::printf("], \"return\": %.9f, \"perfect\": %.9f, \"seconds\": %.3f, \"threads\": %d}\n",
                strategy.listReturn, strategy.perfect, seconds, request.threads);
    return 0;
  }
  std::printf(
      "Hold by the first rule that fits the hand (first hand of a fresh shuffle, at most %d "
      "discard%s);\nwhen several holds fit it, the one whose natural cards rank higher as hands "
      "are "
      "compared\n(the larger group first, then the higher card, an ace high), of equal ranks "
      "spades, clubs,\nhearts, diamonds:\n\n",
      request.discards, request.discards == 1 ? "" : "s");
  std::printf("%3s  %-72s %10s %10s\n", "", "rule", "decides", "cost");
  for (size_t r = 0; r < strategy.rules.size(); ++r) {
    const StrategyRule& rule = strategy.rules[r];
    // A rule that decides a quarter of the deals shows 25.0000% here, but 0.250000000 in the JSON.
    // The cost has the same unit in both.
    std::printf("%3zu  %-72s %9.4f%% %10.6f\n", r + 1, rule.words.c_str(), 100.0 * rule.decides,
                rule.cost);
  }
  std::printf("\nPlaying by the list: %.6f points a hand; perfect play: %.6f (%.6f more)\n",
              strategy.listReturn, strategy.perfect, strategy.perfect - strategy.listReturn);
  std::printf("%zu rules from %lld deal classes, %.2f s on %d thread%s\n", strategy.rules.size(),
              static_cast<long long>(strategy.dealClasses), seconds, request.threads,
              request.threads == 1 ? "" : "s");
  return 0;
}
