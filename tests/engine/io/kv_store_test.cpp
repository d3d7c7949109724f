/*
 * Exercises KeyValueStore from the outside: typed reads and writes, persistence, crashes, bad
 * files, full disks and size limits. Most tests write through the store, then reopen the same
 * path, so that what they compare comes from the file and not from memory. The crash tests put the
 * store in a forked child, wait on a pipe until it reports progress, kill it and open what it left
 * behind. The damage tests change the database or its write-ahead log by hand between those two
 * steps. Log text is captured before the open that should produce it.
 */
#include "engine/io/kv_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/io/log.h"
#include "tests/support/own_disk.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using qr::testing::TempDir;

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// the same here. Binary mode keeps NUL bytes and line endings as they are on disk.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the bytes are there for the next open.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Member order matters: `path` is built from `dir`, and because members are destroyed in reverse,
// the store is gone before the temporary directory is.
class KeyValueStoreTest : public ::testing::Test {
  protected:
    // A failed assertion in SetUp makes googletest skip the test body, so no test runs on a store
    // that did not open.
    void SetUp() override { ASSERT_TRUE(store.Open(path).Ok()); }

    TempDir dir;
    std::filesystem::path path = dir / "save.db";
    KeyValueStore store;
};

TEST_F(KeyValueStoreTest, IntegersAndStringsAreSeparateKinds) {
    store.SetInt("SaveVersionCode", 2);
    store.SetString("SaveCoin", "120");

    EXPECT_EQ(store.GetInt("SaveVersionCode", -1), 2);
    EXPECT_EQ(store.GetString("SaveCoin", "x"), "120");
    // The other kind reads as missing, like a key that was never written.
    EXPECT_EQ(store.GetInt("SaveCoin", -1), -1);
    EXPECT_EQ(store.GetString("SaveVersionCode", "x"), "x");
    EXPECT_EQ(store.GetInt("Missing", 7), 7);
    EXPECT_EQ(store.GetString("Missing", "d"), "d");
    EXPECT_TRUE(store.HasKey("SaveCoin"));
    EXPECT_TRUE(store.HasKey("SaveVersionCode"));
    EXPECT_FALSE(store.HasKey("Missing"));

    // Writing the other kind replaces the entry.
    store.SetString("SaveVersionCode", "two");
    EXPECT_EQ(store.GetInt("SaveVersionCode", -1), -1);
    EXPECT_EQ(store.GetString("SaveVersionCode"), "two");
}

TEST_F(KeyValueStoreTest, KeepsValuesExactly) {
    // The values sit where a detour through another type would show. 16'777'217 is 2^24 + 1, which
    // a float rounds to 16'777'216, and 2^53 + 1 is the first whole number a double cannot hold.
    // The two limits catch any narrowing to 32 bits.
    const std::int64_t ints[] = {0,
                                 -1,
                                 16'777'217,
                                 std::int64_t{1} << 53 | 1,
                                 std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t value : ints) {
        // One key is reused, so each pass also checks that an integer replaces the previous one.
        store.SetInt("n", value);
        EXPECT_EQ(store.GetInt("n"), value);
    }
    // Keys and values go to SQLite as bound parameters, so quotes, SQL and odd bytes are plain data.
    const std::string texts[] = {"",
                                 "001;003",
                                 "it's \"quoted\"",
                                 "x'); DROP TABLE entries; --",
                                 std::string("nul\0inside", 10),
                                 "Tiếng Việt 中文 العربية"};
    for (const std::string& text : texts) {
        // Each text serves as both key and value, so both bindings meet the same awkward bytes.
        // The default "missing" differs from every text, which matters for the empty one: a stored
        // "" must not be confused with no entry.
        store.SetString(text, text);
        EXPECT_EQ(store.GetString(text, "missing"), text);
    }
    EXPECT_TRUE(store.HasKey(""));
    // "n" still holds the last integer from the first loop, so reading it as a string gives the
    // default.
    EXPECT_EQ(store.GetString("n", "still a table"), "still a table");
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    store.SetString("SaveCoin", "5");
    // This key begins with "SaveCoin", so a delete that matched by prefix would take it too and
    // fail the check below.
    store.SetString("SaveCoinmh", "q");
    store.SetInt("SaveTotalUseGame", 3);

    store.DeleteKey("SaveCoin");
    // Deleting a key that does not exist must be harmless.
    store.DeleteKey("NeverThere");
    EXPECT_FALSE(store.HasKey("SaveCoin"));
    EXPECT_TRUE(store.HasKey("SaveCoinmh"));

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("SaveCoinmh"));
    EXPECT_FALSE(store.HasKey("SaveTotalUseGame"));
    // The store has to remain usable after it is emptied, without being opened again.
    store.SetInt("after", 1);
    EXPECT_EQ(store.GetInt("after"), 1);
}

