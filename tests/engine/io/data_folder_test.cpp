// The data folder claim: created when missing, refused when it is no folder, and locked against a second
// claim for as long as the claim lives, in this process or another.
#include "engine/io/data_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using qr::testing::TempDir;

TEST(DataFolder, ClaimCreatesTheFolderAndLocksItUntilReleased) {
    TempDir dir;
    const auto path = dir / "nested" / "quillrun";
    {
        DataFolder first = DataFolder::Claim(path);
        ASSERT_TRUE(first.Ready()) << first.Problem();
        EXPECT_TRUE(std::filesystem::is_directory(path));

        DataFolder second = DataFolder::Claim(path);
        EXPECT_EQ(second.state(), DataFolder::State::inUse);
        EXPECT_EQ(second.Problem(), "process " + std::to_string(getpid()) + " holds it");

        DataFolder moved = std::move(first);  // the lock goes with the object
        EXPECT_EQ(DataFolder::Claim(path).state(), DataFolder::State::inUse);
    }
    EXPECT_TRUE(DataFolder::Claim(path).Ready()) << "released with the last claim";
}

TEST(DataFolder, APathThatCannotBeAFolderIsUnusable) {
    TempDir dir;
    std::ofstream(dir / "file") << "not a folder";
    const std::filesystem::path cases[] = {
        dir / "file", dir / "file" / "sub", dir / std::string(300, 'x'), {}};
    for (const auto& path : cases) {
        DataFolder folder = DataFolder::Claim(path);
        EXPECT_EQ(folder.state(), DataFolder::State::unusable) << path;
        EXPECT_FALSE(folder.Problem().empty()) << path;
    }
    std::ifstream in(dir / "file");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "not a folder");
}

// The system drops the lock of a process that dies, however it dies: a crash never locks the folder.
TEST(DataFolder, TheLockOfAKilledProcessIsGone) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DataFolder held = DataFolder::Claim(dir.Path());
        const char state = held.Ready() ? 'y' : 'n';
        if (write(ready[1], &state, 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    EXPECT_EQ(state, 'y');
    DataFolder whileHeld = DataFolder::Claim(dir.Path());
    EXPECT_EQ(whileHeld.state(), DataFolder::State::inUse);
    EXPECT_EQ(whileHeld.Problem(), "process " + std::to_string(pid) + " holds it");

    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(DataFolder::Claim(dir.Path()).Ready());
}

}  // namespace
}  // namespace qr
