// The desktop's services as the game uses them: which addresses go to the browser, the user timer that
// shows the reminder, and the reminder kept in the data folder as `quillrun --notifications` shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/paths.h"
#include "game/platform/browser.h"
#include "game/platform/notifications.h"
#include "game/platform/process_launch.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

// The scheme must be in lower case and followed by a host that is not empty and does not begin
// with a dash, which a program could take for an option. Spaces, quotes and line breaks are
// refused anywhere in the address.
TEST(Browser, OnlyWebAddressesAreOpened) {
    const struct {
        const char* address;
        bool web;
    } cases[] = {{"https://example.org/privacy", true},
                 {"http://example.org", true},
                 {"HTTPS://example.org", false},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"https://", false},
                 {"https:///path", false},
                 {"https://-rf", false},
                 {"https://example.org/a b", false},
                 {"https://example.org/\"x", false},
                 {"https://example.org/\n", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << "\"" << c.address << "\"";
    // The recorder shows that a refused address never counts as opened.
    RecordingBrowser browser;
    EXPECT_FALSE(browser.OpenAddress("ftp://example.org"));
    EXPECT_EQ(browser.opened, 0);
}

TEST(Browser, TheDesktopBrowserStartsTheOpenerWithTheAddressAsOneArgument) {
    testing::TempDir dir;
    const std::string out = (dir / "opened.txt").string();
    // A stand-in opener that writes its arguments, one a line.
    const std::string opener = (dir / "opener.sh").string();
    {
        std::FILE* f = std::fopen(opener.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The doubled percent sign leaves a single one for the script's own printf. Each argument
        // gets a line of its own, so an address split in two would show up as a shorter first
        // line.
        std::fprintf(f, "#!/bin/sh\nfor a in \"$@\"; do printf '%%s\\n' \"$a\" >> '%s'; done\n", out.c_str());
        std::fclose(f);
    }
    ASSERT_EQ(RunAndWait({"chmod", "+x", opener}), 0);
    setenv("QUILLRUN_BROWSER", opener.c_str(), 1);
    EXPECT_TRUE(Browser::Current().OpenAddress("https://example.org/a?b=1&c=$(id)"));
    EXPECT_FALSE(Browser::Current().OpenAddress("file:///etc/passwd"));
    unsetenv("QUILLRUN_BROWSER");
    std::string got;
    // The opener runs on its own, so its file may not exist yet when OpenAddress returns. Up to
    // 200 tries with a pause of 10 ms between them wait about two seconds before the comparison
    // fails.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        if (std::FILE* f = std::fopen(out.c_str(), "r")) {
            char line[256] = {};
            if (std::fgets(line, sizeof line, f)) got = line;
            std::fclose(f);
        }
        if (got.empty()) RunAndWait({"sleep", "0.01"});
    }
    // A shell would have run $(id) and cut the address at the '&'. The line break at the end comes
    // from the script, and fgets keeps it.
    EXPECT_EQ(got, "https://example.org/a?b=1&c=$(id)\n") << "passed as it is, never to a shell";
}

TEST(Notifications, TheDesktopTimerRunsTheNotificationWithItsTextsAsArguments) {
    Reminder r;
    r.title = "Quillrun";
    r.message = "Come back; it's \"fun\"";
    r.delaySeconds = 345600;
    r.repeating = true;
    // The delay of 345600 seconds is 4 days. The "--" ends systemd-run's own options, and the
    // message stays one element, with its semicolon and quotes untouched.
    const std::vector<std::string> argv = DesktopTimerCommand(r);
    const std::vector<std::string> expected = {"systemd-run",
                                               "--user",
                                               "--unit=quillrun-reminder-1",
                                               "--on-active=345600s",
                                               "--on-unit-active=345600s",
                                               "--description=Quillrun reminder",
                                               "--",
                                               "notify-send",
                                               "--app-name=Quillrun",
                                               "--urgency=normal",
                                               "Quillrun",
                                               "Come back; it's \"fun\""};
    EXPECT_EQ(argv, expected);
    // Just --on-unit-active goes, so 12 elements become 11.
    r.repeating = false;
    EXPECT_EQ(DesktopTimerCommand(r).size(), expected.size() - 1) << "a one-off has no repeat";
}

TEST(Notifications, TheReminderIsKeptInTheDataFolderAndDescribed) {
    testing::TempDir dir;
    // Has to come before Schedule, which keeps the reminder in this folder; the last lines of the
    // test undo both settings for the tests that follow.
    Paths::SetDataDir(dir.Path());
    EXPECT_EQ(DescribeKeptReminder(dir.Path(), 0), "No reminder is scheduled.\n");
    Notifications::Configure(true, false);
    Reminder r;
    r.title = "Quillrun";
    r.message = "Line one\nline two";
    // 349200 seconds, which is 4 days and 1 hour.
    r.delaySeconds = 4 * 86400 + 3600;
    r.repeating = true;
    Notifications::Current().Schedule(r);
    const auto kept = LoadKeptReminder(dir.Path());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->message, "Line one\nline two");
    EXPECT_EQ(kept->delaySeconds, r.delaySeconds);
    EXPECT_EQ(kept->scheduledWith, "kept only") << "no desktop scheduler outside a window session";
    // The second argument is the current time. Passing the moment of scheduling leaves the whole
    // delay to run.
    const std::string text = DescribeKeptReminder(dir.Path(), kept->scheduledAt);
    EXPECT_NE(text.find("Reminder 1: \"Quillrun\""), std::string::npos) << text;
    EXPECT_NE(text.find("(in 4 days 1 h 0 min)"), std::string::npos) << text;
    EXPECT_NE(text.find("repeats every 4 days 1 h 0 min"), std::string::npos) << text;
    // A repeating reminder whose time has passed shows its next time.
    const std::string later = DescribeKeptReminder(dir.Path(), kept->scheduledAt + r.delaySeconds + 60);
    EXPECT_NE(later.find("(in 4 days 0 h 59 min)"), std::string::npos) << later;

    // The kept reminder must survive this call: a delay of 0 neither replaces nor removes it.
    r.delaySeconds = 0;
    Notifications::Current().Schedule(r);
    EXPECT_EQ(LoadKeptReminder(dir.Path())->delaySeconds, 4 * 86400 + 3600)
        << "a delay of 0 schedules nothing";
    // The reminder was given no number of its own and is kept as number 1, the same one the
    // description shows.
    Notifications::Current().Cancel(1);
    EXPECT_FALSE(LoadKeptReminder(dir.Path()).has_value());
    Notifications::Configure(false, false);
    Paths::SetDataDir({});
}

}  // namespace
}  // namespace qr