TEST_F(KeyValueStoreTest, ValuesPersistAcrossReopen) {
    store.SetString("SaveBodyHero", "003");
    store.SetInt("SaveTotalUseGame", 41);
    // Splits the test in two: what comes before is committed here, and the changes after it are
    // still pending when Close runs.
    ASSERT_TRUE(store.Flush());
    store.SetInt("SaveTotalUseGame", 42);  // not flushed, but a clean close keeps it
    store.DeleteKey("SaveBodyHero");
    store.Close();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetInt("SaveTotalUseGame", -1), -1);  // closed: defaults, no crash
    // A write to a closed store is ignored, and must not turn up in the file later either, which
    // the reopened store checks.
    store.SetInt("dropped", 1);

    // A second object has no memory of the first, so its answers can only come from the file.
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(path).Ok());
    EXPECT_EQ(reopened.GetInt("SaveTotalUseGame"), 42);
    EXPECT_FALSE(reopened.HasKey("SaveBodyHero"));
    EXPECT_FALSE(reopened.HasKey("dropped"));
}

// Runs `body` in a child process that reports progress through a pipe; the test reads the pipe and then
// kills the child with SIGKILL, so nothing in it gets a chance to clean up.
pid_t StartChild(int& readEnd, void (*body)(int writeEnd, const std::filesystem::path&),
                 const std::filesystem::path& path) {
    int fds[2];
    // A failed pipe and a failed fork both come back as -1, which callers catch by asserting that
    // the pid is above 0.
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1], path);
        // Unlike exit, _exit runs no atexit handlers or static destructors and does not flush
        // stdio buffers copied from the parent, so the child cannot repeat the parent's test
        // output.
        _exit(0);  // not reached: the parent kills us first
    }
    // The parent must drop its copy of the write end. Once the child dies, no writer is left and
    // read returns 0, so a child that fails early makes the caller's assertion fail instead of
    // blocking forever.
    close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// Waiting matters as much as killing: after waitpid returns, the child's file descriptors and
// locks are gone, so the test can open the files without competing with it. The check on the
// signal catches a child that left through one of its own _exit codes; on Linux _exit(3) shows up
// as status 768, which is 3 << 8.
void KillAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself: " << status;
}

void WriteThenHang(int writeEnd, const std::filesystem::path& path) {
    KeyValueStore child;
    // Each step has its own exit code, so the status printed by KillAndReap tells which one
    // failed.
    if (!child.Open(path).Ok()) _exit(2);
    child.SetInt("SaveVersionCode", 2);
    child.SetString("SaveCoin", "250");
    if (!child.Flush()) _exit(3);
    child.SetString("SaveCoin", "999");  // overwrites the flushed value, never flushed
    child.SetString("SaveKey", "7");
    char ready = 'r';
    // The byte is sent after the unflushed writes, so the parent cannot kill the child before they
    // have been made.
    if (write(writeEnd, &ready, 1) != 1) _exit(4);
    // Returning would run the store's destructor, and a clean close keeps pending writes. pause
    // can return after a handled signal, hence the loop.
    for (;;)
        pause();
}

