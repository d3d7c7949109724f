// quillrun-rooms as a program: it says where it listens, players meet through it, and on SIGTERM it
// tells them it is going.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "server/rooms/enet_room_client.h"
#include "tests/server/rooms/room_test_support.h"

namespace qr::rooms {
namespace {

using namespace std::chrono_literals;
using testing::PollUntil;
using testing::TestPlayer;

// The program, started with its output on a pipe; stopped with SIGTERM.
class RoomsProgram {
  public:
    // If pipe() fails, pid_ stays -1 and output_ stays null: FirstLine() then returns an empty
    // string and the destructor has nothing to stop or close.
    RoomsProgram() {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            // Port 0 lets the system pick a free port, so the test has to learn the real one from
            // the program's first line.
            execl(QR_ROOMS_PROGRAM, QR_ROOMS_PROGRAM, "--listen", "127.0.0.1:0", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stdio buffers that
            // the child copied from the test process.
            _exit(127);
        }
        // While the parent kept its own write end open, fgets would not see end of file if the
        // child died without printing.
        close(out[1]);
        output_ = fdopen(out[0], "r");
    }
    ~RoomsProgram() {
        // After Stop() the pid has been reaped and may belong to another process, so it must not
        // be signalled twice. The pid_ check also keeps -1 away from kill(), where it would
        // address a whole set of processes.
        if (pid_ > 0 && !stopped_) Stop();
        if (output_ != nullptr) fclose(output_);
    }

    // The first line: "listening on 127.0.0.1:PORT".
    std::string FirstLine() {
        char line[128] = {};
        if (output_ == nullptr || std::fgets(line, sizeof line, output_) == nullptr) return {};
        return line;
    }
    // Blocks until the program has ended. A death by the signal itself gives -1, so the test's
    // expected 0 means that the program handled SIGTERM and exited normally.
    int Stop() {
        stopped_ = true;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    bool stopped_ = false;
};

TEST(RoomsProgram, ServesPlayersAndSaysGoodbyeOnSigterm) {
    RoomsProgram program;
    const std::string line = program.FirstLine();
    ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
    const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));

    TestPlayer anna(MakeEnetRoomClient());
    TestPlayer bo(MakeEnetRoomClient());
    anna->Connect("127.0.0.1", port, "Anna");
    bo->Connect("127.0.0.1", port, "Bo");
    ASSERT_TRUE(
        PollUntil({anna.client.get(), bo.client.get()}, [&] { return anna->InLobby() && bo->InLobby(); }));
    ASSERT_TRUE(anna->JoinRandomOrCreate(2));
    // Anna must be in her room before Bo asks; with both asking at once, each could end up
    // creating a room.
    ASSERT_TRUE(PollUntil({anna.client.get()}, [&] { return anna->InRoom(); }));
    ASSERT_TRUE(bo->JoinRandomOrCreate(2));
    ASSERT_TRUE(
        PollUntil({anna.client.get(), bo.client.get()}, [&] { return anna.heard.Saw("player joined Bo"); }));

    EXPECT_EQ(program.Stop(), 0);
    EXPECT_TRUE(PollUntil(
        {anna.client.get(), bo.client.get()},
        [&] { return anna.heard.disconnected && bo.heard.disconnected; }, 3s));
    // The reason tells an announced shutdown from a connection that merely went silent.
    EXPECT_EQ(anna.heard.disconnected, DisconnectReason::serviceShutdown);
}

}  // namespace
}  // namespace qr::rooms
