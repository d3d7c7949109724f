// The check every language table passes when the game loads it: the same keys as the English table, list
// entries with as many rows, colour tags that open and close in pairs with colours the text widgets know,
// and the inserted values ({title}, {coinBonusInvite}, and the "?" a number replaces) exactly where the
// English has them. Each fault names the file and line; the keys at fault are reported so the game can show
// them in English instead of a broken text.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/l10n/text_table.h"

namespace qr {

// What is wrong with the colour tags of one text ("" when nothing).
std::string ColourTagProblem(std::string_view text);
// Whether the text holds "?" standing alone, the mark a number replaces ("WIN ? TIMES"); a question mark
// that ends a word ("what about you?") is punctuation.
bool HasNumberMark(std::string_view text);

// Checks the English table on its own (tags and number marks); adds the faulty keys to `faultyKeys`.
void CheckEnglishTable(const TextTable& english, std::vector<TextTableError>& errors,
                       std::set<std::string, std::less<>>& faultyKeys);
// Checks `table` against `english`; adds every key of English that `table` lacks or holds in a broken
// form to `faultyKeys`.
void CheckTranslation(const TextTable& english, const TextTable& table, std::vector<TextTableError>& errors,
                      std::set<std::string, std::less<>>& faultyKeys);

}  // namespace qr