TEST(KeyValueStoreCrash, FlushedValuesSurviveKillUnflushedDoNot) {
    TempDir dir;
    int readEnd = -1;
    pid_t pid = StartChild(readEnd, WriteThenHang, dir / "save.db");
    ASSERT_GT(pid, 0);
    char ready = 0;
    // Blocks until the child is ready. A result of 0 means the pipe closed because the child ended
    // early.
    ASSERT_EQ(read(readEnd, &ready, 1), 1) << "child failed before writing";
    KillAndReap(pid);
    close(readEnd);

    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir / "save.db").Ok());
    EXPECT_EQ(store.GetInt("SaveVersionCode"), 2);
    // "250" is the flushed value. "999" was set later in the same child but never flushed, so it
    // must be gone along with "SaveKey".
    EXPECT_EQ(store.GetString("SaveCoin"), "250");
    EXPECT_FALSE(store.HasKey("SaveKey"));
    // A log left behind by a killed process is normal, and must not be taken for damage.
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db.corrupt-1"));
}

// Writes a pair of entries per flush and reports each flushed number; killed at an arbitrary moment,
// possibly in the middle of a write or a commit.
void CountForever(int writeEnd, const std::filesystem::path& path) {
    KeyValueStore child;
    if (!child.Open(path).Ok()) _exit(2);
    for (std::int64_t i = 1;; ++i) {
        // Both entries carry the same number and share one flush, so finding them unequal later
        // would mean that a commit was split.
        child.SetInt("counter", i);
        child.SetString("copy", std::to_string(i) + std::string(500, '.'));  // a few pages per commit
        if (!child.Flush()) _exit(3);
        // The number is reported only after its flush succeeded, so the file can be ahead of the
        // reports but not behind them. POSIX makes pipe writes this small atomic, so the parent
        // does not receive half a number.
        if (write(writeEnd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

TEST(KeyValueStoreCrash, KillDuringWritesKeepsLastFlushAndPairsConsistent) {
    TempDir dir;
    int readEnd = -1;
    pid_t pid = StartChild(readEnd, CountForever, dir / "save.db");
    ASSERT_GT(pid, 0);
    std::int64_t lastReported = 0;
    // Lets the child get well into its loop before the kill. The numbers count up from 1, so after
    // 300 reads `lastReported` is 300.
    for (int reports = 0; reports < 300; ++reports)
        ASSERT_EQ(read(readEnd, &lastReported, sizeof lastReported),
                  static_cast<ssize_t>(sizeof lastReported));
    KillAndReap(pid);
    close(readEnd);

    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir / "save.db").Ok());
    std::int64_t counter = store.GetInt("counter", -1);
    // At least, not equal: the child keeps running while the parent reads, so the file may hold
    // 312, say, when the last number read was 300.
    EXPECT_GE(counter, lastReported);
    // The text is rebuilt from the stored counter and not from the last report, so this holds for
    // whichever commit survived.
    EXPECT_EQ(store.GetString("copy"), std::to_string(counter) + std::string(500, '.'));
}

// One kind of unusable file at the save path, together with what should become of a log lying
// beside it.
struct BadFileCase {
    const char* name;
    std::string contents;
    bool walKept;  // SQLite itself discards an unusable WAL beside a file with a valid header
    // googletest finds this by argument-dependent lookup and prints the short name instead of a
    // dump of the struct.
    friend void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }
};

class KeyValueStoreBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(KeyValueStoreBadFile, IsKeptAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    const auto path = dir / "save.db";
    WriteFile(path, GetParam().contents);
    // The first free-looking name is already taken, so the store has to move on to "corrupt-2" and
    // leave this file untouched.
    WriteFile(dir / "save.db.corrupt-1", "an earlier casualty");
    // Planted beside the bad file to see whether it travels with it. If it stayed, it would lie
    // next to the fresh database under the name SQLite looks for.
    WriteFile(dir / "save.db-wal", "stale journal of the bad file");

    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path).Ok());
    EXPECT_TRUE(log.Contains("not a usable save file")) << log.Text();
    EXPECT_TRUE(log.Contains("save.db.corrupt-2")) << log.Text();
    EXPECT_EQ(ReadFile(dir / "save.db.corrupt-2"), GetParam().contents);
    EXPECT_EQ(ReadFile(dir / "save.db.corrupt-1"), "an earlier casualty");
    if (GetParam().walKept) {
        EXPECT_EQ(ReadFile(dir / "save.db.corrupt-2-wal"), "stale journal of the bad file");
    }
    EXPECT_FALSE(store.HasKey("anything"));

    store.SetString("SaveCoin", "10");
    ASSERT_TRUE(store.Flush());
    // Closing and opening again shows that the replacement is itself a usable file and that the
    // new value reached it.
    store.Close();
    ASSERT_TRUE(store.Open(path).Ok());
    EXPECT_EQ(store.GetString("SaveCoin"), "10");
}

