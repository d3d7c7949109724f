/*
 * Keeps one reminder as key=value lines in the data folder and, where allowed, also gives it to
 * systemd as a user timer. Schedule stops the old timer, starts the new one and only then writes
 * the file, so the file records which way it went. LoadKeptReminder reads the same lines back and
 * DescribeKeptReminder turns them into text for a person. Configure has to run first, since both
 * switches start off and Cancel and Schedule do nothing until the file is allowed.
 */
#include "game/platform/notifications.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/io/log.h"
#include "engine/io/paths.h"
#include "game/platform/process_launch.h"

namespace qr {
namespace {

constexpr const char* kFileName = "reminder.txt";
constexpr const char* kScheduler = "systemd-run";
constexpr const char* kNotifier = "notify-send";

// The name depends on the id alone, so a later run of the program can stop the timer an earlier
// one started.
std::string UnitName(int id) {
    return "quillrun-reminder-" + std::to_string(id);
}

// One line per value: a line break inside a text is kept as "\n".
std::string Flat(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else if (c != '\r')
            out += c;
    }
    return out;
}

// Undoes Flat by reading pairs from the left: a backslash and n become a line break, while two
// backslashes and n become one backslash and the letter n. A backslash at the very end has no
// partner and stays as it is.
std::string Unflat(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The whole text must be a number: 12x stops after two of three characters and is refused. stoll
// throws on text without digits or out of range, which also ends as false. out may be written even
// on false, so callers test the result first.
bool ParseInt(const std::string& text, std::int64_t& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// Seconds are dropped: 90061 gives 1 day 1 h 1 min, and 59 gives 0 h 0 min.
std::string Duration(std::int64_t seconds) {
    const std::int64_t days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 3600 / 60;
    std::string out;
    if (days > 0) out += std::to_string(days) + (days == 1 ? " day " : " days ");
    out += std::to_string(hours) + " h " + std::to_string(minutes) + " min";
    return out;
}

std::string LocalTimeText(std::int64_t utc) {
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

bool keepFile = false;
bool allowDesktop = false;
Notifications* installed = nullptr;

class DesktopNotifications final : public Notifications {
  public:
    void Cancel(int id) override {
        if (!keepFile) return;
        std::error_code ignored;
        std::filesystem::remove(Paths::DataDir() / kFileName, ignored);
        if (UseDesktop()) StopTimer(id);
    }

    void Schedule(const Reminder& asked) override {
        if (asked.delaySeconds <= 0 || !keepFile) return;
        Reminder reminder = asked;
        reminder.scheduledAt = static_cast<std::int64_t>(std::time(nullptr));
        reminder.scheduledWith = "kept only";
        if (UseDesktop()) {
            // systemd-run refuses a unit name that is still loaded, so the previous timer of this
            // id has to go first.
            StopTimer(reminder.id);
            if (RunAndWait(DesktopTimerCommand(reminder)) == 0)
                reminder.scheduledWith = "user timer " + UnitName(reminder.id) + ".timer";
            else
                Log::Warning("the desktop could not take the reminder; it is kept in the data folder");
        }
        Keep(reminder);
    }

  private:
    static bool UseDesktop() {
        return allowDesktop && ProgramAvailable(kScheduler) && ProgramAvailable(kNotifier);
    }

    static void StopTimer(int id) {
        const std::string unit = UnitName(id);
        RunAndWait({"systemctl", "--user", "stop", unit + ".timer", unit + ".service"});
        // A unit that failed stays loaded after a stop; reset-failed releases its name.
        RunAndWait({"systemctl", "--user", "reset-failed", unit + ".timer", unit + ".service"});
    }

    static void Keep(const Reminder& r) {
        const std::filesystem::path path = Paths::DataDir() / kFileName;
        std::ofstream out(path, std::ios::trunc);
        out << "id=" << r.id << "\ntitle=" << Flat(r.title) << "\nmessage=" << Flat(r.message)
            << "\ndelay=" << r.delaySeconds << "\nrepeating=" << (r.repeating ? 1 : 0)
            << "\nscheduledAt=" << r.scheduledAt << "\nscheduledWith=" << Flat(r.scheduledWith) << "\n";
        if (!out) Log::Warning("the reminder could not be kept in ", path.string());
    }
};

}  // namespace

Notifications& Notifications::Current() {
    static DesktopNotifications desktop;
    return installed ? *installed : desktop;
}

// Not owned: the object must outlive its use here, and null brings the desktop's back.
void Notifications::Use(Notifications* notifications) {
    installed = notifications;
}

void Notifications::Configure(bool keepInDataFolder, bool desktopScheduler) {
    keepFile = keepInDataFolder;
    // Tied to the file, because Cancel returns early without it and would leave a timer running.
    allowDesktop = keepInDataFolder && desktopScheduler;
}

// Title and message are elements of their own, so spaces and quotes in them split nothing. For id
// 1, 3600 seconds and repeating, the unit is quillrun-reminder-1 with --on-active=3600s and
// --on-unit-active=3600s.
std::vector<std::string> DesktopTimerCommand(const Reminder& r) {
    const std::string every = std::to_string(r.delaySeconds) + "s";
    std::vector<std::string> argv = {kScheduler, "--user", "--unit=" + UnitName(r.id),
                                     "--on-active=" + every};
    if (r.repeating) argv.push_back("--on-unit-active=" + every);
    argv.insert(argv.end(), {"--description=Quillrun reminder", "--", kNotifier, "--app-name=Quillrun",
                             "--urgency=normal", r.title, r.message});
    return argv;
}

std::optional<Reminder> LoadKeptReminder(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / kFileName);
    if (!in) return std::nullopt;
    Reminder r;
    bool haveDelay = false;
    std::string line;
    while (std::getline(in, line)) {
        // Split at the first equals sign only, so a title that contains one comes back whole.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        std::int64_t number = 0;
        if (key == "id" && ParseInt(value, number)) r.id = static_cast<int>(number);
        if (key == "title") r.title = Unflat(value);
        if (key == "message") r.message = Unflat(value);
        // Zero is refused here because DescribeKeptReminder divides by the delay of a repeating
        // reminder.
        if (key == "delay" && ParseInt(value, number) && number > 0) {
            r.delaySeconds = number;
            haveDelay = true;
        }
        if (key == "repeating") r.repeating = value == "1";
        if (key == "scheduledAt" && ParseInt(value, number)) r.scheduledAt = number;
        if (key == "scheduledWith") r.scheduledWith = Unflat(value);
    }
    if (!haveDelay) return std::nullopt;  // a damaged file holds no reminder
    return r;
}

std::string DescribeKeptReminder(const std::filesystem::path& dataDir, std::int64_t nowUtc) {
    const std::optional<Reminder> kept = LoadKeptReminder(dataDir);
    if (!kept) return "No reminder is scheduled.\n";
    const Reminder& r = *kept;
    // Scheduled at 1000 with a delay of 100 and asked at 1250, this is 1100; a repeating one then
    // moves on by (150 / 100 + 1) * 100 = 200 to 1300.
    std::int64_t due = r.scheduledAt + r.delaySeconds;
    // A repeating reminder's next time is the first one still ahead.
    if (r.repeating && due < nowUtc) due += ((nowUtc - due) / r.delaySeconds + 1) * r.delaySeconds;
    std::ostringstream out;
    out << "Reminder " << r.id << ": \"" << Flat(r.title) << "\" - " << Flat(r.message) << "\n";
    out << "  due " << LocalTimeText(due);
    if (due >= nowUtc)
        out << " (in " << Duration(due - nowUtc) << ")";
    else
        out << " (passed)";
    out << "\n";
    if (r.repeating) out << "  repeats every " << Duration(r.delaySeconds) << "\n";
    out << "  scheduled " << LocalTimeText(r.scheduledAt) << ", " << r.scheduledWith << "\n";
    return out.str();
}

}  // namespace qr
