// libFuzzer target: the text table parser on arbitrary text, then the placeholder filling and lookups.
// Every error names a line of the text with a short message, and every key parsed can be found again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/l10n/text_table.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qr::TextTable table;
    std::vector<qr::TextTableError> errors;
    const bool clean = table.Parse(text, "fuzz.txt", errors);
    Require(clean == errors.empty());
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    for (const qr::TextTableError& error : errors) {
        Require(error.line >= 1 && error.line <= lines);
        Require(!error.message.empty() && error.message.size() < 200);
    }
    // A title that holds the other placeholder must not be filled in again.
    table.FillPlaceholders(300, "{coinBonusInvite}{title}");
    std::size_t keys = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (const std::size_t tab = line.find('\t');
            tab != std::string_view::npos && tab > 0 && line[0] != '#')
            keys += table.Find(line.substr(0, tab)) != nullptr;
        start = end + 1;
    }
    Require(keys >= table.size());
    return 0;
}
