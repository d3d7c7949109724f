// The text table of one language, read from assets/l10n/<code>.txt: lines of KEY, a tab, and the text in
// double quotes. A scene provides it as the game's texts service; a key it lacks reads as itself.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/texts.h"

namespace qr {

struct TextTableError {
    std::string file;
    int line = 0;
    std::string message;
    std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
};

class TextTable : public ITexts {
  public:
    // A table of every text of the game is a few dozen kilobytes; a larger file is refused unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    // Parses the file; on a malformed line records an error naming the file and line and skips it. A
    // folder, an unreadable file or one larger than kMaxFileBytes is an error on line 0.
    bool Load(const std::string& path, std::vector<TextTableError>& errors);
    // Parses text as if it were the named file (tests).
    bool Parse(std::string_view text, const std::string& fileName, std::vector<TextTableError>& errors);
    // Fills {coinBonusInvite} and {title} in every entry.
    void FillPlaceholders(int coinBonusInvite, std::string_view title);

    const std::string* Find(std::string_view key) const;
    // The text of `key`, or the key itself when the table lacks it.
    std::string Get(std::string_view key) const override;
    std::size_t size() const { return entries_.size(); }

  private:
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace qr
