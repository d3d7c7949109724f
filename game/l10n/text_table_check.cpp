/*
 * Compares language tables and turns each difference into a TextTableError, while collecting in a
 * set the keys whose text should not be shown. The English table is checked against itself for
 * colour tags and number marks; a translation is then walked key by key along the English one, and
 * after that by its own keys and by the row counts of its lists. No state is kept between calls:
 * errors and faulty keys are appended to what the caller passes in, so one pair of containers can
 * gather several checks.
 */
#include "game/l10n/text_table_check.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/text/rich_text.h"

namespace qr {
namespace {

// `prefix` must be given in lower case, since only the characters of `text` are lowered before the
// comparison.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// "{name}" marks and how often each appears.
std::map<std::string, int, std::less<>> Placeholders(std::string_view text) {
    std::map<std::string, int, std::less<>> found;
    // The search resumes one character after the brace, not after its closing one, so a stray "{"
    // does not hide a real mark: in "{a{title}" the name "a{title" is rejected and "{title}" is
    // then counted.
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // Letters alone make a mark; "{}", "{0}" and "{a b}" are left as ordinary text and are not
        // compared.
        const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) != 0;
        });
        if (word) ++found[std::string(text.substr(open, close - open + 1))];
    }
    return found;
}

// "heroInfoHero[3]" -> "heroInfoHero"; "" for a plain key.
std::string_view ListName(std::string_view key) {
    const std::size_t bracket = key.find('[');
    // Without a bracket the test ends before key.back(), which must not be called on an empty key.
    return bracket == std::string_view::npos || key.back() != ']' ? std::string_view{}
                                                                  : key.substr(0, bracket);
}

// Counts the keys of each list, not its highest index: rows [0] and [2] alone give 2.
std::map<std::string, int, std::less<>> RowCounts(const TextTable& table) {
    std::map<std::string, int, std::less<>> rows;
    for (const std::string& key : table.keys())
        if (std::string_view list = ListName(key); !list.empty()) ++rows[std::string(list)];
    return rows;
}

// Gives 0 when the table has no such row, which TextTableError prints as a fault of the whole
// file.
int FirstRowLine(const TextTable& table, std::string_view list) {
    for (const std::string& key : table.keys())
        if (ListName(key) == list) return table.LineOf(key);
    return 0;
}

void CheckText(const TextTable& table, const std::string& key, std::string_view text,
               std::vector<TextTableError>& errors, std::set<std::string, std::less<>>& faultyKeys) {
    if (std::string problem = ColourTagProblem(text); !problem.empty()) {
        errors.push_back({table.fileName(), table.LineOf(key), key + ": " + problem});
        faultyKeys.insert(key);
    }
}

}  // namespace

