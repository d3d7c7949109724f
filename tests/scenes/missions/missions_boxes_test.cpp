// The mission and challenge boxes in the real main scene, fed by a scripted score server on loopback:
// which replies are taken (and which can never crash a launch), the auto-take of the first record, Apply
// and Cancel, one fetch at a time, the repeat guard, and a mission progressed by its tokens and paid.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/page_main_game.h"
#include "game/economy/missions_controller.h"
#include "game/economy/missions_service.h"
#include "game/platform/device_info_fake.h"
#include "game/platform/pointer_input.h"
#include "game/runner/pickup_progress.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "scenes/game_scenes.h"
#include "tests/support/loopback_http_server.h"

namespace qr {
namespace {

using qr::testing::CannedReply;
using qr::testing::HttpRequestSeen;
using qr::testing::LoopbackHttpServer;

// A score server whose record replies the test sets; it can hold its replies back.
class RecordServer {
  public:
    // The handler runs beside the test's own thread and reads the members above server_. Members
    // are built in declaration order and destroyed in reverse, so server_ has to stay last: the
    // replies and the mutex then exist for as long as a request can arrive.
    RecordServer()
        : server_([this](const HttpRequestSeen& r) {
              // The wait comes before the lock. Held under the lock, it would block Mission() and
              // Challenge(); this way a test can still change a reply during the hold, and the
              // request gets the text that is current when it is released.
              while (hold_)
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              std::lock_guard<std::mutex> lock(mutex_);
              if (r.target == "/GetMissions.php") return CannedReply{200, mission_};
              if (r.target == "/GetChallenge.php") return CannedReply{200, challenge_};
              if (r.target == "/PostScoreQR.php") return CannedReply{200, "Done"};
              return CannedReply{200, "null"};
          }) {}
    void Mission(std::string reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        mission_ = std::move(reply);
    }
    void Challenge(std::string reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        challenge_ = std::move(reply);
    }
    // Compares the whole request target, so a path followed by a query string would not be
    // counted.
    std::size_t Asked(const std::string& path) const {
        std::size_t n = 0;
        for (const HttpRequestSeen& r : server_.Requests())
            n += r.target == path;
        return n;
    }
    std::string Base() const { return server_.Url("/"); }
    // Atomic because the test writes it while a handler polls it. A test that sets it has to clear
    // it again, or the waiting handler never returns.
    std::atomic<bool> hold_{false};

  private:
    std::mutex mutex_;
    std::string mission_ = "null";
    std::string challenge_ = "null";
    LoopbackHttpServer server_;
};

// Each test gets a fresh store, world and server. The scene is not loaded in SetUp, so a test can
// first set the replies and the profile values that the launch is going to meet.
class MissionsBoxTest : public ::testing::Test {
  protected:
    // The reset of the shared state comes first, so that it cannot undo the store, world,
    // addresses and guide value set after it.
    void SetUp() override {
        Modules::RestoreInitialValues();
        ASSERT_TRUE(store.OpenInMemory().Ok());
        SaveLoadData::store = &store;
        world = std::make_unique<World>(5);
        Modules::world = world.get();
        Modules::SetServerAddresses(server.Base(), server.Base());
        Modules::profile.gameGuide = "NO";
    }
    // The world goes first, while the store and the shared state its objects may use are still in
    // place.
    void TearDown() override {
        world.reset();
        Modules::world = nullptr;
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
    }
    // Loading the scene is enough to start the first fetch of both boxes, so whatever should
    // influence that fetch must be set before this call.
    void LoadMainScene() {
        RegisterGameScenes(*world);
        ASSERT_TRUE(world->LoadSceneNow("MainGame"));
        world->Step(1.0f / 60.0f);
        GameObject* camera = world->Find("MainCamera");
        page = camera->GetComponent<PageMainGame>();
        missions = camera->GetComponent<MissionsController>();
        challenge = camera->GetComponent<ChallengeController>();
        ASSERT_TRUE(page && missions && challenge);
    }
    // The limit is in real seconds because replies cross a socket in real time, while each Step
    // advances the game by a fixed 1/60 s however fast the loop runs. The condition is tested
    // before the first step, so one that already holds costs no frame.
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world->Step(1.0f / 60.0f);
        }
        return true;
    }
    // Waits for both boxes, even when only one was asked. An idle box counts as done, so the fetch
    // must already be under way when this is called.
    bool FetchesDone() {
        return StepUntil([&] { return !missions->fetching() && !challenge->fetching(); });
    }
    bool NoContentShown(DailyRecordBox& box) { return box.textNoContent->gameObject()->activeSelf(); }

