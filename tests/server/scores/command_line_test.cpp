// The quillrun-server flags.
#include "server/scores/command_line.h"

#include <gtest/gtest.h>

namespace qr::server {
namespace {

TEST(CommandLine, DefaultsAndFlags) {
    auto line = ParseCommandLine({});
    ASSERT_TRUE(line.Ok());
    EXPECT_EQ(line->settings.listen.host, "127.0.0.1");
    EXPECT_EQ(line->settings.listen.port, 8080);
    EXPECT_EQ(line->settings.timeZone, "UTC");

    // Flag values are given in both spellings here: as the next argument, and after an equals sign
    // in --db=.
    line = ParseCommandLine({"--listen", "0.0.0.0:9000", "--db=postgresql://u@h/db", "--tls-cert", "c.pem",
                             "--tls-key", "k.pem", "--time-zone", "Europe/Paris", "--address-rate", "0",
                             "--max-limit", "50", "--public-url", "https://scores.example.org"});
    ASSERT_TRUE(line.Ok()) << line.Error();
    EXPECT_EQ(line->settings.listen.host, "0.0.0.0");
    EXPECT_EQ(line->settings.listen.port, 9000);
    EXPECT_EQ(line->settings.database, "postgresql://u@h/db");
    EXPECT_EQ(line->settings.tlsCertificateFile, "c.pem");
    EXPECT_EQ(line->settings.tlsKeyFile, "k.pem");
    EXPECT_EQ(line->settings.timeZone, "Europe/Paris");
    // A rate of 0 turns the limit off; it does not mean that zero requests are allowed.
    EXPECT_FALSE(line->settings.service.perAddress.Enabled());
    EXPECT_EQ(line->settings.service.limits.maxListLimit, 50);
    // The flag was given without a final slash; the parser is expected to add one.
    EXPECT_EQ(line->settings.service.publicBaseUrl, "https://scores.example.org/");
}

TEST(CommandLine, ListenAddresses) {
    struct Case {
        std::string text;
        std::string host;  // empty: refused
        int port;
    };
    // An omitted host means all IPv4 interfaces, while localhost becomes the loopback address. An
    // IPv6 host needs brackets, since "::1:80" does not show where the address ends and the port
    // begins. 70000 is refused because a port stops at 65535.
    const Case cases[] = {
        {"127.0.0.1:8080", "127.0.0.1", 8080},
        {"[::1]:81", "::1", 81},
        {":8080", "0.0.0.0", 8080},
        {"localhost:5", "127.0.0.1", 5},
        {"127.0.0.1", "", 0},
        {"127.0.0.1:70000", "", 0},
        {"::1:80", "", 0},
        {"[::1]80", "", 0},
        {"h:port", "", 0},
    };
    for (const Case& c : cases) {
        // A fresh object for each row, so a value parsed from an earlier row cannot satisfy a
        // later check.
        HttpListenerSettings listen;
        Status status = ParseListenAddress(c.text, listen);
        // An empty host in the table stands for a refusal; the port 0 in those rows is filler and
        // is not compared.
        EXPECT_EQ(status.Ok(), !c.host.empty()) << c.text;
        if (status) {
            EXPECT_EQ(listen.host, c.host) << c.text;
            EXPECT_EQ(listen.port, c.port) << c.text;
        }
    }
}

TEST(CommandLine, BadFlagsAreNamed) {
    // In order: an unknown flag, a flag without its value, a number below the range, text in place
    // of a number, and a negative rate.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--nope"}, {"--db"}, {"--threads", "0"}, {"--threads", "four"}, {"--address-rate", "-1"}}) {
        auto line = ParseCommandLine(args);
        ASSERT_FALSE(line.Ok()) << args[0];
        // The message must contain the flag as typed, so that whoever starts the server can see
        // which argument to correct.
        EXPECT_NE(line.Error().find(args[0]), std::string::npos) << line.Error();
    }
}

}  // namespace
}  // namespace qr::server
