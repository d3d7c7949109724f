// Where the track stood is saved when a run ends, by a crash or by Home from the pause box, and the menu
// lays the track again from there: played on the real game, the values read back from the store.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "tests/scenes/saving/scene_run.h"

namespace qr::testing {
namespace {

class TrackSaving : public SceneRun {
  protected:
    std::string Saved(const char* key) { return SaveLoadData::LoadData(key, true); }
    bool Shown(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }
    // The codes on the track now, nearest first.
    std::string Codes() const { return TerrainController::current->GetListCodeTerrainNow(); }
    // Through the results (tapped on) to the leaderboards page, and home from it, as a player goes.
    void GoHomeFromThePagesAfterTheRun() {
        const struct {
            const Ref<GameObject>& page;
            const char* button;
        } steps[] = {{Modules::scene.containHighScore, "Canvas/ButtonTapToContinue"},
                     {Modules::scene.containOpenBox, "Canvas/ButtonTapScene"},
                     {Modules::scene.containAchievement, "Canvas/ButtonHome"}};
        for (int tries = 0; tries < 20 && Modules::run.statusGame != StatusGame::menu; ++tries) {
            for (const auto& step : steps)
                if (Shown(step.page))
                    if (Transform* t = step.page->transform()->Find(step.button))
                        if (auto* button = t->gameObject()->GetComponent<ui::Button>()) button->Click();
            Seconds(1);
        }
    }
    void ExpectSavedWhereTheRunEnded(const std::string& before, const std::string& codesAtTheEnd) {
        // A fresh player has nothing saved; the run's end saved the stretch it was on, and the menu lays it.
        EXPECT_TRUE(before.empty()) << before;
        const std::string saved = Saved("SaveCodeRunTerrain");
        ASSERT_FALSE(saved.empty()) << "nothing saved at the run's end";
        EXPECT_EQ(codesAtTheEnd.rfind(saved.substr(0, saved.find(';')), 0), 0u)
            << "saved " << saved << ", the track was " << codesAtTheEnd;
        EXPECT_EQ(Codes(), saved) << "the menu lays the saved stretch again";
        EXPECT_NE(Saved("SaveIndexRunTerrain"), "0");
    }
};

TEST_F(TrackSaving, ACrashThatEndsTheRunSavesWhereTheTrackStood) {
    const std::string before = Saved("SaveCodeRunTerrain");
    StartRun();
    RunSafely(15);
    const std::string atTheEnd = Codes();
    hero()->ColliderWithBarrier(TypeFalling::front);
    Seconds(1.2f);
    ASSERT_TRUE(Shown(page->mesSaveMeBox));
    Seconds(3.5f);  // the offer runs out: the run's end and the pages after it
    GoHomeFromThePagesAfterTheRun();
    ASSERT_EQ(Modules::run.statusGame, StatusGame::menu);
    ExpectSavedWhereTheRunEnded(before, atTheEnd);
}

TEST_F(TrackSaving, HomeFromThePauseBoxSavesWhereTheTrackStood) {
    const std::string before = Saved("SaveCodeRunTerrain");
    StartRun();
    RunSafely(15);
    const std::string atTheEnd = Codes();
    page->ButtonPauseGameClick();
    Frames(30);
    ASSERT_TRUE(Shown(page->mesPauseGame));
    page->mesPauseGame->transform()->Find("ButtonHome")->gameObject()->GetComponent<ui::Button>()->Click();
    Frames(5);
    ASSERT_EQ(Modules::run.statusGame, StatusGame::menu);
    ExpectSavedWhereTheRunEnded(before, atTheEnd);
}

}  // namespace
}  // namespace qr::testing
