// The reminder notification: the calendar rule with a fake clock, the delay it schedules (id 1, replacing
// the previous one), and the calendars that used to read past the calendar's ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/log.h"
#include "game/host/call_notifications.h"
#include "game/platform/device_info_fake.h"
#include "game/platform/notifications.h"
#include "game/state/modules.h"
#include "tests/support/fake_services.h"

namespace qr {
namespace {

// 2025-11-12 was a Wednesday.
constexpr LocalDateTime kWednesdayNoon{2025, 11, 12, 12, 0, 0};

// Position in the list doubles as the weekday number, since entry 0 is Sunday just as WeekDay
// gives 0 for Sunday. Names wrap after seven, and the entries share one time; a test that needs
// another time for one day overwrites that entry afterwards.
std::vector<DayOfWeek> Calendar(std::initializer_list<bool> allowed, const char* time = "18:30") {
    static const char* const kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    std::vector<DayOfWeek> days;
    int i = 0;
    for (bool allow : allowed)
        days.push_back({kNames[i++ % 7], allow, time});
    return days;
}

// Each test gets a world with one reminder in it, a clock set to Wednesday noon and a recorder
// that takes the notifications. Nothing is recorded until a test calls ScheduleReminder or steps
// the world.
class ReminderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        Modules::world = &world;
        Notifications::Use(&notifications);
        fake.device.now = kWednesdayNoon;
        reminder = world.CreateObject("Reminder")->AddComponent<CallNotifications>();
    }
    // Modules::world and the notification hook point at members of this fixture, so both are
    // cleared before those members are destroyed.
    void TearDown() override {
        Notifications::Use(nullptr);
        Modules::world = nullptr;
        Modules::RestoreInitialValues();
    }
    World world;
    // Built on world and therefore declared after it: members are destroyed in reverse order, so
    // this goes first.
    fakes::FakeServices services{world};
    ScopedFakeDevice fake;
    RecordingNotifications notifications;
    CallNotifications* reminder = nullptr;
};

TEST(ReminderCalendar, WeekDaysAndTimesOfDay) {
    EXPECT_EQ(CallNotifications::WeekDay(kWednesdayNoon), 3);
    EXPECT_EQ(CallNotifications::WeekDay({2024, 2, 29, 0, 0, 0}), 4) << "a leap day, Thursday";
    EXPECT_EQ(CallNotifications::WeekDay({2023, 1, 1, 23, 59, 59}), 0);
    // Seconds since midnight, or -1 for text that is no time of day: 18:30 gives 18 * 3600 + 30 *
    // 60 = 66600, and 12:00 am is hour 0. Minutes and seconds may be left out, but hour 24, minute
    // 61 and 13 with PM are refused.
    const struct {
        const char* text;
        int seconds;
    } times[] = {{"18:30", 66600}, {"7:05:30", 25530}, {"6:30 PM", 66600}, {"12:00 am", 0},  {"9", 32400},
                 {"24:00", -1},    {"noon", -1},       {"", -1},           {"13:00 PM", -1}, {"10:61", -1}};
    for (const auto& t : times)
        EXPECT_EQ(CallNotifications::ParseTimeOfDay(t.text), t.seconds) << "\"" << t.text << "\"";
}

// Every day allowed, a Wednesday: s = 7, entry 6 allows, so the second walk gives 0: the reminder fires
// four days later at the time of entry 3.
TEST_F(ReminderTest, EveryDayAllowedOnAWednesday) {
    reminder->dayOfWeek = Calendar({true, true, true, true, true, true, true});
    reminder->dayOfWeek[3].time = "19:00";
    EXPECT_EQ(reminder->CountToDate(4 + 3), 0);
    LogCapture log;
    reminder->ScheduleReminder();
    ASSERT_EQ(notifications.scheduled.size(), 1u);
    const Reminder& r = notifications.scheduled[0];
    EXPECT_EQ(r.id, 1);
    EXPECT_EQ(r.delaySeconds, 4 * 86400 + 7 * 3600) << "four days, then 19:00 less noon";
    EXPECT_TRUE(r.repeating);
    EXPECT_EQ(r.title, "notifiTitle");
    EXPECT_EQ(r.message, "notifiContent");
    EXPECT_EQ(notifications.cancelled, std::vector<int>{1}) << "the previous reminder goes first";
    EXPECT_TRUE(log.Contains("=====\nRimind after: 4 days count down: 370800 secs\n======"));
}

