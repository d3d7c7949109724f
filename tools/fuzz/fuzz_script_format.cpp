// libFuzzer target: the input script parser on arbitrary text. A script it accepts holds only finite,
// bounded times and points; one it refuses gets one short message naming a line of the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/automation/script_format.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = qr::ParseScript(text, error);
    if (!script) {
        Require(error.rfind("line ", 0) == 0 && error.size() < 200);
        return 0;
    }
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    for (const qr::ScriptEvent& event : script->events) {
        Require(event.line >= 1 && event.line <= lines);
        Require(std::isfinite(event.seconds) && event.seconds >= 0 && event.seconds <= 1e6);
        Require(std::isfinite(event.point.x) && std::isfinite(event.point.y));
        Require(std::fabs(event.point.x) <= 20000 && std::fabs(event.point.y) <= 20000);
    }
    return 0;
}
