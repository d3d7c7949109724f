/*
 * Turns a moment into a calendar day in one time zone and uses that day's number to pick a row
 * from each of two tables. Both record methods go through DayAt and then RotationIndex, so their
 * result depends on nothing but the moment, the zone and the tables.
 */
#include "server/scores/daily_rotation.h"

#include <date/date.h>
#include <date/tz.h>

#include <cstdio>
#include <exception>

#include "server/scores/rotation_table.h"

namespace qr::server {

namespace {

// C++'s % keeps the sign of the dividend, so n is added and the sum reduced again: with 7 entries,
// day -1 gives -1 + 7 = 6 and day 8 gives 1. `count` must not be 0.
std::size_t RotationIndex(std::int64_t day, std::size_t count) {
    const auto n = static_cast<std::int64_t>(count);
    return static_cast<std::size_t>(((day % n) + n) % n);
}

std::string TwoDigits(std::size_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02zu", value);
    return text;
}

}  // namespace

std::string CalendarDay::Iso() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

Result<DailyRotation> DailyRotation::ForTimeZone(std::string_view name) {
    DailyRotation rotation;
    if (name.empty() || name == "UTC" || name == "Etc/UTC") return rotation;
    try {
        // locate_zone throws for a name it cannot find, and the catch turns that into a Failure.
        // The zone database owns the zone, so the pointer is not freed here.
        rotation.zone_ = date::locate_zone(name);
        rotation.zoneName_ = std::string(name);
    } catch (const std::exception& error) {
        return Result<DailyRotation>::Failure("unknown time zone '" + std::string(name) + "'");
    }
    return rotation;
}

CalendarDay DailyRotation::DayAt(std::chrono::system_clock::time_point when) const {
    const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(when);
    date::days localDays{};
    if (zone_ == nullptr) {
        localDays = date::floor<date::days>(seconds).time_since_epoch();
    } else {
        // 23:30 UTC on 24 December is 00:30 on the 25th in Paris, so the shift to local time must
        // come before the floor to whole days.
        const auto local = zone_->to_local(seconds);
        localDays = date::floor<date::days>(local).time_since_epoch();
    }
    const date::year_month_day ymd{date::sys_days{localDays}};
    CalendarDay day;
    day.year = static_cast<int>(ymd.year());
    day.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    day.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    day.daysSinceEpoch = localDays.count();
    return day;
}

std::string DailyRotation::MissionRecord(std::chrono::system_clock::time_point when) const {
    const CalendarDay day = DayAt(when);
    const auto table = MissionRotation();
    const std::size_t index = RotationIndex(day.daysSinceEpoch, table.size());
    const MissionEntry& m = table[index];
    return "M" + TwoDigits(index) + ";" + day.Iso() + ";" + std::to_string(m.item) + ";" +
           std::to_string(m.count) + ";" + std::to_string(m.rewardKind) + ";" +
           std::to_string(m.rewardAmount);
}

std::string DailyRotation::ChallengeRecord(std::chrono::system_clock::time_point when) const {
    const CalendarDay day = DayAt(when);
    const auto table = ChallengeRotation();
    // Reduced by this table's own length, so missions and challenges may repeat after different
    // numbers of days.
    const std::size_t index = RotationIndex(day.daysSinceEpoch, table.size());
    const ChallengeEntry& c = table[index];
    return std::string(c.word) + ";" + std::to_string(c.rewardKind) + ";" + std::to_string(c.minAmount) +
           "," + std::to_string(c.maxAmount) + ";C" + TwoDigits(index) + ";" + day.Iso();
}

}  // namespace qr::server
