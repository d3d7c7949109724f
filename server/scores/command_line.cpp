/*
 * Turns the server's command-line arguments into a settings object, or into an error naming the
 * flag at fault. ParseCommandLine fills in defaults, then looks each flag up in a table of setters
 * that write straight into the settings it will return. Numeric flags and the port go through one
 * strict number parser, and the listen address has its own splitter for host and port. Adjustments
 * that depend on the final values run after the last argument, so the order of the flags doesn't
 * affect them. Files, zones and URLs are stored as plain text and not checked here.
 */
#include "server/scores/command_line.h"

#include <charconv>
#include <functional>
#include <map>

namespace qr::server {

namespace {

// The whole text must be the number: "10x" parses as 10 but leaves `end` before the x, so it is
// refused. std::from_chars ignores the locale and accepts neither leading spaces nor a plus sign.
// Fractions and exponents do pass, so callers that need whole numbers must deal with them. Both
// bounds are inclusive.
Result<double> ParseNumber(const std::string& text, double minimum, double maximum) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < minimum ||
        value > maximum) {
        // The bounds are printed as integers, so 1e9 reads 1000000000 without a row of decimals. A
        // fractional bound would be shown cut off.
        return Result<double>::Failure("expected a number from " +
                                       std::to_string(static_cast<long long>(minimum)) + " to " +
                                       std::to_string(static_cast<long long>(maximum)));
    }
    return value;
}

}  // namespace

// Writes to `listen` only once host and port have both passed, so a failure leaves the earlier
// address in place.
Status ParseListenAddress(const std::string& text, HttpListenerSettings& listen) {
    std::string host;
    std::string port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        // The size test comes first so that text[close + 1] is not read past the end when the
        // bracket is the last character.
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            return Status::Failure("expected [IPv6]:PORT");
        }
        // For "[::1]:8080" `close` is 4: the host is the 3 characters from index 1, "::1", and the
        // port starts at index 6.
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const std::size_t colon = text.rfind(':');
        if (colon == std::string::npos) return Status::Failure("expected HOST:PORT");
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        // Splitting at the last colon would turn "::1:8080" into host "::1" and port 8080, but a
        // bare IPv6 address is ambiguous, so any colon left in the host is refused.
        if (host.find(':') != std::string::npos)
            return Status::Failure("write an IPv6 address as [ADDRESS]:PORT");
    }
    // ":8080" leaves an empty host, which means every IPv4 address.
    if (host.empty()) host = "0.0.0.0";
    if (host == "localhost") host = "127.0.0.1";
    auto number = ParseNumber(port, 0, 65535);
    // The round trip through int refuses fractions: 80.5 becomes 80 and no longer matches. "8e3"
    // passes as 8000. An empty port has already failed in ParseNumber.
    if (!number || number.Value() != static_cast<double>(static_cast<int>(number.Value()))) {
        return Status::Failure("the port must be a whole number from 0 to 65535");
    }
    listen.host = host;
    listen.port = static_cast<std::uint16_t>(number.Value());
    return {};
}