    KeyValueStore store;
    ScopedFakeDevice device;
    RecordServer server;
    std::unique_ptr<World> world;
    // Set by LoadMainScene and owned by the world's camera object, so these pointers are valid
    // only until the world is reset.
    PageMainGame* page = nullptr;
    MissionsController* missions = nullptr;
    ChallengeController* challenge = nullptr;
};

TEST_F(MissionsBoxTest, TheFirstRecordOfALaunchIsTakenWithoutAPress) {
    // The third field is the index into listMissions (5), the fourth the number of tokens (4) and
    // the last the reward amount (800). The fifth, 0, shows up below as the coin icon.
    server.Mission("M05;2026-12-25;5;4;0;800");
    server.Challenge("VAN;1;1,3;C11;2026-12-25");
    LoadMainScene();
    ASSERT_TRUE(FetchesDone());
    EXPECT_EQ(Modules::profile.dataMissionsUse, "M05;2026-12-25;5;4;0;800");
    // The taken record must be in the store as well as in the profile, so that the next launch
    // finds it.
    EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "M05;2026-12-25;5;4;0;800");
    EXPECT_EQ(Modules::profile.dataChallengeUse, "VAN;1;1,3;C11;2026-12-25");
    EXPECT_EQ(Modules::missions.indexItemMissions, 5);
    EXPECT_EQ(Modules::missions.totalItemMissions, 4);
    // The word is split into one string per letter, which lets the letters be collected one at a
    // time.
    EXPECT_EQ(Modules::missions.listTextRequire, (std::vector<std::string>{"V", "A", "N"}));
    EXPECT_EQ(missions->buttonLabel(), DailyRecordBox::ButtonLabel::cancel);

    page->ButtonMissionsClick();
    EXPECT_TRUE(page->missionsBox->activeSelf());
    EXPECT_FALSE(NoContentShown(*missions));
    EXPECT_EQ(missions->numRequire->text(), "x4");
    EXPECT_EQ(missions->numResult->text(), "x800");
    EXPECT_EQ(std::string(missions->iconRequire->sprite), Modules::scene.listMissions[5].icon);
    EXPECT_EQ(std::string(missions->iconResult->sprite), "IconCoin");
    EXPECT_EQ(missions->textApplyCancel->text(), "Cancel");
    page->ButtonChallengeClick();
    EXPECT_EQ(challenge->textValueText->text(), "VAN");

    // The back key closes an open box (its closing animation hides it).
    world->System<PointerInput>().BackKey();
    ASSERT_TRUE(StepUntil([&] { return !page->challengeBox->activeSelf(); }, 5));
}