// The header string is 15 characters plus its NUL, so the length 16 must be given or the NUL would
// be lost. What follows is not a valid database header, so the file passes a look at its first
// bytes and fails only when SQLite reads further.
std::string SqliteHeaderThenJunk() {
    std::string bytes("SQLite format 3\0", 16);
    bytes += std::string(4096, '\x5a');
    return bytes;
}

// "ShortText" is two bytes, less than the 100-byte header of a SQLite database, while "Text" is
// long enough to hold one but starts wrongly. The last argument turns each case name into the
// test's suffix, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, KeyValueStoreBadFile,
    ::testing::Values(BadFileCase{"Text", std::string(3000, 'x') + "not a database", true},
                      BadFileCase{"ShortText", "{}", true},
                      BadFileCase{"SqliteHeaderThenJunk", SqliteHeaderThenJunk(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueStoreOpen, InMemoryStoreWorksWithoutAFile) {
    KeyValueStore store;
    ASSERT_TRUE(store.OpenInMemory().Ok());
    store.SetInt("SaveTotalUseGame", 1);
    // With no file behind it, Flush must still report success, so callers need no special case.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("SaveTotalUseGame"), 1);
    EXPECT_TRUE(store.Path().empty());
}

TEST(KeyValueStoreOpen, EmptyFileIsAFreshStore) {
    TempDir dir;
    // SQLite treats a file of zero bytes as a new, empty database, so nothing should be set aside.
    WriteFile(dir / "save.db", "");
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir / "save.db").Ok());
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db.corrupt-1"));
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());
}

TEST(KeyValueStoreOpen, UnopenablePathIsAnErrorAndNothingIsMoved) {
    TempDir dir;
    std::filesystem::create_directory(dir / "save.db");  // a folder where the file should be
    LogCapture log;
    KeyValueStore store;
    // A path that cannot be opened differs from a file with bad contents: the store reports an
    // error and leaves what it found in place, where a bad file would be renamed and replaced.
    Status opened = store.Open(dir / "save.db");
    EXPECT_FALSE(opened.Ok());
    EXPECT_NE(opened.Error().find("cannot open"), std::string::npos) << opened.Error();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "save.db"));
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db.corrupt-1"));
    // After a failed open the store acts like a closed one: the write is ignored, reads give their
    // default and Flush returns false.
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a", 5), 5);
    EXPECT_FALSE(store.Flush());
}

// A disk with about a megabyte free: the log must not eat it. Before the store checkpointed, every flush
// after the first couple of hundred failed until the game restarted.
TEST(KeyValueStoreFullDisk, SavesKeepSucceedingOnASmallDisk) {
    TempDir dir;
    const auto run = testing::RunOnOwnDisk(dir.Path(), {std::size_t{1} << 20}, [&] {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(dir / "save.db").Ok());
        int failed = 0;
        // Both keys are overwritten on every pass, so the live data stays near 1 KB while about 2
        // MB pass through the log, twice what the disk holds. Only a log whose space is reused can
        // get through all 2000 flushes.
        for (int i = 0; i < 2000; ++i) {
            store.SetString("SaveCodeRunTerrain", std::to_string(i) + std::string(1000, ';'));
            store.SetInt("SaveIndexRunTerrain", i);
            failed += store.Flush() ? 0 : 1;
        }
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(store.GetInt("SaveIndexRunTerrain"), 1999);
    });
    // Being unable to mount the disk says nothing about the store, so the test is skipped and not
    // failed.
    if (run == testing::OwnDiskRun::unavailable) GTEST_SKIP() << "mounting a small disk needs root";
    EXPECT_EQ(run, testing::OwnDiskRun::passed);
}

