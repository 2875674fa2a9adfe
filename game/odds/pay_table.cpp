/*
 * Reads and writes pay tables as text and prices holds with them. ParsePays accepts a table only
 * when it is complete and no hand pays more than a better one, and the text PaysText writes for
 * such a table parses back to the same numbers. Reprice works from the final hands already counted
 * in each hold, so other pays need no new count of the draws.
 */
#include "game/odds/pay_table.h"

#include <charconv>

PayTable GamePays() {
  PayTable pays{};
  for (int i = 0; i < kCategoryCount; ++i) pays[i] = CategoryPoints(i);
  return pays;
}

std::optional<PayTable> ParsePays(std::string_view text, std::string* why) {
  PayTable pays{};
  int count = 0;
  size_t at = 0;
  for (;;) {
    const size_t comma = text.find(',', at);
    std::string_view word =
        text.substr(at, comma == std::string_view::npos ? text.npos : comma - at);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character that cannot belong to the number, so `stop` must
    // reach the end: "12x" is refused, and so is the empty word after a trailing comma.
    if (word.empty() || error != std::errc() || stop != end || value > kLargestPay ||
        value < -kLargestPay) {
      std::string quoted = "\"";
      quoted.append(word);
      *why = "the pays are whole numbers from -1000000 to 1000000, not " + quoted + "\"";
      return std::nullopt;
    }
    // Words past the eleventh are checked and counted but not stored, so the message below can
    // give the true count.
    if (count < kCategoryCount) pays[count] = value;
    ++count;
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  if (count != kCategoryCount) {
    *why = "the pays are 11 numbers, Royal Flush down to Nothing, ";
    *why += std::to_string(count);
    *why += " given";
    return std::nullopt;
  }
  for (int i = 1; i < kCategoryCount; ++i) {
    // Equal neighbours pass; only a rise is refused.
    if (pays[i] > pays[i - 1]) {
      constexpr std::array<const char*, kCategoryCount> kNames = {
          "Royal Flush", "Straight Flush", "Five of a Kind", "Four of a Kind",
          "Full House",  "Flush",          "Straight",       "Three of a Kind",
          "Two Pairs",   "One Pair",       "Nothing"};
      *why = "a hand may not pay more than a better one: ";
      *why += kNames[i];
      *why += " (";
      *why += std::to_string(pays[i]);
      *why += ") above ";
      *why += kNames[i - 1];
      *why += " (";
      *why += std::to_string(pays[i - 1]);
      *why += ")";
      return std::nullopt;
    }
  }
  return pays;
}

std::string PaysText(const PayTable& pays) {
  std::string text;
  for (int64_t pay : pays) {
    if (!text.empty()) text += ',';
    text += std::to_string(pay);
  }
  return text;
}

void Reprice(std::array<HoldValue, kHoldCount>& holds, const PayTable& pays) {
  for (HoldValue& hold : holds) {
    hold.points = 0;
    for (int i = 0; i < kCategoryCount; ++i) hold.points += hold.finals[i] * pays[i];
  }
}
