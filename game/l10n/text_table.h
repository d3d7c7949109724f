// The text table of one language, read from assets/l10n/<code>.txt: lines of KEY, a tab, and the text in
// double quotes. Rows of a list entry are keys with an index ("heroInfoHero[2]"). The table remembers the
// line of every entry so a check can name where a fault is; a key it lacks reads as itself.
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
    int line = 0;  // 0: the fault belongs to the file as a whole (a key it lacks)
    std::string message;
    std::string ToString() const {
        return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
    }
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
    // Sets the text of `key` (kept at its line, or added at the end without one).
    void Put(std::string_view key, std::string text);

    const std::string* Find(std::string_view key) const;
    // The text of `key`, or the key itself when the table lacks it.
    std::string Get(std::string_view key) const override;
    std::size_t size() const { return entries_.size(); }
    // The file's name as given to Load or Parse (no folder), and the line each entry stands on (0: none).
    const std::string& fileName() const { return fileName_; }
    int LineOf(std::string_view key) const;
    // The keys in the order the file has them.
    const std::vector<std::string>& keys() const { return order_; }

  private:
    struct Entry {
        std::string text;
        int line = 0;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> order_;
    std::string fileName_;
};

}  // namespace qr