// Fills whatever room is left on the disk at `dir` with one file.
void FillDisk(const std::filesystem::path& file) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    // Inside a helper this assertion returns from the helper alone; the calling test carries on.
    ASSERT_NE(out, nullptr);
    const std::string block(4096, 'x');
    // Flushing after every block makes a full disk show up at that block, where stdio could
    // otherwise hold it in its buffer. The loop ends at the first short write or failed flush.
    while (std::fwrite(block.data(), 1, block.size(), out) == block.size() && std::fflush(out) == 0) {
    }
    std::fclose(out);
}

// A save made while the disk is full fails, but it is not lost: it reads back, and it is written with the
// first flush after a little room comes back.
TEST(KeyValueStoreFullDisk, WritesMadeWhileTheDiskIsFullAreSavedOnceThereIsRoom) {
    TempDir dir;
    const auto run = testing::RunOnOwnDisk(dir.Path(), {std::size_t{1} << 20}, [&] {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(dir / "save.db").Ok());
        store.SetString("SaveCoin", "100");
        // Commits one value while there is still room, so the test can also show that later
        // failures do not harm it.
        ASSERT_TRUE(store.Flush());

        FillDisk(dir / "ballast");
        LogCapture log;
        bool anyFailed = false;
        // Every pass uses a new key, so the data really grows: 50 values of 3000 bytes come to
        // 150,000. The first few flushes may still fit in space the store already has, so the test
        // asks for at least one failure and not for fifty.
        for (int i = 0; i < 50; ++i) {
            store.SetString("SaveCoin" + std::to_string(i), std::string(3000, 'c'));
            // Flush stands on the left so that it runs on every pass. With `anyFailed` first, the
            // || would skip every flush after the first failure.
            anyFailed = !store.Flush() || anyFailed;
        }
        // Without a failed flush the rest of the test would prove nothing, so it stops here.
        ASSERT_TRUE(anyFailed) << "the disk never filled up";
        EXPECT_TRUE(log.Contains("flush failed")) << log.Text();
        // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 3000 characters.
        EXPECT_TRUE(store.GetString("SaveCoin49") == std::string(3000, 'c'))
            << "a failed write still reads back";

        std::filesystem::remove(dir / "ballast");
        store.SetString("SaveKey", "7");
        // This single flush has to carry the earlier failed writes as well as "SaveKey"; none of
        // them is set again.
        EXPECT_TRUE(store.Flush());
        store.Close();

        // The reads above could be served from pending data. After a reopen they have to come from
        // the file.
        ASSERT_TRUE(store.Open(dir / "save.db").Ok());
        EXPECT_EQ(store.GetString("SaveCoin"), "100");
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(store.GetString("SaveCoin" + std::to_string(i)).size(), 3000u) << i;
        EXPECT_EQ(store.GetString("SaveKey"), "7");
    });
    if (run == testing::OwnDiskRun::unavailable) GTEST_SKIP() << "mounting a small disk needs root";
    EXPECT_EQ(run, testing::OwnDiskRun::passed);
}

// Three flushes, then killed: the write-ahead log is left holding one commit per flush.
void ThreeFlushesThenHang(int writeEnd, const std::filesystem::path& path) {
    KeyValueStore child;
    if (!child.Open(path).Ok()) _exit(2);
    // A flush inside the loop makes each key its own commit, so damage at a known place in the log
    // costs a known set of keys.
    for (const char* key : {"SaveCoin", "SaveKey", "SaveSkis"}) {
        child.SetString(key, std::string(key) + "-value");
        if (!child.Flush()) _exit(3);
    }
    char ready = 'r';
    if (write(writeEnd, &ready, 1) != 1) _exit(4);
    for (;;)
        pause();
}

