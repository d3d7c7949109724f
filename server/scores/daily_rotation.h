// Today's mission and challenge records. A day is a calendar day in the server's configured time zone
// (UTC unless set), so every player gets the same records and they change together at that zone's
// midnight. Records use the game's formats: a mission is 6 fields and a challenge 5, joined by ";".
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/result.h"

namespace date {
class time_zone;
}

namespace qr::server {

struct CalendarDay {
    int year = 1970;
    int month = 1;
    int day = 1;
    std::int64_t daysSinceEpoch = 0;  // 1970-01-01 is day 0

    std::string Iso() const;  // "2026-12-25"
};

class DailyRotation {
  public:
    // "UTC" (also "Etc/UTC" and "") needs no time zone data; other names are looked up in the system's
    // zone database (for example "Europe/Paris"). An unknown name is an error.
    static Result<DailyRotation> ForTimeZone(std::string_view name);

    const std::string& TimeZoneName() const { return zoneName_; }
    CalendarDay DayAt(std::chrono::system_clock::time_point when) const;

    // Mission: rotation id; day; item index; tokens to collect; reward kind; reward amount.
    std::string MissionRecord(std::chrono::system_clock::time_point when) const;
    // Challenge: word; reward kind; "min,max"; rotation id; day.
    std::string ChallengeRecord(std::chrono::system_clock::time_point when) const;

  private:
    DailyRotation() = default;

    std::string zoneName_ = "UTC";
    const date::time_zone* zone_ = nullptr;  // null for UTC
};

}  // namespace qr::server
