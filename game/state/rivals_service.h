// IRivals: the list of rivals to beat shown during a run (the next-score panel), loaded from the score
// server when the main screen resets.
#pragma once

#include <string_view>

namespace qr {

class IRivals {
  public:
    static constexpr std::string_view kServiceName = "rivals to beat";
    virtual ~IRivals() = default;

    // Starts loading the rivals (names, pictures, scores into Modules::social).
    virtual void CallStart() = 0;
};

}  // namespace qr
