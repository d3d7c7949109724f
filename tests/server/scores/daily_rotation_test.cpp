// The daily records: the game's field counts and value ranges, the rotation covering every item kind,
// letter and reward kind, one record per calendar day of the configured zone, changing at its midnight.
#include "server/scores/daily_rotation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "server/scores/rotation_table.h"

namespace qr::server {
namespace {

using Clock = std::chrono::system_clock;

// Empty pieces are kept, so n separators give n + 1 parts: "a;;b" becomes "a", "" and "b". The
// field counts checked below rely on that.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // For the last piece end is npos, and npos - start is still at least the length that
        // remains, so substr takes the rest of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// 2026-03-10 00:00:00 UTC plus `hours`.
Clock::time_point At(double hours) {
    // Fractions of an hour are kept down to the clock's tick: At(23.99) is 23:59:24 on 10 March
    // and At(24.01) is 00:00:36 on 11 March.
    return Clock::time_point(std::chrono::seconds(1773100800)) +
           std::chrono::duration_cast<Clock::duration>(
               std::chrono::duration<double, std::ratio<3600>>(hours));
}

TEST(RotationTable, CoversEveryItemLetterAndRewardKind) {
    ASSERT_GE(MissionRotation().size(), 30u);
    ASSERT_GE(ChallengeRotation().size(), 30u);
    std::set<int> items, missionRewards, challengeRewards;
    for (const MissionEntry& m : MissionRotation()) {
        items.insert(m.item);
        missionRewards.insert(m.rewardKind);
        EXPECT_GT(m.count, 0);
        EXPECT_GT(m.rewardAmount, 0);
    }
    std::set<char> letters;
    for (const ChallengeEntry& c : ChallengeRotation()) {
        for (char letter : c.word) {
            EXPECT_TRUE(letter >= 'A' && letter <= 'Z') << c.word;
            letters.insert(letter);
        }
        challengeRewards.insert(c.rewardKind);
        EXPECT_GT(c.minAmount, 0) << c.word;
        EXPECT_LE(c.minAmount, c.maxAmount) << c.word;
    }
    // Together the three checks leave no gap: kMissionItemKinds distinct integers whose smallest
    // is 0 and largest is kMissionItemKinds - 1 must be every number between them.
    EXPECT_EQ(items.size(), static_cast<std::size_t>(kMissionItemKinds));
    EXPECT_EQ(*items.begin(), 0);
    EXPECT_EQ(*items.rbegin(), kMissionItemKinds - 1);
    // Each letter was checked to lie in A to Z above, so 26 distinct ones are the whole alphabet.
    EXPECT_EQ(letters.size(), 26u);
    // Comparing whole sets catches a kind that no entry uses as well as one outside 0 to 4.
    const std::set<int> allKinds{0, 1, 2, 3, 4};
    EXPECT_EQ(missionRewards, allKinds);
    EXPECT_EQ(challengeRewards, allKinds);
}

TEST(DailyRotation, RecordsHaveTheGamesFieldsEveryDay) {
    auto rotation = DailyRotation::ForTimeZone("UTC");
    ASSERT_TRUE(rotation.Ok());
    for (int day = 0; day < 70; ++day) {
        // Noon keeps each sample far from a day boundary; day 1, for example, gives At(36), which
        // is 12:00 on 11 March.
        const auto when = At(24.0 * day + 12);
        const auto mission = Split(rotation->MissionRecord(when), ';');
        // The exact count matters because the fields are read by position: 2 is compared with the
        // item kinds, 3 must be positive, and 4 is compared with the reward kinds.
        ASSERT_EQ(mission.size(), 6u);
        EXPECT_LT(std::stoi(mission[2]), kMissionItemKinds);
        EXPECT_GT(std::stoi(mission[3]), 0);
        EXPECT_LT(std::stoi(mission[4]), kRewardKinds);
        const auto challenge = Split(rotation->ChallengeRecord(when), ';');
        ASSERT_EQ(challenge.size(), 5u);
        EXPECT_FALSE(challenge[0].empty());
        EXPECT_LT(std::stoi(challenge[1]), kRewardKinds);
        // The third field is itself a pair, lowest and highest amount. Its comma separator lets it
        // pass through the split on semicolons in one piece.
        const auto range = Split(challenge[2], ',');
        ASSERT_EQ(range.size(), 2u);
        EXPECT_LE(std::stoi(range[0]), std::stoi(range[1]));
    }
}

TEST(DailyRotation, SameRecordAllDayNewRecordAfterMidnight) {
    auto rotation = DailyRotation::ForTimeZone("UTC");
    ASSERT_TRUE(rotation.Ok());
    EXPECT_EQ(rotation->MissionRecord(At(0)), rotation->MissionRecord(At(23.99)));
    EXPECT_EQ(rotation->ChallengeRecord(At(0.01)), rotation->ChallengeRecord(At(23.5)));
    // The two instants are only 72 seconds apart, so the change has to fall at midnight itself and
    // not at some later hour.
    EXPECT_NE(rotation->MissionRecord(At(23.99)), rotation->MissionRecord(At(24.01)));
    EXPECT_NE(rotation->ChallengeRecord(At(23.99)), rotation->ChallengeRecord(At(24.01)));
    EXPECT_EQ(rotation->DayAt(At(23.99)).Iso(), "2026-03-10");
    EXPECT_EQ(rotation->DayAt(At(24.01)).Iso(), "2026-03-11");
}

TEST(DailyRotation, DayChangesAtTheConfiguredZonesMidnight) {
    struct Case {
        std::string zone;
        double utcHours;  // after 2026-03-10 00:00 UTC
        std::string day;
    };
    // The first New York row depends on daylight time: at UTC-4, 04:30 UTC is 00:30 on 10 March,
    // but at UTC-5 it would still be 23:30 on the 9th. The Kolkata row needs the half hour in
    // UTC+5:30, since 18:36 plus only five hours would stay on the 10th.
    const Case cases[] = {
        {"UTC", 23.5, "2026-03-10"},
        {"Asia/Tokyo", 14.5, "2026-03-10"},       // 23:30 in Tokyo
        {"Asia/Tokyo", 15.5, "2026-03-11"},       // 00:30 in Tokyo
        {"America/New_York", 4.5, "2026-03-10"},  // 00:30 EDT (daylight time began on 8 March)
        {"America/New_York", 3.5, "2026-03-09"},  // 23:30 the day before
        {"Asia/Kolkata", 18.6, "2026-03-11"},     // 00:06 in India
    };
    for (const Case& c : cases) {
        auto rotation = DailyRotation::ForTimeZone(c.zone);
        ASSERT_TRUE(rotation.Ok()) << c.zone << ": " << rotation.Error();
        EXPECT_EQ(rotation->DayAt(At(c.utcHours)).Iso(), c.day) << c.zone << " +" << c.utcHours << "h";
        // The day in the record is the zone's day, and so is the rotation entry.
        EXPECT_NE(rotation->MissionRecord(At(c.utcHours)).find(";" + c.day + ";"), std::string::npos);
    }
    auto tokyo = DailyRotation::ForTimeZone("Asia/Tokyo");
    auto utc = DailyRotation::ForTimeZone("UTC");
    // At 16:00 UTC Tokyo is already on the next day's record, UTC is not.
    EXPECT_EQ(tokyo->MissionRecord(At(16)).substr(0, 3), utc->MissionRecord(At(24 + 1)).substr(0, 3));
    // The same instant falls on 11 March in Tokyo (01:00) and on 10 March in UTC (16:00), so the
    // full records must differ.
    EXPECT_NE(tokyo->MissionRecord(At(16)), utc->MissionRecord(At(16)));
}

// A bad zone name shows up when the rotation is made, so a caller has to check Ok() there, before
// asking for any record.
TEST(DailyRotation, UnknownZoneIsAnError) {
    EXPECT_FALSE(DailyRotation::ForTimeZone("Mars/Olympus").Ok());
    EXPECT_TRUE(DailyRotation::ForTimeZone("").Ok());
}

}  // namespace
}  // namespace qr::server
