// The data folder as the real game treats it: one game per folder, an unusable folder plays without
// saving and writes nowhere else, and the autoplay bot never touches the player's save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/data_folder.h"
#include "tests/support/own_disk.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using namespace std::chrono_literals;
using testing::CommandOutcome;
using testing::TempDir;

// Runs the game in `cwd` with stderr kept.
CommandOutcome RunGameIn(const std::filesystem::path& cwd, const std::string& arguments) {
    return testing::RunCommand("cd '" + cwd.string() + "' && " + QUILLRUN_BINARY + " " + arguments + " 2>&1");
}

std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    return names;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct UnusableCase {
    const char* name;
    std::string (*make)(const TempDir& dir);  // returns the --data-dir to pass
};

// Each unusable --data-dir: the game says it plays without saving, runs, and writes nothing anywhere; before,
// it quietly wrote save.db into the working folder.
TEST(DataDir, AnUnusableFolderPlaysWithoutSavingAndWritesNothingElsewhere) {
    const UnusableCase cases[] = {
        {"a regular file",
         [](const TempDir& dir) {
             std::ofstream(dir / "file") << "mine";
             return (dir / "file").string();
         }},
        {"a path under a file",
         [](const TempDir& dir) {
             std::ofstream(dir / "file") << "mine";
             return (dir / "file" / "quillrun").string();
         }},
        {"a name too long", [](const TempDir& dir) { return (dir / std::string(300, 'n')).string(); }},
        {"a read-only folder",
         [](const TempDir& dir) {
             std::filesystem::create_directory(dir / "readonly");
             chmod((dir / "readonly").c_str(), 0555);  // root writes anyway: see the own-disk run below
             return (dir / "readonly").string();
         }},
    };
    for (const UnusableCase& c : cases) {
        TempDir dir, cwd;
        const std::string dataDir = c.make(dir);
        auto check = [&] {
            const CommandOutcome run =
                RunGameIn(cwd.Path(), "--headless --frames 120 --data-dir '" + dataDir + "'");
            EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.output;
            EXPECT_NE(run.output.find("this session plays without saving anything"), std::string::npos)
                << c.name << ": " << run.output;
            EXPECT_EQ(Entries(cwd.Path()), std::vector<std::string>{}) << c.name << ": the working folder";
        };
        if (std::string(c.name) == "a read-only folder" && geteuid() == 0) {
            // Permissions do not stop root, so the folder is a read-only disk of its own.
            const auto run = testing::RunOnOwnDisk(dataDir, {std::size_t{1} << 20, true}, check);
            if (run == testing::OwnDiskRun::unavailable) continue;  // cannot mount here: nothing to check
            EXPECT_EQ(run, testing::OwnDiskRun::passed) << c.name;
        } else {
            check();
        }
        if (std::filesystem::is_regular_file(dir / "file")) {
            EXPECT_EQ(ReadFile(dir / "file"), "mine") << c.name;
        }
        if (std::filesystem::is_directory(dir / "readonly")) {
            EXPECT_EQ(Entries(dir / "readonly").size(), 0u);
        }
        chmod((dir / "readonly").c_str(), 0755);
    }
}

// A game started in the background that stays in its menu until it is stopped.
class BackgroundGame {
  public:
    explicit BackgroundGame(const std::string& dataDir) {
        std::vector<std::string> args = {QUILLRUN_BINARY, "--headless", "--seconds",
                                         "1000000",       "--data-dir", dataDir};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, QUILLRUN_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~BackgroundGame() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

// True once `pid` holds the folder's lock: it writes its id into the lock file as soon as it has it. (Trying
// the lock from here would take it for a moment, and a game starting in that moment would stop.)
bool WaitUntilHeldBy(const std::filesystem::path& dir, pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        if (ReadFile(dir / DataFolder::kLockFileName) == std::to_string(pid) + "\n") return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(DataDir, ASecondGameOnTheSameFolderStopsAndSaysWhy) {
    TempDir dir, cwd;
    BackgroundGame first(dir.Path().string());
    ASSERT_GT(first.Pid(), 0);
    ASSERT_TRUE(WaitUntilHeldBy(dir.Path(), first.Pid()));

    const CommandOutcome second =
        RunGameIn(cwd.Path(), "--headless --frames 60 --data-dir " + dir.Path().string());
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("quillrun is already running with the data folder " + dir.Path().string() +
                                 " (process " + std::to_string(first.Pid()) + " holds it)"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("\"scene\""), std::string::npos) << "it did not play: " << second.output;
}

// The bot plays with a fixed device key; its saves once replaced the player's, whose values then read as
// missing. It keeps a file of its own now and the player's save is not even opened.
TEST(DataDir, AutoplayLeavesThePlayersSaveAlone) {
    TempDir dir, cwd;
    const std::string dataDir = " --data-dir " + dir.Path().string();
    const CommandOutcome player = RunGameIn(cwd.Path(), "--headless --frames 300" + dataDir);
    ASSERT_EQ(player.exitCode, 0) << player.output;
    ASSERT_TRUE(std::filesystem::exists(dir / "save.db"));
    const std::string before = ReadFile(dir / "save.db");

    const CommandOutcome bot = RunGameIn(cwd.Path(), "--headless --autoplay --seconds 20" + dataDir);
    ASSERT_EQ(bot.exitCode, 0) << bot.output;
    EXPECT_TRUE(ReadFile(dir / "save.db") == before) << "the player's save changed";
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db-wal"));
    EXPECT_TRUE(std::filesystem::exists(dir / "autoplay.db"));
}

}  // namespace
}  // namespace qr
