// The whole game against the real score server (the code the game embeds), on loopback: the bot plays a
// headless run while the mission of the day is taken, progressed by the tokens on the track and paid; the
// run ends from the pause box, its best score is posted, the rivals are loaded for the next run, and the
// results page lists the run at its rank. The server's calendar is set to a day whose mission asks for four
// tokens, so the outcome does not depend on today's date.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "apps/quillrun/autoplay_run.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/io/web_client.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/message_pause_game.h"
#include "game/core/page_achievement.h"
#include "game/core/page_main_game.h"
#include "game/platform/device_info_fake.h"
#include "game/services/leaderboard_list.h"
#include "game/services/load_list_enemy.h"
#include "game/state/modules.h"
#include "game/state/run_stats.h"
#include "game/state/save_load_data.h"
#include "server/scores/score_server.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using namespace std::chrono_literals;

// The first day (days since 1970) whose mission is the rotation's sixth (four tokens, 800 coins) and
// whose challenge is a three-letter word (RUN, BOX, FLY, VAN, SKY or WIZ).
std::int64_t EasyDay() {
    for (std::int64_t day = 20000;; ++day) {
        const std::int64_t word = day % 31;
        if (day % 32 == 5 && (word == 0 || word == 4 || word == 7 || word == 11 || word == 24 || word == 28))
            return day;
    }
}

void Post(const std::string& base, const char* id, const char* name, int score, const char* country) {
    WebClient client;
    WebForm form;
    form.Add("table", "useZephtrack").Add("idUser", id).Add("name", name).Add("avatar", "Null");
    form.Add("score", score).Add("country", country).Add("win", 0).Add("lose", 0).Add("fail", 0);
    WebRequestPtr request = client.Post(base + "PostScoreQR.php", form);
    ASSERT_TRUE(client.PollUntilDone(*request, 10s));
    ASSERT_EQ(request->Text(), "Done");
}

std::string TextOf(GameObject* row, const char* child) {
    return row->transform()->Find(child)->gameObject()->GetComponent<ui::Text>()->text();
}

class ScoresEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        AudioSystem::SetBackendChoice(AudioBackendChoice::null);
        ASSERT_TRUE(store.OpenInMemory().Ok());
        SaveLoadData::store = &store;

        server::ServerSettings settings;
        settings.listen.host = "127.0.0.1";
        settings.listen.port = 0;
        settings.listen.threads = 2;
        settings.database = (dir / "scores.db").string();
        const auto today = std::chrono::system_clock::time_point{} + 24h * EasyDay() + 12h;
        settings.service.clock = [today] { return today; };
        auto started = server::ScoreServer::Start(std::move(settings));
        ASSERT_TRUE(started) << started.Error();
        scores = std::move(started.Value());
        base = scores->BaseUrl();
    }
    void TearDown() override {
        session.reset();
        world.reset();
        Modules::world = nullptr;
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
        if (scores) scores->Stop();
    }
    void StartGame() {
        world = std::make_unique<World>(1);
        Modules::world = world.get();
        Modules::SetServerAddresses(base, base);
        session = std::make_unique<AutoplaySession>(*world, 1);
        session->Start();
    }
    // Steps the game until `done` or a wall-clock limit (a game that never gets there fails, never hangs).
    bool PlayUntil(const std::function<bool()>& done, double gameSecondsMax) {
        const double until = world->time().timeAsDouble() + gameSecondsMax;
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (!done()) {
            if (world->time().timeAsDouble() > until || std::chrono::steady_clock::now() > deadline)
                return false;
            session->StepFrame();
        }
        return true;
    }

    qr::testing::TempDir dir;
    KeyValueStore store;
    ScopedFakeDevice device;
    std::unique_ptr<server::ScoreServer> scores;
    std::string base;
    std::unique_ptr<World> world;
    std::unique_ptr<AutoplaySession> session;
};