// The delay runs from now, so the time of day counts as its distance from noon: 8:00 takes off
// four hours, leaving 331200 seconds, and an unreadable time, read as 0:00, takes off twelve,
// leaving 302400.
TEST_F(ReminderTest, ATimeAlreadyPastTodayShortensTheDelayAndAnUnreadableTimeIsMidnight) {
    reminder->dayOfWeek = Calendar({true, true, true, true, true, true, true}, "8:00");
    reminder->ScheduleReminder();
    ASSERT_EQ(notifications.scheduled.size(), 1u);
    EXPECT_EQ(notifications.scheduled[0].delaySeconds, 4 * 86400 - 4 * 3600);
    reminder->dayOfWeek = Calendar({true, true, true, true, true, true, true}, "later");
    reminder->ScheduleReminder();
    EXPECT_EQ(notifications.scheduled.back().delaySeconds, 4 * 86400 - 12 * 3600);
}

// The calendars that read past the calendar: a Wednesday with only Friday and Saturday allowed (the
// reminder day was entry 8), a minimum of 0 days on a Sunday (entry -1), a short calendar; and a
// calendar with no day allowed schedules nothing. Every delay lies ahead.
TEST_F(ReminderTest, IndexesStayInsideTheCalendarAndDelaysLieAhead) {
    const struct {
        const char* name;
        std::vector<DayOfWeek> calendar;
        int minDate;
        LocalDateTime now;
    } cases[] = {
        {"Friday and Saturday only", Calendar({false, false, false, false, false, true, true}), 4,
         kWednesdayNoon},
        {"no minimum on a Sunday",
         Calendar({true, true, true, true, true, true, true}, "9:00"),
         0,
         {2025, 11, 9, 22, 0, 0}},
        {"three entries", Calendar({false, true, false}), 6, kWednesdayNoon},
        {"a long minimum", Calendar({true, false, true, false, true, false, true}), 30, kWednesdayNoon},
    };
    // In the Sunday row the plain sum falls behind the clock: with no days added, 9:00 less 22:00
    // is minus 13 hours, yet the delay must come out positive. In the three-entry row weekday 3 is
    // already one past the last entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notifications.scheduled.clear();
        fake.device.now = c.now;
        reminder->dayOfWeek = c.calendar;
        reminder->minDate = c.minDate;
        reminder->ScheduleReminder();
        ASSERT_EQ(notifications.scheduled.size(), 1u);
        EXPECT_GT(notifications.scheduled[0].delaySeconds, 0);
        EXPECT_GT(reminder->timeDelay, 0);
    }
    // The Wednesday with Friday and Saturday: nine days, at the time of entry 8 wrapped to Monday's.
    notifications.scheduled.clear();
    fake.device.now = kWednesdayNoon;
    // The last row above left a minimum of 30 days. With 4 again the sum is 4 + 3 = 7, Saturday's
    // entry 6 allows, and the second walk stops at Friday's entry 5: 4 + 5 = 9 days. The time
    // comes from entry 3 + 5 = 8, wrapped to 1.
    reminder->minDate = 4;
    reminder->dayOfWeek = Calendar({false, false, false, false, false, true, true});
    reminder->dayOfWeek[1].time = "9:15";
    reminder->ScheduleReminder();
    ASSERT_EQ(notifications.scheduled.size(), 1u);
    EXPECT_EQ(notifications.scheduled[0].delaySeconds, 9 * 86400 - (12 * 3600 - 9 * 3600 - 15 * 60));

    notifications.scheduled.clear();
    reminder->dayOfWeek = Calendar({false, false, false, false, false, false, false});
    reminder->ScheduleReminder();
    EXPECT_TRUE(notifications.scheduled.empty()) << "no day allows a reminder";
    reminder->dayOfWeek.clear();
    reminder->ScheduleReminder();
    EXPECT_TRUE(notifications.scheduled.empty());
}

// CountToDate looks first at the entry before its argument: 4 starts at entry 3 and counts
// refusals up to the next allowed day, entry 5. If that first entry allows, a second walk counts
// from entry 0 instead. 11 is taken as 11 - 7 = 4.
TEST_F(ReminderTest, TheRuleCountsRefusedDaysFromTheDayReached) {
    reminder->dayOfWeek = Calendar({true, true, true, false, false, true, true});
    EXPECT_EQ(reminder->CountToDate(4), 2) << "entries 3 and 4 refuse";
    EXPECT_EQ(reminder->CountToDate(3), 0) << "entry 2 allows; the walk from 0 finds entry 0";
    EXPECT_EQ(reminder->CountToDate(11), 2) << "past a week counts from the start again";
    reminder->dayOfWeek = Calendar({false, false, true, true, true, true, true});
    EXPECT_EQ(reminder->CountToDate(4), 2) << "the second walk's first allowed entry";
}

// Stepping the world starts the component, which then schedules without a direct call; the second
// step shows that the next frame does not schedule again.
TEST_F(ReminderTest, StartingTheGameSchedulesOnce) {
    reminder->dayOfWeek = Calendar({true, true, true, true, true, true, true});
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(notifications.scheduled.size(), 1u);
}

}  // namespace
}  // namespace qr