// The defaults in this text are typed by hand. Those of --listen and --db repeat values set in
// ParseCommandLine, so change both together.
std::string CommandLineUsage() {
    return "usage: quillrun-server [--listen HOST:PORT] [--db FILE|postgresql://...]\n"
           "                       [--tls-cert FILE --tls-key FILE] [--time-zone ZONE] [more flags]\n"
           "\n"
           "  --listen HOST:PORT        address to serve (default 127.0.0.1:8080; [::1]:8080 for IPv6,\n"
           "                            :8080 or 0.0.0.0:8080 for every address)\n"
           "  --db FILE|URL             SQLite file (default quillrun-scores.db) or a PostgreSQL\n"
           "                            connection string postgresql://user@host:port/database\n"
           "  --tls-cert FILE           PEM certificate chain; with --tls-key serves https\n"
           "  --tls-key FILE            PEM private key of the certificate\n"
           "  --time-zone ZONE          zone whose midnight changes the daily records (default UTC),\n"
           "                            e.g. Europe/Paris\n"
           "  --threads N               HTTP threads (default 4)\n"
           "  --max-limit N             most rows in one list reply (default 100)\n"
           "  --address-rate R          requests per second per client address, 0 = no limit (default 20)\n"
           "  --address-burst B         requests a client address may make at once (default 100)\n"
           "  --player-post-rate R      score posts per second per device id, 0 = no limit (default 1)\n"
           "  --player-post-burst B     score posts a device id may make at once (default 20)\n"
           "  --idle-timeout S          close connections silent for S seconds (default 10)\n"
           "  --list-cache-ms MS        PostgreSQL: reuse a list reply for up to MS ms (default 0: lists of\n"
           "                            several processes always agree; SQLite always caches exactly)\n"
           "  --public-url URL          this server's public address, for avatars it hosts\n"
           "  --store-url URL           where the shared game link (Others/ChangeLink.php) sends people\n"
           "  --help                    this text\n";
}

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments) {
    using R = Result<CommandLine>;
    CommandLine line;
    ServerSettings& s = line.settings;
    s.listen.host = "127.0.0.1";
    s.listen.port = 8080;
    s.database = "quillrun-scores.db";

    using Setter = std::function<Status(const std::string&)>;
    // Makes a setter for one numeric field. The field is captured by reference so that the setter
    // writes into `line`; the bounds are copied because they are gone once this call returns. The
    // cast drops the fraction for an integer field.
    auto number = [](auto& field, double minimum, double maximum) {
        return [&field, minimum, maximum](const std::string& value) -> Status {
            auto parsed = ParseNumber(value, minimum, maximum);
            if (!parsed) return Status::Failure(parsed.Error());
            field = static_cast<std::remove_reference_t<decltype(field)>>(parsed.Value());
            return {};
        };
    };
    auto text = [](std::string& field) {
        return [&field](const std::string& value) -> Status {
            field = value;
            return {};
        };
    };
    // Built anew on each call, since the setters refer to this call's `line`.
    const std::map<std::string, Setter> flags{
        {"--listen", [&](const std::string& value) { return ParseListenAddress(value, s.listen); }},
        {"--db", text(s.database)},
        {"--tls-cert", text(s.tlsCertificateFile)},
        {"--tls-key", text(s.tlsKeyFile)},
        {"--time-zone", text(s.timeZone)},
        {"--threads", number(s.listen.threads, 1, 256)},
        {"--max-limit", number(s.service.limits.maxListLimit, 1, 1000)},
        {"--address-rate", number(s.service.perAddress.perSecond, 0, 1e9)},
        {"--address-burst", number(s.service.perAddress.burst, 1, 1e9)},
        {"--player-post-rate", number(s.service.perPlayerPosts.perSecond, 0, 1e9)},
        {"--player-post-burst", number(s.service.perPlayerPosts.burst, 1, 1e9)},
        {"--idle-timeout", number(s.listen.idleTimeoutSeconds, 1, 3600)},
        {"--public-url", text(s.service.publicBaseUrl)},
        {"--list-cache-ms",
         [&](const std::string& value) -> Status {
             auto parsed = ParseNumber(value, 0, 600'000);
             if (!parsed) return Status::Failure(parsed.Error());
             // A duration needs its own setter; fractions of a millisecond are dropped, so 2.9
             // becomes 2.
             s.sharedListCacheAge = std::chrono::milliseconds(static_cast<long long>(parsed.Value()));
             return {};
         }},
        {"--store-url", text(s.service.storeUrl)},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first '=', so a value may contain more of them, as in a connection string
        // with parameters. `hasValue` tells "--db=" (an empty value) from "--db", which takes the
        // next argument.
        if (const std::size_t equals = flag.find('=');
            flag.starts_with("--") && equals != std::string::npos) {
            value = flag.substr(equals + 1);
            flag = flag.substr(0, equals);
            hasValue = true;
        }
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after --help, so a bad flag later in the line still gives an error
            // instead of the help.
            line.showHelp = true;
            continue;
        }
        auto found = flags.find(flag);
        if (found == flags.end()) return R::Failure("unknown flag " + flag);
        if (!hasValue) {
            if (i + 1 >= arguments.size()) return R::Failure(flag + " needs a value");
            value = arguments[++i];
        }
        // A repeated flag runs its setter again, so the last one wins.
        if (Status status = found->second(value); !status) return R::Failure(flag + ": " + status.Error());
    }
    // With --max-limit 10, a larger default is lowered to 10; a smaller one stays as it is.
    if (s.service.limits.defaultListLimit > s.service.limits.maxListLimit) {
        s.service.limits.defaultListLimit = s.service.limits.maxListLimit;
    }
    // A non-empty URL ends in a slash from here on; an empty one stays empty instead of becoming
    // "/".
    if (!s.service.publicBaseUrl.empty() && !s.service.publicBaseUrl.ends_with('/'))
        s.service.publicBaseUrl += '/';
    return line;
}

}  // namespace qr::server