// One bad record used to be saved and then crash every launch; now it is no record at all.
TEST_F(MissionsBoxTest, RepliesThatAreNoRecordShowNoContentAndSaveNothing) {
    LoadMainScene();
    // After "null" and the empty reply, each text departs in one way from the well-formed
    // "a;b;5;4;0;800": five fields, seven fields, item index 8, a count of 0, reward kind 5, a
    // negative index, and a trailing line break.
    const char* missionReplies[] = {"null",           "",
                                    "a;b;5;4;0",      "a;b;5;4;0;800;x",
                                    "a;b;8;4;0;800",  "a;b;5;0;0;800",
                                    "a;b;5;4;5;800",  "a;b;-5;4;0;800",
                                    "a;b;5;4;0;800\n"};
    for (const char* reply : missionReplies) {
        SCOPED_TRACE(reply);
        // The reply is set before the fetch starts, since the server reads it when it answers.
        server.Mission(reply);
        missions->StartShowMessage(false);
        ASSERT_TRUE(FetchesDone());
        EXPECT_TRUE(NoContentShown(*missions));
        EXPECT_EQ(missions->buttonLabel(), DailyRecordBox::ButtonLabel::apply);
        EXPECT_EQ(Modules::profile.dataMissionsUse, "");
        EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "");
    }
    // The accepted form is five fields, as in "VAN;1;1,3;C11;2026-12-25". These have four fields,
    // six fields, an empty word, a range without its comma, a second field of 5, a character that
    // is no letter, and a range running from 3 down to 1.
    const char* challengeReplies[] = {"VAN;1;1,3;x",   "VAN;1;1,3;x;y;z", ";1;1,3;x;y",   "VAN;1;13;x;y",
                                      "VAN;5;1,3;x;y", "V?N;1;1,3;x;y",   "VAN;1;3,1;x;y"};
    for (const char* reply : challengeReplies) {
        SCOPED_TRACE(reply);
        server.Challenge(reply);
        challenge->StartShowMessage(false);
        ASSERT_TRUE(FetchesDone());
        EXPECT_TRUE(NoContentShown(*challenge));
        EXPECT_EQ(Modules::profile.dataChallengeUse, "");
    }
    // With no record the button only closes the box.
    page->ButtonMissionsClick();
    // Any fetch has to end before the press, so that the button acts on a settled box.
    ASSERT_TRUE(FetchesDone());
    missions->ButtonApplyCancelClick();
    EXPECT_EQ(Modules::profile.dataMissionsUse, "");
}

TEST_F(MissionsBoxTest, ApplyTakesTheOfferAndCancelDropsTheRecordAndAsksAgain) {
    // With the automatic take switched off before the scene loads, the launch's record stays an
    // offer in dataMissionsNew until Apply is pressed.
    Modules::missions.autoGetMissions = false;
    server.Mission("M01;d;1;5;1;2");
    LoadMainScene();
    ASSERT_TRUE(FetchesDone());
    EXPECT_EQ(Modules::profile.dataMissionsUse, "") << "offered only";
    EXPECT_EQ(Modules::missions.dataMissionsNew, "M01;d;1;5;1;2");
    EXPECT_EQ(missions->textApplyCancel->text(), "Apply");
    missions->ButtonApplyCancelClick();
    EXPECT_EQ(Modules::profile.dataMissionsUse, "M01;d;1;5;1;2");
    EXPECT_EQ(missions->textApplyCancel->text(), "Cancel");

    // Cancel, then close the box before the new reply arrives: no active record afterwards.
    server.hold_ = true;
    // Counted before the press, so the comparison below shows exactly one further request: closing
    // the box neither prevents it nor causes another.
    const std::size_t asked = server.Asked("/GetMissions.php");
    missions->ButtonApplyCancelClick();
    missions->ButtonCloseClick();
    // The reply is still held here, so the record is dropped from profile and store by the press
    // itself, not by the answer.
    EXPECT_EQ(Modules::profile.dataMissionsUse, "");
    EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "");
    server.hold_ = false;
    ASSERT_TRUE(FetchesDone());
    EXPECT_EQ(server.Asked("/GetMissions.php"), asked + 1);
    EXPECT_EQ(Modules::profile.dataMissionsUse, "") << "the new reply is only offered";
}

TEST_F(MissionsBoxTest, OneFetchAtATimePerBox) {
    // Held from before the load, so the launch's own fetches stay unanswered through all five
    // rounds below. The single request counted for each path at the end is then the launch's.
    server.hold_ = true;
    LoadMainScene();
    for (int i = 0; i < 5; ++i) {
        page->ResetGame();
        missions->StartShowMessage(true);
        world->Step(0.1f);
    }
    server.hold_ = false;
    ASSERT_TRUE(FetchesDone());
    EXPECT_EQ(server.Asked("/GetMissions.php"), 1u);
    EXPECT_EQ(server.Asked("/GetChallenge.php"), 1u);
}

