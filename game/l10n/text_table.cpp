/*
 * Parses a table of lines of the form key, tab, quoted text, and keeps the entries for lookup by
 * key. Load reads a whole file within a size limit and hands it to Parse, which reports faulty
 * lines with their numbers and carries on. Texts go into entries_ and their keys, in order of
 * arrival, into order_, so both must grow together. Put and FillPlaceholders can change stored
 * texts in place afterwards.
 */
#include "game/l10n/text_table.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qr {
namespace {

// Reads a double-quoted text with \n, \" and \\ escapes; false when it is not one.
bool Unquote(std::string_view quoted, std::string& out) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return false;
    out.clear();
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        // After a backslash, n gives a line break and any other character stands for itself. A
        // backslash just before the closing quote has nothing to escape and is kept.
        if (c == '\\' && i + 2 < quoted.size()) {
            char next = quoted[++i];
            out.push_back(next == 'n' ? '\n' : next);
        } else {
            out.push_back(c);
        }
    }
    return true;
}

// A key as messages quote it: its first 32 bytes, and "..." after a longer one.
std::string Excerpt(std::string_view key) {
    constexpr std::size_t kQuoteBytes = 32;
    if (key.size() <= kQuoteBytes) return std::string(key);
    std::size_t cut = kQuoteBytes;
    // A UTF-8 continuation byte has 10 as its top bits; stepping back from one keeps a character
    // whole. With a three-byte character starting at byte 31, key[32] is a continuation, so the
    // cut moves to 31.
    while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(key.substr(0, cut)) + "...";
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // is not expanded again without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

bool TextTable::Load(const std::string& path, std::vector<TextTableError>& errors) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        errors.push_back({path, 0, "is a folder, not a text table"});
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        errors.push_back({path, 0, "cannot be opened"});
        return false;
    }
    // One byte past the limit tells a file that is too large from one that is exactly at it.
    std::string text(kMaxFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    // A file shorter than the buffer sets the end and fail flags, which is normal here; only bad()
    // means a read error.
    if (file.bad()) {
        errors.push_back({path, 0, "cannot be read"});
        return false;
    }
    if (text.size() > kMaxFileBytes) {
        errors.push_back({path, 0, "larger than " + std::to_string(kMaxFileBytes >> 10) + " KiB; not read"});
        return false;
    }
    return Parse(text, std::filesystem::path(path).filename().string(), errors);
}

bool TextTable::Parse(std::string_view text, const std::string& fileName,
                      std::vector<TextTableError>& errors) {
    const std::size_t errorsBefore = errors.size();
    fileName_ = fileName;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // Without a final line break, end is npos, and substr then takes the whole rest as the
        // last line.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        // The file is opened in binary mode, so lines ending in CR LF still carry the CR.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) {
            errors.push_back({fileName, lineNumber, "expected KEY, a tab, then the text in quotes"});
            continue;
        }
        std::string value;
        if (!Unquote(line.substr(tab + 1), value)) {
            errors.push_back({fileName, lineNumber, "the text must stand in double quotes"});
            continue;
        }
        std::string key(line.substr(0, tab));
        // The key is copied here and moved only after a successful insert, so the duplicate
        // message can still quote it.
        if (entries_.emplace(key, Entry{std::move(value), lineNumber}).second)
            order_.push_back(std::move(key));
        else
            errors.push_back(
                {fileName, lineNumber, "key \"" + Excerpt(key) + "\" appears twice; the first stays"});
    }
    return errors.size() == errorsBefore;
}

void TextTable::FillPlaceholders(int coinBonusInvite, std::string_view title) {
    const std::string coins = std::to_string(coinBonusInvite);
    for (auto& [key, entry] : entries_) {
        ReplaceAll(entry.text, "{coinBonusInvite}", coins);
        ReplaceAll(entry.text, "{title}", title);
    }
}

void TextTable::Put(std::string_view key, std::string text) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.text = std::move(text);
        return;
    }
    entries_.emplace(std::string(key), Entry{std::move(text), 0});
    order_.emplace_back(key);
}

const std::string* TextTable::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second.text;
}

int TextTable::LineOf(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.line;
}

std::string TextTable::Get(std::string_view key) const {
    const std::string* text = Find(key);
    return text ? *text : std::string(key);
}

}  // namespace qr
