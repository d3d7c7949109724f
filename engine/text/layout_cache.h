// The layouts of recent captions, so a caption that comes back (a countdown's "3", "2", "1", a banner shown
// again, a dialog opened twice) is copied rather than shaped. A fixed number of entries, the least recently
// used one replaced; finding and copying an entry into a layout that has held one as large allocates
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/text_layout.h"

namespace qr {

class LayoutCache {
  public:
    static constexpr std::size_t kEntries = 96;

    // Copies the cached layout of this caption into `out`; false when there is none.
    bool Find(std::string_view markup, const TextStyle& style, TextLayout& out);
    void Store(std::string_view markup, const TextStyle& style, const TextLayout& layout);
    void Clear();

  private:
    struct Entry {
        std::uint64_t hash = 0;
        std::uint64_t lastUse = 0;  // 0: empty
        std::string markup;
        TextStyle style;
        TextLayout layout;
    };
    static std::uint64_t Hash(std::string_view markup, const TextStyle& style);
    static bool SameStyle(const TextStyle& a, const TextStyle& b);

    std::array<Entry, kEntries> entries_{};
    std::uint64_t clock_ = 0;
};

// Copies a layout into another, reusing the target's storage.
void CopyLayout(const TextLayout& from, TextLayout& to);

}  // namespace qr
