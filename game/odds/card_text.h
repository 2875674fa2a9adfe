// Cards as a player writes them: "As" the ace of spades, "Td" or "10d" the ten of diamonds, "*" a
// joker. Ranks A 2-9 T J Q K, suits c d h s, either case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/engine/game_state.h"
#include "game/layer.h"

ZORVADEK_LAYER(ODDS);

std::optional<Card> ParseCard(std::string_view text);
// Cards separated by blanks or commas; nullopt names the first word that is no card in `bad`.
std::optional<std::vector<Card>> ParseCards(std::string_view text, std::string* bad = nullptr);
// "As", "Td", "*".
std::string CardText(Card card);
// The cards joined by single blanks; "-" for none.
std::string CardsText(const std::vector<Card>& cards);
