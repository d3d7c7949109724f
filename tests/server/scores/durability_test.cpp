// "Done" means on disk: the real quillrun-server takes a stream of posts, is killed with SIGKILL in the
// middle of it, and every post that was answered "Done" must be in the database afterwards; a restarted
// server serves them. On SQLite, and on PostgreSQL when QR_TEST_POSTGRES is set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <thread>

#include "server/scores/score_store.h"
#include "tests/server/scores/score_client.h"
#include "tests/server/scores/test_databases.h"
#include "tests/support/loopback_http_server.h"

// posix_spawn takes the environment as an argument, and POSIX leaves it to the program to declare
// this variable. Passing it on gives the server the test's own environment.
extern char** environ;

namespace qr::server {
namespace {

using testing::Backend;
using testing::TestDatabase;

// Owns one server process. A pid_ of -1 means that none is running, either because the start
// failed or because Kill() has already reaped it.
class ServerProcess {
  public:
    ServerProcess(const std::string& database, std::uint16_t port, const std::filesystem::path& log) {
        const std::string listen = "127.0.0.1:" + std::to_string(port);
        // Both rates are 0 because the test sends its whole flood from one address, and a
        // throttled post would not be answered "Done".
        std::vector<std::string> args{
            QR_SERVER_BINARY,     "--listen", listen, "--db", database, "--address-rate", "0",
            "--player-post-rate", "0"};
        // The pointers lead into the strings of args, so args must stay alive and unchanged until
        // posix_spawn returns. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 is standard error. O_APPEND lets the restarted server add to the same log
        // without wiping what the first one wrote.
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        baseUrl_ = "http://" + listen + "/";
    }
    ~ServerProcess() { Kill(); }

    // Waits until the server answers; false when it exited or never did.
    bool WaitUntilServing() {
        testing::ScoreClient client(baseUrl_);
        // Up to 200 tries with 25 ms between them, about five seconds plus the time of the
        // requests. A failed spawn leaves pid_ at -1 and ends the loop at once.
        for (int i = 0; i < 200 && pid_ > 0; ++i) {
            if (client.Get("").status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    // SIGKILL cannot be caught, so the server gets no chance to flush or finish anything. Waiting
    // for the process ensures it is gone before its port and database are used again, and
    // resetting pid_ makes the destructor's second call harmless.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const std::string& BaseUrl() const { return baseUrl_; }

  private:
    pid_t pid_ = -1;
    std::string baseUrl_;
};

class DurabilityTest : public ::testing::TestWithParam<Backend> {};

TEST_P(DurabilityTest, EveryDonePostSurvivesSigkill) {
    std::string skip;
    auto database = TestDatabase::Make(GetParam(), skip);
    if (!database) GTEST_SKIP() << skip;
    qr::testing::TempDir folder;
    const std::uint16_t port = qr::testing::ClosedLoopbackPort();
    auto server = std::make_unique<ServerProcess>(database->Location(), port, folder / "server.log");
    ASSERT_TRUE(server->WaitUntilServing()) << "the server did not start; see its log";

    // Many posts in flight at once from one client thread, each a new player whose score is its number.
    std::map<std::string, long long> done;
    // Set only after Kill() has returned, that is, once the process is reaped. It is atomic
    // because the killer thread writes it while this one reads it.
    std::atomic<bool> killed{false};
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        server->Kill();
        killed = true;
    });
    {
        WebClient web;
        std::vector<std::pair<std::string, WebRequestPtr>> inFlight;
        long long next = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Topping up to 64 open requests makes it likely that the kill lands while posts are
            // being committed.
            while (!killed && inFlight.size() < 64) {
                // The id carries the expected score: "k17" posts 17, and the digits after the k
                // are read back when the answer arrives.
                const std::string id = "k" + std::to_string(next);
                WebForm form{{"table", "useZephtrack"},
                             {"idUser", id},
                             {"name", "K"},
                             {"avatar", "Null"},
                             {"score", std::to_string(next)},
                             {"country", "US"},
                             {"win", "1"},
                             {"lose", "0"},
                             {"fail", "0"}};
                inFlight.emplace_back(id, web.Post(server->BaseUrl() + "PostScoreQR.php", form));
                ++next;
            }
            web.Poll();
            // Finished requests leave the list whatever their result, but only those answered
            // "Done" are recorded. A post that failed was promised nothing, so it may or may not
            // be stored.
            std::erase_if(inFlight, [&](const auto& entry) {
                if (!entry.second->IsDone()) return false;
                if (entry.second->Text() == "Done") done[entry.first] = std::stoll(entry.first.substr(1));
                return true;
            });
            // The open requests are drained after the kill, because a "Done" may have arrived that
            // has not been looked at yet.
            if (killed && inFlight.empty()) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // The killer uses the server pointer, so it must have finished before that pointer is replaced
    // further down.
    killer.join();
    ASSERT_GT(done.size(), 20u) << "too few posts were answered before the kill to prove anything";

    auto store = OpenScoreStore(database->Location());
    ASSERT_TRUE(store.Ok()) << store.Error();
    std::size_t missing = 0;
    for (const auto& [id, score] : done) {
        auto player = store.Value()->FindPlayer(id);
        ASSERT_TRUE(player.Ok()) << player.Error();
        // Each player posted one win exactly once, so a win count other than 1 also reveals a post
        // that was applied twice.
        if (!player.Value() || player.Value()->bestScore != score || player.Value()->wins != 1) ++missing;
    }
    EXPECT_EQ(missing, 0u) << "of " << done.size() << " posts answered Done";
    std::cout << "[ durability ] " << done.size() << " posts answered Done before SIGKILL, "
              << store.Value()->PlayerCount().ValueOr(-1) << " stored, " << missing << " lost\n";
    // Closes the test's own store before the new server opens the same database.
    store.Value().reset();

    // A restarted server serves them.
    server = std::make_unique<ServerProcess>(database->Location(), port, folder / "server.log");
    ASSERT_TRUE(server->WaitUntilServing());
    // The map is sorted by text, where "k10" comes before "k9", so its last entry need not hold
    // the highest score.
    const auto best = *std::max_element(done.begin(), done.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto top = qr::testing::ScoreClient(server->BaseUrl()).World(1).text;
    // At least, not equal: a higher post may have been committed just before the kill without its
    // answer getting out.
    EXPECT_GE(std::stoll(top.substr(top.rfind(';') + 1)), best.second) << top;
}

INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest, ::testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace qr::server