TEST_F(MissionsBoxTest, ACompletedRecordIsRefusedUntilANewDay) {
    // The guard compares the reply with the last completed record, so both texts are the same
    // here. They are set before the load because the first fetch already meets them.
    Modules::profile.dataMissionsOld = "M05;d;5;4;0;800";
    server.Mission("M05;d;5;4;0;800");
    Modules::run.newMissions = false;
    LoadMainScene();
    ASSERT_TRUE(FetchesDone());
    EXPECT_EQ(Modules::profile.dataMissionsUse, "");
    EXPECT_TRUE(NoContentShown(*missions));
    // Only this flag changes and the reply stays the same, so the flag alone lifts the refusal.
    Modules::run.newMissions = true;  // a launch on a later day
    missions->StartShowMessage(false);
    ASSERT_TRUE(FetchesDone());
    EXPECT_EQ(Modules::profile.dataMissionsUse, "M05;d;5;4;0;800");
}

// A mission of four tokens in one run, its panel as it goes, and the reward when the fourth is taken.
TEST_F(MissionsBoxTest, AMissionIsProgressedByItsTokensAndPaid) {
    server.Mission("M05;d;5;4;0;800");
    server.Challenge("BOOK;0;10,11;x;y");
    LoadMainScene();
    ASSERT_TRUE(FetchesDone());
    page->ResetGame();  // a run's set-up
    EXPECT_EQ(Modules::missions.totalBonusChallenge, 10) << "a range of 10 and 11 always gives 10";
    // Read after the run's set-up and before any token, so the difference at the end is the reward
    // alone.
    const int coins = Modules::profile.totalCoin;
    GameObject* panel = Modules::scene.panelMissions.Get();
    // The panel reads "1/4", "2/4" and "3/4", and stays visible while the mission is unfinished.
    for (int token = 1; token <= 3; ++token) {
        AdvanceMissions();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(panel->transform()
                      ->Find("TextMissions/TextMissions")
                      ->gameObject()
                      ->GetComponent<ui::Text>()
                      ->text(),
                  std::to_string(token) + "/4");
    }
    // The fourth token completes the mission in one call: the panel hides, 800 coins are added,
    // and the record moves from dataMissionsUse to dataMissionsOld, the value the repeat guard
    // checks.
    AdvanceMissions();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Modules::profile.totalCoin, coins + 800);
    EXPECT_EQ(Modules::profile.dataMissionsUse, "");
    EXPECT_EQ(Modules::profile.dataMissionsOld, "M05;d;5;4;0;800");
    EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissionsOld", true), "M05;d;5;4;0;800");

    // The challenge panel: the word's letters, those collected in yellow.
    AdvanceChallenge("B", 0);
    // The second argument is the letter's position in "BOOK": 1 for the first O, where the second
    // O would be 2.
    AdvanceChallenge("O", 1);
    AdvanceChallenge("O", 1);  // set up for the first O: does not count for the second
    GameObject* content = Modules::scene.panelChallenge->transform()->Find("Content")->gameObject();
    int yellow = 0, blue = 0, letters = 0;
    for (Transform* child : content->transform()->children()) {
        // Hidden children are not part of the word shown, so they must not enter the count.
        if (!child->gameObject()->activeSelf()) continue;
        const ui::Text* text = child->gameObject()->GetComponent<ui::Text>();
        if (!text) continue;  // the strip under the letters
        ++letters;
        yellow += text->color == MissionsService::kLetterCollected;
        blue += text->color == MissionsService::kLetterToCollect;
    }
    // B and the first O are yellow, the second O and K blue. Since 2 + 2 makes up all four
    // letters, none is left in some third colour.
    EXPECT_EQ(letters, 4);
    EXPECT_EQ(yellow, 2);
    EXPECT_EQ(blue, 2);
}

}  // namespace
}  // namespace qr
