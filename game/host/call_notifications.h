// CallNotifications: the reminder notification, scheduled once every time the game starts. It fires at
// least minDate days ahead, on a day and at a time of day taken from the weekly calendar, and repeats when
// loopRemind is set. Starting the game again replaces it (id 1), so a player who keeps playing never gets it.
//
// The day choice follows the game's own rule (CountToDate): it picks a calendar entry by counting from
// today's weekday, not the weekday of the date reached. Indexes past the calendar wrap around it, a day
// with no entry allowed schedules nothing, and a delay that would not lie ahead moves a week on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace qr {

struct LocalDateTime;

struct DayOfWeek {
    std::string dayName;
    bool alowRemind = true;  // a reminder may fire on this day
    std::string time;        // the time of day: "18:30", "7:05:30", "6:30 PM"; unparsable reads as midnight
};

class CallNotifications : public Component {
  public:
    static constexpr int kNotificationId = 1;

    std::vector<DayOfWeek> dayOfWeek;  // one entry per weekday, Sunday first
    int minDate = 4;                   // at least this many days ahead
    int timeDelay = 10;                // seconds until the reminder (computed at start)
    bool loopRemind = true;

    // Schedules the reminder (runs when the object first becomes active).
    void Start() override;
    void ScheduleReminder();

    // The number of days to add to minDate, by the calendar rule above.
    int CountToDate(int minDateRemind) const;
    // Seconds from the current time of day to the time of entry `index` (wrapped into the calendar);
    // negative when that time has passed today. 0 for an empty calendar.
    int SecondOnDate(int index) const;
    // Whether some calendar entry allows a reminder.
    bool AnyDayAllowed() const;

    // Sunday 0 ... Saturday 6.
    static int WeekDay(const LocalDateTime& date);
    // Seconds after midnight of a time of day as the calendar writes it; -1 when it cannot be read.
    static int ParseTimeOfDay(const std::string& text);
};

}  // namespace qr
