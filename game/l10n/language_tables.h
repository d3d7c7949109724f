// LanguageTables: the game's texts in all eleven languages, read from assets/l10n/<code>.txt and checked
// against English when the game starts (text_table_check.h). It is the texts service: Get answers in the
// current language (Modules::settings.indexLanguage). An entry that a language lacks or holds in a broken
// form reads in English there, so a player never sees a broken tag or an empty caption; the load errors
// name the file and line of every such fault (and a test fails on any).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/l10n/text_table.h"
#include "game/state/languages.h"
#include "game/state/texts.h"

namespace qr {

class LanguageTables : public ITexts {
  public:
    // The file of a language: its short code in lower case ("jp.txt").
    static std::string FileNameOf(int languageIndex);

    // Reads and checks every language in `folder`; false when anything was wrong (all faults in `errors`).
    bool Load(const std::filesystem::path& folder, std::vector<TextTableError>& errors);
    // Reads and checks tables given as text, by language index (tests).
    bool LoadFromTexts(const std::array<std::string, Languages::kCount>& texts,
                       std::vector<TextTableError>& errors);
    // Fills {coinBonusInvite} and {title} in every language.
    void FillPlaceholders(int coinBonusInvite, std::string_view title);

    // The text of `key` in the current language; a key no table has reads as itself.
    std::string Get(std::string_view key) const override;
    // The text of `key` in the language of that index (English for an index outside the list).
    std::string Get(std::string_view key, int languageIndex) const;
    const TextTable& Table(int languageIndex) const;

  private:
    bool Check(std::vector<TextTableError>& errors, std::size_t errorsBefore);

    std::array<TextTable, Languages::kCount> tables_;
};

}  // namespace qr
