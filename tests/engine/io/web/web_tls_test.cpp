// https against a real TLS server: `openssl s_server` on a loopback port with a certificate made for the run.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/web_client.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using namespace std::chrono_literals;

// Makes one plain TCP connection to loopback and drops it. No TLS handshake takes place, so true
// means only that something listens on the port.
bool Accepts(std::uint16_t port) {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return connected;
}

// One `openssl s_server` child. By default (-www) it answers a GET with a status page; given a folder
// (-HTTP) it answers "GET /NAME" with the file NAME there, which holds a whole HTTP reply, headers and all.
class TlsServer {
  public:
    // Makes a key and a self-signed certificate in dir, starts the child and waits for its port. A
    // failure is not thrown or reported here, so a test must check Running() before it uses the
    // server.
    explicit TlsServer(const testing::TempDir& dir, const std::filesystem::path& replies = {}) {
        cert_ = (dir / "cert.pem").string();
        const std::string key = (dir / "key.pem").string();
        const std::string make =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
            " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key + "' -out '" + cert_ + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;

        port_ = testing::ClosedLoopbackPort();
        const std::string accept = "127.0.0.1:" + std::to_string(port_);
        std::vector<std::string> args = {"openssl", "s_server", "-quiet", replies.empty() ? "-www" : "-HTTP",
                                         "-accept", accept,     "-cert",  cert_,
                                         "-key",    key};
        // These pointers lead into the strings of args, which must stay unchanged until the spawn
        // call has returned.
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // -HTTP looks names up in the child's working directory, so only the child moves there.
        // The certificate and key paths are then resolved from that folder too and must be
        // absolute.
        if (!replies.empty()) posix_spawn_file_actions_addchdir_np(&actions, replies.c_str());
        // The call returns an error number and may leave the pid unspecified on failure, so it is
        // set back to -1 for the checks below and in the destructor.
        if (posix_spawnp(&pid_, "openssl", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Polls up to 500 times with 10 ms pauses, about 5 s in all, since the child needs a
        // moment before it listens. After a failed spawn the loop is skipped.
        for (int i = 0; i < 500 && pid_ > 0 && !Accepts(port_); ++i)
            std::this_thread::sleep_for(10ms);
    }
    ~TlsServer() {
        // The guard matters: kill with pid -1 would signal every process this user may signal.
        // waitpid then reaps the child, so no zombie is left.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Running() const { return pid_ > 0 && Accepts(port_); }
    std::uint16_t Port() const { return port_; }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    const std::string& CertFile() const { return cert_; }

  private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    std::string cert_;
};

TEST(WebClientTls, TrustsOnlyTheConfiguredCertificate) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "openssl command not installed";
    testing::TempDir dir;
    TlsServer server(dir);
    ASSERT_TRUE(server.Running());

    WebClientSettings trusting;
    // A self-signed certificate is its own issuer, so naming it as the CA file is enough for
    // verification to succeed.
    trusting.caFile = server.CertFile();
    WebClient client(trusting);
    WebRequestPtr request = client.Get(server.Url());
    ASSERT_TRUE(client.PollUntilDone(*request, 20s));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Status(), 200);
    EXPECT_NE(request->Text(), "");

    // The system store does not know this certificate, and verification is never switched off.
    WebClient strict;
    // Same server and same URL as above, so the missing caFile is the only difference.
    WebRequestPtr refused = strict.Get(server.Url());
    ASSERT_TRUE(strict.PollUntilDone(*refused, 20s));
    EXPECT_EQ(refused->Failure(), WebFailure::tls) << refused->Error();
    EXPECT_EQ(refused->Text(), "");
}

// What was asked for over https stays on https: a redirect down to plain http fails, and nothing is sent
// to the plain address. Before, the client followed it and reported the plain reply as a success.
TEST(WebClientTls, ARedirectFromHttpsToPlainHttpIsRefused) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "openssl command not installed";
    // This listener would answer normally if reached, so a followed redirect would show up both in
    // the reply text and in RequestCount().
    testing::LoopbackHttpServer plain([](const testing::HttpRequestSeen&) {
        testing::CannedReply reply;
        reply.body = "sent in the clear";
        return reply;
    });
    testing::TempDir dir;
    const std::filesystem::path replies = dir / "replies";
    // The folder must exist before the server starts, because the child changes into it. The files
    // can follow later, as each is opened when it is asked for.
    std::filesystem::create_directory(replies);
    TlsServer server(dir, replies);
    ASSERT_TRUE(server.Running());
    // The temporary stream closes at the end of the statement, so the whole reply is on disk
    // before any request is made.
    auto reply = [&](const char* name, const std::string& text) { std::ofstream(replies / name) << text; };
    reply("down", "HTTP/1.0 302 Found\r\nLocation: " + plain.Url("/score") + "\r\nContent-Length: 0\r\n\r\n");
    reply("hop", "HTTP/1.0 302 Found\r\nLocation: " + server.Url() + "final\r\nContent-Length: 0\r\n\r\n");
    // Content-Length has to match the body: "arrived" is 7 bytes.
    reply("final", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 7\r\n\r\narrived");

    WebClientSettings trusting;
    trusting.caFile = server.CertFile();
    WebClient client(trusting);
    WebRequestPtr down = client.Get(server.Url() + "down");
    ASSERT_TRUE(client.PollUntilDone(*down, 20s));
    EXPECT_EQ(down->Failure(), WebFailure::tls) << down->Error();
    EXPECT_EQ(down->Error(), "refused a redirect from https to an address that is not https");
    EXPECT_EQ(down->Text(), "");
    EXPECT_EQ(plain.RequestCount(), 0u);

    // The counterpart to the refusal: same client, same server and same 302 status, with only the
    // scheme of the target changed.
    WebRequestPtr hop = client.Get(server.Url() + "hop");
    ASSERT_TRUE(client.PollUntilDone(*hop, 20s));
    EXPECT_EQ(hop->Error(), "") << "a redirect that stays on https is followed";
    EXPECT_EQ(hop->Text(), "arrived");
}

}  // namespace
}  // namespace qr
