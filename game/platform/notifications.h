// Local notifications: a reminder scheduled to fire some seconds from now, once or repeating, and cancelled
// by its id. On the desktop a reminder is kept in the data folder (reminder.txt, shown by
// `quillrun --notifications`) and, in a window session where the desktop offers one, also handed to the
// user's service manager as a timer that shows a desktop notification. Scheduling an id again replaces it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qr {

struct Reminder {
    int id = 1;
    std::string title;
    std::string message;
    std::int64_t delaySeconds = 0;  // from the moment it is scheduled; always above 0
    bool repeating = false;         // repeats every delaySeconds
    std::int64_t scheduledAt = 0;   // seconds since 1970 (UTC) when it was scheduled
    std::string scheduledWith;      // "kept only" or the desktop scheduler that took it
};

class Notifications {
  public:
    virtual ~Notifications() = default;
    virtual void Cancel(int id) = 0;
    // Replaces any reminder of the same id. A delay of 0 or less schedules nothing.
    virtual void Schedule(const Reminder& reminder) = 0;

    // The notifications in use: the one installed with Use(), else the desktop's.
    static Notifications& Current();
    static void Use(Notifications* notifications);
    // What the desktop's notifications do, set by the application: keep the reminder in the data folder
    // (off until set, so tests and tools write nothing), and hand it to the desktop's own scheduler too (a
    // window session; headless runs and bots never do).
    static void Configure(bool keepInDataFolder, bool desktopScheduler);
};

// The kept reminder of the data folder, if any.
std::optional<Reminder> LoadKeptReminder(const std::filesystem::path& dataDir);
// What `quillrun --notifications` prints about the kept reminder; `nowUtc` in seconds since 1970.
std::string DescribeKeptReminder(const std::filesystem::path& dataDir, std::int64_t nowUtc);
// The user service manager's command that schedules `reminder` with a desktop notification.
std::vector<std::string> DesktopTimerCommand(const Reminder& reminder);

// Keeps what it is asked in memory (tests).
class RecordingNotifications : public Notifications {
  public:
    std::vector<int> cancelled;
    std::vector<Reminder> scheduled;
    void Cancel(int id) override { cancelled.push_back(id); }
    void Schedule(const Reminder& reminder) override {
        if (reminder.delaySeconds > 0) scheduled.push_back(reminder);
    }
};

}  // namespace qr