// `damage` edits the log's bytes in memory; `frameBytes` lets it find a frame without knowing the
// page size. `kept` must be in the order the child wrote the keys, because the test compares whole
// vectors.
struct WalDamageCase {
    const char* name;
    void (*damage)(std::string& wal, std::size_t frameBytes);
    bool damaged;                   // reported and kept aside
    std::vector<std::string> kept;  // keys that read back afterwards
    friend void PrintTo(const WalDamageCase& c, std::ostream* out) { *out << c.name; }
};

class KeyValueStoreWalDamage : public ::testing::TestWithParam<WalDamageCase> {};

TEST_P(KeyValueStoreWalDamage, IsReportedAndKeptAside) {
    TempDir dir;
    const auto path = dir / "save.db";
    int readEnd = -1;
    pid_t pid = StartChild(readEnd, ThreeFlushesThenHang, path);
    ASSERT_GT(pid, 0);
    char ready = 0;
    ASSERT_EQ(read(readEnd, &ready, 1), 1) << "child failed before writing";
    KillAndReap(pid);
    close(readEnd);

    // The log has to be read and changed before any store opens the path, since opening lets
    // SQLite recover from it and rewrite it.
    std::string wal = ReadFile(dir / "save.db-wal");
    // A WAL file starts with a 32-byte header, so this also makes the two indexed reads below
    // valid.
    ASSERT_GT(wal.size(), 32u);
    // The header stores the page size as a big-endian 32-bit number at offset 8, and its low two
    // bytes are enough for pages below 64 KiB: 0x10 0x00 gives 4096. The casts stop a byte above
    // 0x7f from being sign-extended where char is signed.
    const std::size_t pageSize =
        (static_cast<unsigned char>(wal[10]) << 8) | static_cast<unsigned char>(wal[11]);
    const std::size_t frameBytes = 24 + pageSize;
    // Each frame is a 24-byte header and one page. With 4096-byte pages a frame takes 4120 bytes
    // and the log 32 + 3 * 4120 = 12392. The damage offsets below rely on there being one frame
    // per commit.
    ASSERT_EQ(wal.size(), 32 + 3 * frameBytes) << "one page per flush";
    GetParam().damage(wal, frameBytes);
    WriteFile(dir / "save.db-wal", wal);

    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path).Ok());
    // Compares two booleans, so the undamaged cases also check that no warning is logged.
    EXPECT_EQ(log.Contains("write-ahead log of " + path.string() + " is damaged"), GetParam().damaged)
        << log.Text();
    EXPECT_EQ(std::filesystem::exists(dir / "save.db.corrupt-1"), GetParam().damaged);
    if (GetParam().damaged) {
        // `wal` is the changed copy, so this compares against the bytes the store actually found.
        EXPECT_TRUE(ReadFile(dir / "save.db.corrupt-1-wal") == wal) << "the damaged log is kept as it was";
        EXPECT_TRUE(log.Contains("save.db.corrupt-1")) << log.Text();
    }
    std::vector<std::string> kept;
    // Walks the keys in the order they were written, which gives `kept` the same order as the list
    // in the case.
    for (const char* key : {"SaveCoin", "SaveKey", "SaveSkis"})
        if (store.GetString(key) == std::string(key) + "-value") kept.push_back(key);
    EXPECT_EQ(kept, GetParam().kept);
    store.SetString("SaveScore", "1");
    EXPECT_TRUE(store.Flush()) << "the store works on";
}

