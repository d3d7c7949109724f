/*
 * Reads one table per language, checks the translations against English and answers lookups by
 * key. Load and LoadFromTexts both start each table empty, fill it, then run Check, which copies
 * English text over the entries found faulty. FillPlaceholders works on all the tables, those
 * copies included when it runs after loading. Get tries the asked language, then English, then
 * returns the key itself.
 */
#include "game/l10n/language_tables.h"

#include <cctype>
#include <set>

#include "game/l10n/text_table_check.h"
#include "game/state/modules.h"

namespace qr {

std::string LanguageTables::FileNameOf(int languageIndex) {
    std::string name(Languages::Code(languageIndex));
    // tolower is undefined for most negative values, so each char passes through unsigned char
    // first.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + ".txt";
}

bool LanguageTables::Load(const std::filesystem::path& folder, std::vector<TextTableError>& errors) {
    // Counting from here makes the result cover reading, parsing and checking, but not errors the
    // caller already had in the list.
    const std::size_t errorsBefore = errors.size();
    for (int i = 0; i < Languages::kCount; ++i) {
        tables_[static_cast<std::size_t>(i)] = TextTable{};
        tables_[static_cast<std::size_t>(i)].Load((folder / FileNameOf(i)).string(), errors);
    }
    return Check(errors, errorsBefore);
}

bool LanguageTables::LoadFromTexts(const std::array<std::string, Languages::kCount>& texts,
                                   std::vector<TextTableError>& errors) {
    const std::size_t errorsBefore = errors.size();
    for (int i = 0; i < Languages::kCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        tables_[at] = TextTable{};
        tables_[at].Parse(texts[at], FileNameOf(i), errors);
    }
    return Check(errors, errorsBefore);
}

bool LanguageTables::Check(std::vector<TextTableError>& errors, std::size_t errorsBefore) {
    TextTable& english = tables_[0];
    std::set<std::string, std::less<>> faulty;
    CheckEnglishTable(english, errors, faulty);  // English has nothing to fall back on: named, kept
    for (std::size_t i = 1; i < tables_.size(); ++i) {
        // The set holds one language's faulty keys; left uncleared, it would overwrite good
        // entries of the next language with English.
        faulty.clear();
        CheckTranslation(english, tables_[i], errors, faulty);
        for (const std::string& key : faulty)
            if (const std::string* text = english.Find(key)) tables_[i].Put(key, *text);
    }
    return errors.size() == errorsBefore;
}

void LanguageTables::FillPlaceholders(int coinBonusInvite, std::string_view title) {
    for (TextTable& table : tables_)
        table.FillPlaceholders(coinBonusInvite, title);
}

std::string LanguageTables::Get(std::string_view key) const {
    return Get(key, Modules::settings.indexLanguage);
}

std::string LanguageTables::Get(std::string_view key, int languageIndex) const {
    if (const std::string* text = Table(languageIndex).Find(key)) return *text;
    if (const std::string* text = tables_[0].Find(key)) return *text;
    return std::string(key);
}

const TextTable& LanguageTables::Table(int languageIndex) const {
    const bool known = languageIndex >= 0 && languageIndex < Languages::kCount;
    return tables_[known ? static_cast<std::size_t>(languageIndex) : 0];
}

}  // namespace qr
