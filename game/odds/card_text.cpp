/*
 * Turns typed cards into Card values and back. Parsing takes a word apart from its end: the last
 * character is the suit and everything before it the rank, so ParseCards only splits the text into
 * words and ParseCard judges each. Writing uses one fixed spelling, so a card that was parsed,
 * written and parsed again comes back the same.
 */
#include "game/odds/card_text.h"

#include <cctype>

namespace {

constexpr std::string_view kSuitLetters = "dhcs";  // suits 1..4

std::optional<uint8_t> RankCode(std::string_view rank) {
  // The only rank of two characters; a lone "1" is refused below.
  if (rank == "10") return 10;
  if (rank.size() != 1) return std::nullopt;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(rank[0])));
  if (c >= '2' && c <= '9') return static_cast<uint8_t>(c - '0');
  switch (c) {
    case 'T':
      return 10;
    case 'J':
    case 'Q':
    case 'K':
    case 'A':
      return static_cast<uint8_t>(c);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Card> ParseCard(std::string_view text) {
  if (text == "*") return JokerCard;
  if (text.size() < 2) return std::nullopt;
  const char suitLetter = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
  const size_t suit = kSuitLetters.find(suitLetter);
  const std::optional<uint8_t> rank = RankCode(text.substr(0, text.size() - 1));
  if (suit == std::string_view::npos || !rank) return std::nullopt;
  // "As" finds 's' at 3, which gives suit 4 and rank 'A'.
  return Card{static_cast<uint8_t>(suit + 1), *rank};
}

std::optional<std::vector<Card>> ParseCards(std::string_view text, std::string* bad) {
  std::vector<Card> cards;
  size_t at = 0;
  // Text with no words gives an empty list, not nullopt, and a card named twice is kept twice.
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == ',' || text[at] == '\t') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != '\t') ++end;
    const std::string_view word = text.substr(at, end - at);
    const std::optional<Card> card = ParseCard(word);
    if (!card) {
      if (bad != nullptr) *bad = word;
      return std::nullopt;
    }
    cards.push_back(*card);
    at = end;
  }
  return cards;
}

std::string CardText(Card card) {
  if (card.rank == JokerCard.rank) return "*";
  std::string text;
  switch (card.rank) {
    case 10:
      text = "T";
      break;
    case 'J':
    case 'Q':
    case 'K':
    case 'A':
      text = std::string(1, static_cast<char>(card.rank));
      break;
    default:
      text = std::string(1, static_cast<char>('0' + card.rank % 10));
  }
  // The range is checked before the lookup, as suit 0 would index position -1.
  const bool known = card.suit >= 1 && card.suit <= 4;
  return text + (known ? kSuitLetters[card.suit - 1] : '?');
}

std::string CardsText(const std::vector<Card>& cards) {
  if (cards.empty()) return "-";
  std::string text;
  for (Card card : cards) {
    if (!text.empty()) text += ' ';
    text += CardText(card);
  }
  return text;
}
