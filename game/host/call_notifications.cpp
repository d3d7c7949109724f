/*
 * Turns the weekly calendar into a single delay in seconds and hands it to the platform as a
 * notification. ScheduleReminder drives the rest: the weekday of now goes into CountToDate, the
 * resulting number of days picks the entry whose time SecondOnDate compares with the clock, and
 * the sum becomes timeDelay. Calendar times are read leniently, and one that can't be read counts
 * as midnight.
 */
#include "game/host/call_notifications.h"

#include <cctype>
#include <string_view>

#include "engine/io/log.h"
#include "game/platform/device_info.h"
#include "game/platform/notifications.h"
#include "game/state/modules.h"

namespace qr {
namespace {

constexpr int kSecondsPerDay = 86400;
constexpr int kDaysPerWeek = 7;

// Consumes the digits it reads from the front of `text`, so the caller goes on at the separator.
// The limit also keeps `out` from overflowing: with maxDigits 2, "123" gives 12 and leaves "3".
bool ReadNumber(std::string_view& text, int maxDigits, int& out) {
    int digits = 0;
    out = 0;
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) && digits < maxDigits) {
        out = out * 10 + (text.front() - '0');
        text.remove_prefix(1);
        ++digits;
    }
    return digits > 0;
}

void SkipSpaces(std::string_view& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
}

}  // namespace

int CallNotifications::WeekDay(const LocalDateTime& date) {
    // 1970-01-04 was a Sunday.
    const LocalDateTime sunday{1970, 1, 4, 0, 0, 0};
    const LocalDateTime midnight{date.year, date.month, date.day, 0, 0, 0};
    const std::int64_t days = midnight.SecondsSince(sunday) / kSecondsPerDay;
    // The remainder of a negative number is negative in C++, so 7 is added before the second
    // remainder: 1970-01-03 is day -1, which gives 6, a Saturday.
    return static_cast<int>(((days % kDaysPerWeek) + kDaysPerWeek) % kDaysPerWeek);
}

// Minutes and seconds are optional, but a colon must be followed by a digit. "6:30 PM" becomes 18
// * 3600 + 30 * 60 = 66600.
int CallNotifications::ParseTimeOfDay(const std::string& value) {
    std::string_view text = value;
    SkipSpaces(text);
    int hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, 2, hour)) return -1;
    if (!text.empty() && text.front() == ':') {
        text.remove_prefix(1);
        if (!ReadNumber(text, 2, minute)) return -1;
        if (!text.empty() && text.front() == ':') {
            text.remove_prefix(1);
            if (!ReadNumber(text, 2, second)) return -1;
        }
    }
    SkipSpaces(text);
    if (!text.empty()) {
        std::string suffix;
        for (char c : text)
            suffix += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if ((suffix != "AM" && suffix != "PM") || hour < 1 || hour > 12) return -1;
        // The remainder turns hour 12 into 0 first, so 12 AM is midnight and 12 PM is noon.
        hour = hour % 12 + (suffix == "PM" ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return -1;
    return hour * 3600 + minute * 60 + second;
}

bool CallNotifications::AnyDayAllowed() const {
    for (const DayOfWeek& day : dayOfWeek)
        if (day.alowRemind) return true;
    return false;
}

// Counts the barred entries from weekday s onward, stopping at the calendar's end without
// wrapping. If only entry 3 is allowed and s is 2, entries 1 and 2 are skipped and the result is
// 2. When the starting entry is itself allowed, the result is instead the index of the first
// allowed entry before it, or s - 1 if there is none.
int CallNotifications::CountToDate(int minDateRemind) const {
    const int size = static_cast<int>(dayOfWeek.size());
    // The weekday reached, as 1..7 (minDateRemind below 8 as it is, one week less above it).
    const int s = minDateRemind < 1 ? 0 : (minDateRemind - 1) % kDaysPerWeek + 1;
    int k = 0;
    for (int i = s < 1 ? 0 : s - 1; i < size && !dayOfWeek[static_cast<std::size_t>(i)].alowRemind; ++i)
        ++k;
    if (k >= 1) return k;
    if (s - 1 < 1) return 0;
    for (int i = 0; i <= s - 2 && i < size; ++i)
        if (dayOfWeek[static_cast<std::size_t>(i)].alowRemind) return i;
    return s - 1;
}

int CallNotifications::SecondOnDate(int index) const {
    if (dayOfWeek.empty()) return 0;
    const int size = static_cast<int>(dayOfWeek.size());
    // Added twice over so that a negative index wraps too: -1 in a calendar of seven is entry 6.
    const std::size_t entry = static_cast<std::size_t>(((index % size) + size) % size);
    const int parsed = ParseTimeOfDay(dayOfWeek[entry].time);
    const int target = parsed < 0 ? 0 : parsed;  // unparsable: midnight
    const LocalDateTime now = DeviceInfo::Current().LocalNow();
    return target - (now.hour * 3600 + now.minute * 60 + now.second);
}

void CallNotifications::Start() {
    ScheduleReminder();
}

void CallNotifications::ScheduleReminder() {
    Notifications& notifications = Notifications::Current();
    // Cancelled before the calendar is checked, so a calendar that allows no day also drops the
    // reminder of an earlier start.
    notifications.Cancel(kNotificationId);
    if (!AnyDayAllowed()) {
        Log::Info("no day of the calendar allows a reminder; none is scheduled");
        return;
    }
    const int d = WeekDay(DeviceInfo::Current().LocalNow());
    // On a Friday (5) with minDate 4 this passes 9, which CountToDate folds to weekday 2; with
    // every day allowed k is 0 and the reminder is 4 days off, at the time of entry 3.
    const int k = CountToDate(minDate + d);
    const int days = k + minDate;
    std::int64_t delay = std::int64_t{SecondOnDate(days - 1)} + std::int64_t{days} * kSecondsPerDay;
    // The reminder always lies ahead: a time already passed today moves a week on.
    while (delay <= 0)
        delay += std::int64_t{kDaysPerWeek} * kSecondsPerDay;
    timeDelay = static_cast<int>(delay);
    Log::Info("=====\nRimind after: ", days, " days count down: ", timeDelay, " secs\n======");
    Reminder reminder;
    reminder.id = kNotificationId;
    reminder.title = Modules::GetText("notifiTitle");
    reminder.message = Modules::GetText("notifiContent");
    reminder.delaySeconds = timeDelay;
    reminder.repeating = loopRemind;
    notifications.Schedule(reminder);
}

}  // namespace qr
