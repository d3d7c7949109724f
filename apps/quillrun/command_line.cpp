/*
 * Turns the argument strings into a CommandLine in one pass from left to right, checking the form
 * and range of each value as it is read. Rules about combinations of flags come after the loop, so
 * the order in which flags are typed does not matter to them. The first problem ends the parse
 * with nullopt and one message in `error`. A flag given twice keeps its last value.
 */
#include "apps/quillrun/command_line.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "game/state/languages.h"

namespace qr {
namespace {

// The whole text has to be a number: from_chars stops at the first character that does not fit, so
// "12x" fails on the end check. Empty text, a minus sign and values beyond 64 bits fail through
// `ec`. `out` may already hold 12 after the "12x" failure, so use it only when this returns true.
bool ParseNumber(const std::string& text, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// from_chars also reads "inf" and "nan" as doubles, hence the isfinite test. Zero is refused
// because 0 in CommandLine::seconds stands for no limit. Exponents work: "1e3" gives 1000.
bool ParseSeconds(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out > 0 &&
           out <= 1e6;
}

}  // namespace

// The defaults quoted here (seed 1, 480x800) repeat the initializers in CommandLine by hand, so a
// change there has to be made here too.
const char* CommandLineHelp() {
    return "Usage: quillrun [flags]\n"
           "  --headless          run without a window (no display, no sound)\n"
           "  --frames N          stop after N frames\n"
           "  --seed N            seed of the world's random generator (default 1)\n"
           "  --data-dir DIR      where saved data lives (default $XDG_DATA_HOME/quillrun)\n"
           "  --size WxH          window size in pixels (default 480x800)\n"
           "  --script FILE       play the timed input in FILE (see README, \"Scripts\"), in a window too\n"
           "  --seconds S         stop after S seconds of game time (in a window: close it then)\n"
           "  --screenshot DIR    draw offscreen and save a PNG in DIR at every \"shot NAME\" of the script\n"
           "  --autoplay          with --headless: the bot plays runs for --seconds (default 60) and\n"
           "                      prints one JSON line per run (offline unless --score-server is given)\n"
           "  --language CODE     start in that language and keep it as the player's choice: EN, RU, FR,\n"
           "                      DE, ES, PT, SA (Arabic), JP, KR, CN (Chinese), VN\n"
           "  --score-server URL  the score server's base address (http:// or https://); without it the\n"
           "                      game runs its own on 127.0.0.1 with its file in the data folder\n"
           "  --exit-at-menu      in a window: quit at the first drawn frame of the main menu and print\n"
           "                      how long start-up took (JSON)\n"
           "  --reaction MS       with --autoplay: the bot acts MS milliseconds after it decides (0 to "
           "2000)\n"
           "  --mistakes P        with --autoplay: and makes a wrong move with probability P (0 to 1)\n"
           "  --race              with --autoplay: the bot races online (opens the race, plays it, leaves\n"
           "                      the result) instead of running alone\n"
           "  --realtime          a headless or screenshot run goes no faster than the wall clock (a race\n"
           "                      between two games)\n"
           "  --room-server H:P   the race room service at HOST:PORT (default: one inside the game, on\n"
           "                      loopback)\n"
           "  --notifications     show the reminder notification the game keeps scheduled, and exit\n"
           "  --help              show this text\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Advances the loop's own index, so the value is not read again as a flag. The next
        // argument is taken whatever it looks like: "--script --headless" names a file called
        // "--headless". The pointer refers into `args`.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        // False covers both a missing value and a malformed one; `error` is already set in either
        // case, so callers just return nullopt.
        auto number = [&](const char* name, std::uint64_t& out) {
            const std::string* v = value(name);
            if (!v) return false;
            if (!ParseNumber(*v, out)) {
                error = std::string(name) + " needs a whole number, not \"" + *v + "\"";
                return false;
            }
            return true;
        };
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad flag later in the line still yields its error
            // instead of the help.
            line.help = true;
        } else if (flag == "--headless") {
            line.headless = true;
        } else if (flag == "--frames") {
            if (!number("--frames", line.frames)) return std::nullopt;
        } else if (flag == "--seed") {
            if (!number("--seed", line.seed)) return std::nullopt;
        } else if (flag == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return std::nullopt;
            line.dataDir = *v;
        } else if (flag == "--size") {
            const std::string* v = value("--size");
            if (!v) return std::nullopt;
            // Splits at the first lowercase x: "480x800" gives "480" and "800", while "480x800x2"
            // leaves "800x2", which ParseNumber refuses.
            std::size_t x = v->find('x');
            std::uint64_t w = 0, h = 0;
            // The missing x is tested first, before `x` is used as a position. The range check
            // runs on the 64-bit values, so the casts to int below cannot lose anything.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) ||
                !ParseNumber(v->substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT, such as 480x800";
                return std::nullopt;
            }
            line.width = static_cast<int>(w);
            line.height = static_cast<int>(h);
        } else if (flag == "--script") {
            const std::string* v = value("--script");
            if (!v) return std::nullopt;
            // An empty name has to be refused, because an empty `script` field means that no
            // script was given.
            if (v->empty()) {
                error = "--script needs a file";
                return std::nullopt;
            }
            line.script = *v;
        } else if (flag == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v) return std::nullopt;
            // An empty folder would read as no screenshot run at all, since the field's emptiness
            // decides that.
            if (v->empty()) {
                error = "--screenshot needs a folder";
                return std::nullopt;
            }
            line.screenshotDir = *v;
        } else if (flag == "--language") {
            const std::string* v = value("--language");
            if (!v) return std::nullopt;
            std::string code;
            // Lets "ru" stand for "RU". The unsigned char cast is needed because toupper is
            // undefined for negative char values.
            for (char c : *v)
                code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Languages decides what is accepted; the codes in the message are a hand-written copy
            // and must follow any change there.
            if (!Languages::Supported(Languages::IndexOfCode(code))) {
                error = "--language needs one of EN RU FR DE ES PT SA JP KR CN VN, not \"" + *v + "\"";
                return std::nullopt;
            }
            line.language = code;
        } else if (flag == "--score-server") {
            const std::string* v = value("--score-server");
            if (!v) return std::nullopt;
            if (!(v->rfind("http://", 0) == 0 || v->rfind("https://", 0) == 0) || v->size() <= 8) {
                error = "--score-server needs an http:// or https:// address, not \"" + *v + "\"";
                return std::nullopt;
            }
            line.scoreServer = *v;
        } else if (flag == "--autoplay") {
            line.autoplay = true;
        } else if (flag == "--exit-at-menu") {
            line.exitAtMenu = true;
        } else if (flag == "--reaction") {
            std::uint64_t ms = 0;
            if (!number("--reaction", ms)) return std::nullopt;
            // Checked before the cast, while the value still has 64 bits; a huge number could
            // otherwise wrap into the range.
            if (ms > 2000) {
                error = "--reaction needs milliseconds from 0 to 2000";
                return std::nullopt;
            }
            line.reactionMs = static_cast<int>(ms);
        } else if (flag == "--mistakes") {
            const std::string* v = value("--mistakes");
            if (!v) return std::nullopt;
            double p = -1;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), p);
            // Written as a negated range so that "nan", which from_chars accepts, is refused too:
            // `p < 0 || p > 1` would be false for it.
            if (ec != std::errc() || end != v->data() + v->size() || !(p >= 0 && p <= 1)) {
                error = "--mistakes needs a probability from 0 to 1, not \"" + *v + "\"";
                return std::nullopt;
            }
            line.mistakes = p;
        } else if (flag == "--race") {
            line.race = true;
        } else if (flag == "--realtime") {
            line.realtime = true;
        } else if (flag == "--room-server") {
            const std::string* v = value("--room-server");
            if (!v) return std::nullopt;
            // The last colon separates the port, so a host with colons of its own, such as
            // [::1]:7000, still splits before 7000. Only an empty host or port is refused here;
            // whether the port is a number is not checked.
            const std::size_t colon = v->rfind(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == v->size()) {
                error = "--room-server needs HOST:PORT, such as 127.0.0.1:7000";
                return std::nullopt;
            }
            line.roomServer = *v;
        } else if (flag == "--notifications") {
            line.notifications = true;
        } else if (flag == "--seconds") {
            const std::string* v = value("--seconds");
            if (!v) return std::nullopt;
            if (!ParseSeconds(*v, line.seconds)) {
                error = "--seconds needs a number of seconds above 0, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else {
            // Flags are compared whole, so a bare word or a form like "--seed=5" ends up here as
            // well.
            error = "unknown flag \"" + flag + "\" (see --help)";
            return std::nullopt;
        }
    }
    // The start-up a player waits through is a window's: the headless and picture runs keep their own time.
    if (line.exitAtMenu && (line.headless || !line.screenshotDir.empty())) {
        error =
            "--exit-at-menu measures the window's start-up; it cannot be combined with --headless or "
            "--screenshot";
        return std::nullopt;
    }
    // The bot is the only player of an autoplay run and has no window to play in.
    if (line.autoplay && !line.headless) {
        error = "--autoplay needs --headless";
        return std::nullopt;
    }
    // Looks at the values, not at whether the flags were typed: "--reaction 0" without --autoplay
    // passes, as it equals the default.
    if ((line.reactionMs > 0 || line.mistakes > 0) && !line.autoplay) {
        error = "--reaction and --mistakes set how the bot plays; they need --autoplay";
        return std::nullopt;
    }
    if (line.race && !line.autoplay) {
        error = "--race is for the bot: it needs --autoplay (a player races from the menu's online button)";
        return std::nullopt;
    }
    if (line.autoplay && !line.script.empty()) {
        error = "--autoplay plays by itself; it cannot be combined with --script";
        return std::nullopt;
    }
    return line;
}

}  // namespace qr