TEST_F(ScoresEndToEnd, TheMissionOfTheDayIsTakenProgressedByTokensAndPaidAndTheRunIsRanked) {
    Post(base, "top0", "Top", 1'000'000, "CN");
    Post(base, "low1", "Low", 10, "CN");
    Post(base, "far2", "Far", 500'000, "US");  // another country: not in the player's list
    StartGame();

    // Taken without a press: the first record of a launch.
    ASSERT_TRUE(PlayUntil(
        [] {
            return !Modules::profile.dataMissionsUse.empty() && !Modules::profile.dataChallengeUse.empty();
        },
        3600));  // a network wait: bounded by the wall-clock deadline
    const std::string mission = Modules::profile.dataMissionsUse;
    ASSERT_EQ(mission.substr(0, 4), "M05;") << mission;

    // Progressed by the tokens the bot picks up, and paid at the fourth.
    int coinsBefore = 0;
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (Modules::profile.dataMissionsOld.empty()) coinsBefore = Modules::profile.totalCoin;
            return !Modules::profile.dataMissionsOld.empty();
        },
        900))  // the bot's run goes on (it is revived) until the tokens of the track's segments come round
        << "tokens taken: " << RunStats::counters.pickups[static_cast<int>(TypeItems::missions)];
    EXPECT_EQ(Modules::profile.dataMissionsOld, mission);
    EXPECT_EQ(Modules::profile.dataMissionsUse, "");
    EXPECT_EQ(RunStats::counters.pickups[static_cast<int>(TypeItems::missions)], 4);
    EXPECT_EQ(Modules::profile.totalCoin, coinsBefore + 800);
    EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissionsOld", true), mission);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play) << "a mission is paid during the run";

    // The player leaves the run from the pause box: the best score is kept, and the next reset posts it.
    GameObject* camera = world->Find("MainCamera");
    PageMainGame* page = camera->GetComponent<PageMainGame>();
    page->ButtonPauseGameClick();
    page->mesPauseGame->GetComponent<MessagePauseGame>()->ButtonHomeClick();
    const long long best = Mathf::RoundToInt64(static_cast<double>(Modules::profile.totalScore));
    ASSERT_GT(best, 10);
    LoadListEnemy* rivals = camera->GetComponent<LoadListEnemy>();
    // The rivals loaded before the run (without this player) stay until the new list arrives.
    // A network wait: game time runs far faster than the replies come on a busy machine, so the bound is the
    // wall-clock deadline, not a few game seconds.
    ASSERT_TRUE(
        PlayUntil([&] { return rivals->statusPost && Modules::social.fbNameEnemy.size() == 2; }, 3600))
        << Modules::social.fbNameEnemy.size() << " rivals";
    EXPECT_EQ(Modules::social.fbNameEnemy, (std::vector<std::string>{"Top", "No name"}))
        << "everyone at or above the best score, the closest last";

    // The results page shows the run at its rank in the country list, and the world list on its tab.
    page->ButtonRankingClick();
    auto* results = Modules::scene.containAchievement->GetComponentInChildren<PageAchievement>();
    ASSERT_NE(results, nullptr);
    LeaderboardList* country = results->leaderboards->listCountry.Get();
    ASSERT_TRUE(PlayUntil([&] { return country->RowCount() > 0; }, 3600));  // a network wait
    EXPECT_FALSE(results->panelLoadingC->activeSelf());
    ASSERT_EQ(country->RowCount(), 3);
    EXPECT_EQ(TextOf(country->Row(1), "Name"), "No name");
    EXPECT_EQ(TextOf(country->Row(1), "Score"), std::to_string(best));
    EXPECT_EQ(TextOf(country->Row(1), "Index"), "2");
    EXPECT_EQ(TextOf(country->Row(2), "Name"), "Low");
    results->ButtonTopWorldClick();
    LeaderboardList* everyone = results->leaderboards->listWorld.Get();
    ASSERT_TRUE(PlayUntil([&] { return everyone->RowCount() > 0; }, 3600));
    ASSERT_EQ(everyone->RowCount(), 4);
    EXPECT_EQ(TextOf(everyone->Row(1), "Name"), "Far");
}

}  // namespace
}  // namespace qr
