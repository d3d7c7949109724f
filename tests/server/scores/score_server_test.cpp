// The score server as a whole on loopback: rate limits, slow clients, https, the promotion addresses and
// the embedded server the game starts in its own process.
#include "server/scores/score_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

#include "engine/io/image.h"
#include "server/scores/embedded_score_server.h"
#include "tests/server/scores/score_client.h"
#include "tests/support/temp_dir.h"

namespace qr::server {
namespace {

using testing::RawHttpExchange;
using testing::ScoreClient;
using testing::TempDir;

// The database lives in the caller's folder, so tests declare the TempDir before the server: the
// server is then destroyed first and has let go of the file when the folder goes.
ServerSettings LoopbackSettings(const TempDir& folder) {
    ServerSettings settings;
    settings.listen.threads = 2;
    settings.database = (folder / "scores.db").string();
    return settings;
}

// A failed start is reported here and gives null, so callers check the pointer before using it.
std::unique_ptr<ScoreServer> StartServer(ServerSettings settings) {
    auto server = ScoreServer::Start(std::move(settings));
    EXPECT_TRUE(server.Ok()) << server.Error();
    return server ? std::move(server.Value()) : nullptr;
}

TEST(ScoreServer, PerAddressRateLimitSaysWhenToComeBack) {
    TempDir folder;
    ServerSettings settings = LoopbackSettings(folder);
    // The second number is the burst: three requests pass at once, and the fourth has to wait for
    // one to come back.
    settings.service.perAddress = {0.1, 3};  // one request back every 10 s
    auto server = StartServer(settings);
    ASSERT_TRUE(server);
    ScoreClient client(server->BaseUrl());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(client.World().status, 200) << i;
    EXPECT_EQ(client.World().status, 429);
    const std::string answer =
        RawHttpExchange(server->Port(), "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_NE(answer.find("429"), std::string::npos);
    // The wait is whole seconds, rounded up, however slowly this test runs.
    std::smatch wait;
    ASSERT_TRUE(std::regex_search(answer, wait, std::regex("Retry-After: ([0-9]+)"))) << answer;
    const int seconds = std::stoi(wait[1]);
    EXPECT_GE(seconds, 1);
    // One request comes back every 10 seconds, so the wait for the next can never be longer than
    // that.
    EXPECT_LE(seconds, 10);
    // The message in the body must name the same number of seconds as the header.
    EXPECT_NE(answer.find("Too many requests: try again in " + wait[1].str() + " s"), std::string::npos)
        << answer;
}

TEST(ScoreServer, PerPlayerPostLimitLeavesOtherPlayersAlone) {
    TempDir folder;
    ServerSettings settings = LoopbackSettings(folder);
    settings.service.perAddress = {0, 0};
    // Two posts pass for a player and the third is refused. Address limits are off above, so the
    // 429 can only come from this one.
    settings.service.perPlayerPosts = {0.1, 2};
    auto server = StartServer(settings);
    ASSERT_TRUE(server);
    ScoreClient client(server->BaseUrl());
    EXPECT_EQ(client.PostScore("busy", 1).text, "Done");
    EXPECT_EQ(client.PostScore("busy", 2).text, "Done");
    const auto refused = client.PostScore("busy", 3);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.text, "") << "the game reads a refused post as failed and keeps its counters";
    EXPECT_EQ(client.PostScore("calm", 1).text, "Done");
    // The refused post carried a score of 3, so a best score of 2 shows that it was turned away
    // before being stored.
    EXPECT_EQ(server->Store().FindPlayer("busy").Value()->bestScore, 2);
}

TEST(ScoreServer, SlowClientIsCutOff) {
    TempDir folder;
    ServerSettings settings = LoopbackSettings(folder);
    // The server gives up after 1 second, while the client below would wait 10 seconds. An end
    // within 5 seconds is therefore the server's doing, with room left for a slow machine.
    settings.listen.idleTimeoutSeconds = 1;
    auto server = StartServer(settings);
    ASSERT_TRUE(server);
    const auto start = std::chrono::steady_clock::now();
    // Half a request, then silence: the server closes the connection without a reply.
    const std::string answer =
        RawHttpExchange(server->Port(), "POST /PostScoreQR.php HTTP/1.1\r\nHost: x\r\n", 10000);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer, "");
    EXPECT_LT(waited, std::chrono::seconds(5));
    // The server still serves others.
    EXPECT_EQ(ScoreClient(server->BaseUrl()).World().text, "null");
}

TEST(ScoreServer, DeclaredOversizeBodyIsRefusedBeforeItArrives) {
    TempDir folder;
    auto server = StartServer(LoopbackSettings(folder));
    ASSERT_TRUE(server);
    // The headers announce 100 million bytes but only "table=" follows. A server that waited for
    // the body would send nothing and leave the answer empty after 3 seconds, so the 413 must rest
    // on the declared length.
    const std::string answer = RawHttpExchange(server->Port(),
                                               "POST /PostScoreQR.php HTTP/1.1\r\nHost: x\r\n"
                                               "Content-Length: 100000000\r\nConnection: close\r\n\r\ntable=",
                                               3000);
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 413") << answer;
}

TEST(ScoreServer, PromotionLinkAndIcon) {
    TempDir folder;
    ServerSettings settings = LoopbackSettings(folder);
    auto server = StartServer(settings);
    ASSERT_TRUE(server);
    ScoreClient client(server->BaseUrl());
    const auto icon = client.Get("Others/Icons/IconTumblewick.png");
    ASSERT_EQ(icon.status, 200);
    auto image =
        DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(icon.text.data()), icon.text.size()));
    ASSERT_TRUE(image.Ok()) << image.Error();
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 256);
    // Without a store address the link answers with a page that shows the icon. Once storeUrl is
    // set, the same link becomes a redirect.
    const auto page = client.Get("Others/ChangeLink.php?index=0");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.text.find("/Others/Icons/IconTumblewick.png"), std::string::npos);
    EXPECT_EQ(client.Get("Others/ChangeLink.php?index=7").status, 404);
    EXPECT_EQ(client.Get("Others/ChangeLink.php").status, 404);
    // The first server is gone before the next one starts on the same database file. StartServer
    // took a copy of the settings, so they can be changed and used again.
    server.reset();

    settings.service.storeUrl = "https://store.example.org/quillrun";
    server = StartServer(settings);
    ASSERT_TRUE(server);
    // Read raw because the target is in the Location header, which ScoreReply does not carry.
    const std::string answer = RawHttpExchange(
        server->Port(),
        "GET /Others/ChangeLink.php?index=0 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 302") << answer;
    EXPECT_NE(answer.find("Location: https://store.example.org/quillrun"), std::string::npos) << answer;
}

