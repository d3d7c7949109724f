// The desktop device id kept in the data folder: a good file is read and never rewritten, a damaged one
// is replaced whole, an unreadable one is left alone, and two games starting at once agree on one id.
#include "game/platform/device_info_desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/log.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using qr::testing::TempDir;

constexpr const char* kGoodId = "00112233445566778899aabbccddeeff";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool IsHexId(const std::string& id) {
    return id.size() >= 16 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

struct IdFileCase {
    const char* name;
    const char* contents;  // nullptr: no file
    std::size_t size;      // bytes of `contents` (they may hold NULs)
    const char* id;        // the id read back; nullptr: a new one
    bool warns;
};

TEST(DeviceIdFile, EachStateOfTheFile) {
    const IdFileCase cases[] = {
        {"missing", nullptr, 0, nullptr, false},
        {"good", "00112233445566778899aabbccddeeff\n", 33, kGoodId, false},
        {"good with CRLF and spaces", "00112233445566778899aabbccddeeff  \r\nmore\n", 40, kGoodId, false},
        {"empty", "", 0, nullptr, true},
        {"too short", "abc123\n", 7, nullptr, true},
        {"not hex", "0011223344556677889XAABBCCDDEEFF\n", 33, nullptr, true},
        {"zeroed by a crash", "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 33,
         nullptr, true},
    };
    for (const IdFileCase& c : cases) {
        TempDir dir;
        const auto file = dir / "device-id";
        if (c.contents)
            std::ofstream(file, std::ios::binary).write(c.contents, static_cast<std::streamsize>(c.size));
        struct stat before {};
        stat(file.c_str(), &before);

        LogCapture log;
        const std::string id = LoadOrCreateDeviceIdFile(file);
        EXPECT_TRUE(IsHexId(id)) << c.name << ": " << id;
        if (c.id) {
            EXPECT_EQ(id, c.id) << c.name;
            struct stat after {};
            stat(file.c_str(), &after);
            EXPECT_EQ(after.st_ino, before.st_ino) << c.name << ": a good file is never rewritten";
            EXPECT_EQ(ReadFile(file).size(), c.size) << c.name;
        } else {
            EXPECT_EQ(ReadFile(file), id + "\n") << c.name;
            EXPECT_EQ(LoadOrCreateDeviceIdFile(file), id) << c.name << ": the new id is kept";
        }
        EXPECT_EQ(!log.Text().empty(), c.warns) << c.name << ": " << log.Text();
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            ++entries;
        EXPECT_EQ(entries, 1u) << c.name << ": no temporary file is left";
    }
}

TEST(DeviceIdFile, AFileThatCannotBeReadIsLeftAlone) {
    TempDir dir;
    std::filesystem::create_directory(dir / "device-id");  // exists, but reads fail
    LogCapture log;
    const std::string id = LoadOrCreateDeviceIdFile(dir / "device-id");
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "device-id"));
    EXPECT_TRUE(log.Contains("cannot read the device id")) << log.Text();
}

// Games started together on a fresh folder: whoever writes first wins and everyone reads that id. Written
// in place, each kept its own, and all but one of them saved under an id that was gone at the next start.
TEST(DeviceIdFile, GamesStartingTogetherAgreeOnOneId) {
    TempDir dir;
    constexpr int kGames = 8;
    int start[2], ids[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(ids), 0);
    std::vector<pid_t> games;
    for (int i = 0; i < kGames; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(start[1]);
            char go = 0;
            if (read(start[0], &go, 1) < 0) _exit(1);  // all of them wait here, then run at once
            const std::string id = LoadOrCreateDeviceIdFile(dir / "device-id") + "\n";
            if (write(ids[1], id.data(), id.size()) != static_cast<ssize_t>(id.size())) _exit(1);
            _exit(0);
        }
        games.push_back(pid);
    }
    close(start[0]);
    close(start[1]);  // releases every game
    close(ids[1]);
    for (pid_t pid : games)
        waitpid(pid, nullptr, 0);
    std::string all;
    char buffer[512];
    for (ssize_t n; (n = read(ids[0], buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<std::size_t>(n));
    close(ids[0]);
    std::set<std::string> distinct;
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);)
        distinct.insert(line);
    ASSERT_EQ(distinct.size(), 1u) << all;
    EXPECT_EQ(ReadFile(dir / "device-id"), *distinct.begin() + "\n");
}

}  // namespace
}  // namespace qr