// WAL checksums run on from frame to frame, so replay stops at the first bad frame and later
// intact ones are lost too. With 4096-byte pages the second case flips a byte at 32 + 4120 + 24 +
// 100 = 4276, inside the second page, and only "SaveCoin" remains. Byte 17 lies in the header,
// which has its own checksum, so no frame can be used. The last case cuts the file to 8372 bytes,
// 100 into the third frame.
INSTANTIATE_TEST_SUITE_P(
    Logs, KeyValueStoreWalDamage,
    ::testing::Values(
        WalDamageCase{"Intact", [](std::string&, std::size_t) {}, false, {"SaveCoin", "SaveKey", "SaveSkis"}},
        WalDamageCase{"SecondFrameDamaged",
                      [](std::string& wal, std::size_t frame) { wal[32 + frame + 24 + 100] ^= 0x5a; },
                      true,
                      {"SaveCoin"}},
        WalDamageCase{"HeaderDamaged", [](std::string& wal, std::size_t) { wal[17] ^= 0x01; }, true, {}},
        // A write killed half way was never flushed: nothing to report.
        WalDamageCase{"LastFrameCutShort",
                      [](std::string& wal, std::size_t frame) { wal.resize(32 + 2 * frame + 100); },
                      false,
                      {"SaveCoin", "SaveKey"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes `bytes` of text under `key` straight into the file, as another program (or a bug) might.
void PlantValue(const std::filesystem::path& path, const char* key, std::size_t bytes) {
    // Goes around the store and its limits. The file must already contain the `entries` table, and
    // no store should have it open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)", -1, &insert,
                                 nullptr),
              SQLITE_OK);
    const std::string value(bytes, 'v');
    // SQLITE_STATIC tells SQLite not to copy the text, so `key` and `value` must stay alive until
    // the statement has run. The length of -1 means up to the terminating NUL.
    sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
    // The statement must be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// A huge value in the file (200 MB took 50 s and 1.4 GB to load through the game) reads as missing, and so
// does anything past the limit; values up to it read back whole.
TEST(KeyValueStoreLimits, ValuesLongerThanTheLimitReadAsMissing) {
    TempDir dir;
    const auto path = dir / "save.db";
    {
        // Opening a store creates the table that PlantValue inserts into. The inner block ends
        // this store's life before the file is opened directly.
        KeyValueStore create;
        ASSERT_TRUE(create.Open(path).Ok());
    }
    constexpr std::size_t kLimit = KeyValueStore::kMaxValueBytes;
    // The first two lengths sit on either side of the limit, so an off-by-one fails one of them.
    // The third is 16 MiB, far beyond it.
    PlantValue(path, "AtTheLimit", kLimit);
    PlantValue(path, "PastTheLimit", kLimit + 1);
    PlantValue(path, "SaveCodeRunTerrain", std::size_t{16} << 20);

    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path).Ok());
    EXPECT_EQ(store.GetString("AtTheLimit").size(), kLimit);
    EXPECT_TRUE(store.HasKey("AtTheLimit"));
    // All three ways of asking must agree that an oversized value is missing, or callers could see
    // a key whose value they cannot read.
    for (const char* key : {"PastTheLimit", "SaveCodeRunTerrain"}) {
        EXPECT_TRUE(store.GetString(key, "default") == "default") << key;
        EXPECT_EQ(store.GetInt(key, -1), -1) << key;
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
    EXPECT_TRUE(log.Contains("\"SaveCodeRunTerrain\" is longer than 64 KiB and reads as missing"))
        << log.Text();

    // Writes past the limit are refused, so the store never writes what it would not read back.
    store.SetString("AtTheLimit", std::string(kLimit + 1, 'w'));
    EXPECT_TRUE(log.Contains("write dropped")) << log.Text();
    // The refused write must leave the old value whole, neither cutting the new one to size nor
    // deleting the entry.
    EXPECT_TRUE(store.GetString("AtTheLimit") == std::string(kLimit, 'v'));
    // Keys have a limit of their own, tested here with one byte too many.
    store.SetString(std::string(KeyValueStore::kMaxKeyBytes + 1, 'k'), "x");
    EXPECT_FALSE(store.HasKey(std::string(KeyValueStore::kMaxKeyBytes + 1, 'k')));
    // A planted value can be replaced by a good one.
    store.SetString("SaveCodeRunTerrain", "A00;A01");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.GetString("SaveCodeRunTerrain"), "A00;A01");
}

}  // namespace
}  // namespace qr
