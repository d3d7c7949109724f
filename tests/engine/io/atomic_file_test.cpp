// Files written whole or not at all: the old file survives a write that cannot finish, and creating never
// replaces.
#include "engine/io/atomic_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/own_disk.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using qr::testing::TempDir;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::size_t EntryCount(const std::filesystem::path& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++count;
    return count;
}

TEST(AtomicFile, ReplaceSwapsTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    const auto file = dir / "device-id";
    ASSERT_TRUE(ReplaceFileAtomically(file, "first\n").Ok());
    ASSERT_TRUE(ReplaceFileAtomically(file, "second\n").Ok());
    EXPECT_EQ(ReadFile(file), "second\n");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
    EXPECT_FALSE(ReplaceFileAtomically(dir / "no" / "such" / "folder", "x").Ok());
}

TEST(AtomicFile, CreateNeverReplaces) {
    TempDir dir;
    const auto file = dir / "device-id";
    Result<bool> first = CreateFileAtomically(file, "mine\n");
    ASSERT_TRUE(first.Ok()) << first.Error();
    EXPECT_TRUE(first.Value());
    Result<bool> second = CreateFileAtomically(file, "theirs\n");
    ASSERT_TRUE(second.Ok()) << second.Error();
    EXPECT_FALSE(second.Value());
    EXPECT_EQ(ReadFile(file), "mine\n");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

// A write that runs out of room fails and the old file is still whole: written in place it would be cut
// short.
TEST(AtomicFile, AWriteThatCannotFinishLeavesTheOldFile) {
    TempDir dir;
    const auto run = testing::RunOnOwnDisk(dir.Path(), {std::size_t{256} << 10}, [&] {
        const auto file = dir / "device-id";
        ASSERT_TRUE(ReplaceFileAtomically(file, "0123456789abcdef0123456789abcdef\n").Ok());
        // Fill the disk, then try to write more than is left.
        std::FILE* ballast = std::fopen((dir / "ballast").c_str(), "wb");
        ASSERT_NE(ballast, nullptr);
        const std::string block(4096, 'b');
        while (std::fwrite(block.data(), 1, block.size(), ballast) == block.size() &&
               std::fflush(ballast) == 0) {
        }
        std::fclose(ballast);
        EXPECT_FALSE(ReplaceFileAtomically(file, std::string(64 << 10, 'f')).Ok());
        EXPECT_TRUE(ReadFile(file) == "0123456789abcdef0123456789abcdef\n")
            << ReadFile(file).size() << " bytes";
        EXPECT_EQ(EntryCount(dir.Path()), 2u) << "no temporary file is left behind";
    });
    if (run == testing::OwnDiskRun::unavailable) GTEST_SKIP() << "mounting a small disk needs root";
    EXPECT_EQ(run, testing::OwnDiskRun::passed);
}

}  // namespace
}  // namespace qr