// Keeps the number of colours open so far and stops at the first fault. Tags other than colour
// tags are passed over, so they need not be paired.
std::string ColourTagProblem(std::string_view text) {
    int depth = 0;
    for (std::size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
        const std::size_t close = text.find('>', open + 1);
        // With no ">" the tag runs to the end of the text, so its name can still be recognised and
        // the unclosed tag reported.
        const std::string_view tag = text.substr(
            open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        if (StartsWithNoCase(tag, "/color")) {
            // "/color" is six characters; a longer tag such as "</color >" is refused.
            if (close == std::string_view::npos || tag.size() != 6) return "a broken </color> tag";
            // The depth is tested at each closing tag, because "</color><color=...>" would come
            // out even at the end although its order is wrong.
            if (--depth < 0) return "a </color> closes no colour";
        } else if (StartsWithNoCase(tag, "color")) {
            if (close == std::string_view::npos) return "a <color> tag without its \">\"";
            // "color=" is six characters too, so substr(6) is the colour alone. The prefix is
            // tested first, which keeps substr within the tag for a bare "<color>".
            if (!StartsWithNoCase(tag, "color=") || !ParseColor(tag.substr(6)))
                return "the colour tag <" + std::string(tag) + "> names no colour the text widgets know";
            ++depth;
        }
    }
    return depth > 0 ? "a <color> tag is never closed" : "";
}

// Only the character before the "?" counts: in "WIN ? TIMES" it is a space, so the mark is found,
// while in "you?" it is a letter.
bool HasNumberMark(std::string_view text) {
    for (std::size_t at = text.find('?'); at != std::string_view::npos; at = text.find('?', at + 1)) {
        const bool startsWord = at == 0 || text[at - 1] == ' ';
        if (startsWord) return true;
    }
    return false;
}

void CheckEnglishTable(const TextTable& english, std::vector<TextTableError>& errors,
                       std::set<std::string, std::less<>>& faultyKeys) {
    for (const std::string& key : english.keys()) {
        // Find is dereferenced unchecked, which relies on keys() naming only entries the table
        // holds.
        const std::string& text = *english.Find(key);
        CheckText(english, key, text, errors, faultyKeys);
        // Once a number mark is present, every "?" is counted, punctuation included: "WIN ? TIMES,
        // OK?" has two and is a fault, as the place for the number would be ambiguous.
        if (HasNumberMark(text) && std::count(text.begin(), text.end(), '?') != 1) {
            errors.push_back({english.fileName(), english.LineOf(key),
                              key + ": the \"?\" a number replaces must appear exactly once"});
            faultyKeys.insert(key);
        }
    }
}

void CheckTranslation(const TextTable& english, const TextTable& table, std::vector<TextTableError>& errors,
                      std::set<std::string, std::less<>>& faultyKeys) {
    const std::string& file = table.fileName();
    for (const std::string& key : english.keys()) {
        const std::string* text = table.Find(key);
        if (!text) {
            errors.push_back({file, 0,
                              "missing key " + key + " (" + english.fileName() + ":" +
                                  std::to_string(english.LineOf(key)) + " has it)"});
            faultyKeys.insert(key);
            // There is no text to compare, so the remaining tests of this key are skipped.
            continue;
        }
        const std::string& source = *english.Find(key);
        const int line = table.LineOf(key);
        CheckText(table, key, *text, errors, faultyKeys);
        const auto want = Placeholders(source), have = Placeholders(*text);
        // Counts must match, not just presence: if the English has "{title}" twice and the
        // translation once, the message says 1 and 2. One key can add several errors, but the set
        // holds it once.
        for (const auto& [mark, count] : want)
            if (auto it = have.find(mark); it == have.end() || it->second != count) {
                std::string message = key;
                message += ": " + mark + " appears ";
                message += std::to_string(it == have.end() ? 0 : it->second);
                message += " times, the English has it " + std::to_string(count) + " times";
                errors.push_back({file, line, std::move(message)});
                faultyKeys.insert(key);
            }
        // Only marks foreign to the English are left to report here; differing counts were handled
        // by the loop above.
        for (const auto& [mark, count] : have)
            if (!want.contains(mark)) {
                std::string message = key;
                message += ": " + mark + " is not a value the English inserts";
                errors.push_back({file, line, std::move(message)});
                faultyKeys.insert(key);
            }
        // The English decides whether a number is inserted. The translation needs no space before
        // its "?", so languages written without spaces pass.
        if (HasNumberMark(source) && std::count(text->begin(), text->end(), '?') != 1) {
            errors.push_back({file, line, key + ": the \"?\" a number replaces must appear exactly once"});
            faultyKeys.insert(key);
        }
    }
    // Extra keys and the list differences below are reported only as errors; they do not enter
    // `faultyKeys`.
    for (const std::string& key : table.keys())
        if (!english.Find(key))
            errors.push_back({file, table.LineOf(key), "key " + key + " is not in en.txt"});

    const auto englishRows = RowCounts(english), rows = RowCounts(table);
    for (const auto& [list, count] : englishRows) {
        auto it = rows.find(list);
        const int have = it == rows.end() ? 0 : it->second;
        if (have != count)
            errors.push_back(
                {file, FirstRowLine(table, list),
                 list + " has " + std::to_string(have) + " rows, the English has " + std::to_string(count)});
    }
    for (const auto& [list, count] : rows)
        if (!englishRows.contains(list))
            errors.push_back(
                {file, FirstRowLine(table, list), list + " is a list the English does not have"});
}

}  // namespace qr