// A certificate for 127.0.0.1 made with the openssl tool; empty when the tool is missing.
bool MakeCertificate(const TempDir& folder) {
    // The key is written without a passphrase, since nobody is there to type one. The address is
    // also given as a subjectAltName, which is where TLS clients look for the name or address they
    // connected to.
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        (folder / "key.pem").string() + " -out " + (folder / "cert.pem").string() + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(ScoreServer, ServesHttpsWithAGivenCertificate) {
    TempDir folder;
    if (!MakeCertificate(folder)) GTEST_SKIP() << "openssl is not installed";
    ServerSettings settings = LoopbackSettings(folder);
    settings.tlsCertificateFile = (folder / "cert.pem").string();
    settings.tlsKeyFile = (folder / "key.pem").string();
    auto server = StartServer(settings);
    ASSERT_TRUE(server);
    ASSERT_EQ(server->BaseUrl().substr(0, 8), "https://");
    WebClientSettings trusting;
    // The certificate is signed with its own key, so the same file serves as the authority the
    // client trusts.
    trusting.caFile = (folder / "cert.pem").string();
    ScoreClient client(server->BaseUrl(), trusting);
    EXPECT_EQ(client.PostScore("tls", 77, "Tess").text, "Done");
    EXPECT_EQ(client.World().text, "Tess;Null;77");
    // Without trusting the certificate the client refuses the server, as it must.
    EXPECT_EQ(ScoreClient(server->BaseUrl()).World().status, 0);

    settings.tlsKeyFile = (folder / "missing.pem").string();
    // Both broken settings, a key file that does not exist and no key file at all, must fail at
    // start.
    EXPECT_FALSE(ScoreServer::Start(settings).Ok());
    settings.tlsKeyFile.clear();
    EXPECT_FALSE(ScoreServer::Start(settings).Ok())
        << "a certificate without a key is an error, not plain http";
}

TEST(EmbeddedScoreServer, StartsOnLoopbackAndKeepsItsFile) {
    TempDir folder;
    EmbeddedScoreServer embedded;
    EXPECT_EQ(embedded.BaseUrl(), "");
    // The test does not make the "data" folder itself, so Start has to create it.
    ASSERT_TRUE(embedded.Start(folder / "data" / "scores.db").Ok());
    EXPECT_TRUE(embedded.Running());
    EXPECT_NE(embedded.Port(), 0);
    // The trailing slash is part of the contract, because ScoreClient appends page names directly.
    EXPECT_EQ(embedded.BaseUrl(), "http://127.0.0.1:" + std::to_string(embedded.Port()) + "/");
    // The refused second start must leave the running server as it was: the client below still
    // posts to it.
    EXPECT_FALSE(embedded.Start(folder / "other.db").Ok()) << "already running";
    ScoreClient client(embedded.BaseUrl());
    ASSERT_EQ(client.PostScore("me", 1234, "Me").text, "Done");
    embedded.Stop();
    EXPECT_FALSE(embedded.Running());
    EXPECT_EQ(embedded.Port(), 0);

    ASSERT_TRUE(embedded.Start(folder / "data" / "scores.db").Ok());
    // The score was posted before Stop, so it can only come from the file. A new client is made
    // because the port may differ after a restart.
    EXPECT_EQ(ScoreClient(embedded.BaseUrl()).World().text, "Me;Null;1234");
}

TEST(EmbeddedScoreServer, RefusesToListenBeyondLoopback) {
    TempDir folder;
    EmbeddedScoreServer embedded;
    EXPECT_FALSE(embedded.Start(folder / "scores.db", "0.0.0.0").Ok());
    EXPECT_FALSE(embedded.Start(folder / "scores.db", "192.0.2.1").Ok());
    EXPECT_TRUE(embedded.Start(folder / "scores.db", "::1").Ok());
    // An IPv6 address stands in brackets in a URL, so that its colons are not taken for the one
    // before the port.
    EXPECT_EQ(embedded.BaseUrl().substr(0, 12), "http://[::1]");
    EXPECT_EQ(ScoreClient(embedded.BaseUrl()).World().text, "null");
}

}  // namespace
}  // namespace qr::server
