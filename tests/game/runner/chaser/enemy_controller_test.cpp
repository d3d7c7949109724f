// The police chaser on a hand-moved hero: the replay of the hero's path ten physics steps later, the near
// and far moves with their hiding, the pause, the end-of-run clip and the display clips.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"

namespace qr {
namespace {

// Checks the chaser against a hero whose position and state are set by hand, so that each expected
// place can be worked out from the step number. The fixture builds a disabled hero, a chaser with
// named clips and a child model, then steps once so the chaser has started. Tests usually call
// ReStart to place the chaser, change the hero or the global run values, and step the world. What
// they read back is the recorded path, the chaser's position, the model's active flag and the clip
// being played.
constexpr float kStep = 0.02f;  // one frame = one physics step

// The small rise of "Model" gives the clip a key at `length`, which is the play time the display
// test divides by speed.
ClipPtr Clip(const char* name, float length) {
    return MakeClip(name, WrapMode::Loop, [length](AnimationClip& c) {
        c.Position("Model", {{0, Vec3{}}, {length, Vec3{0, 0.1f, 0}}});
    });
}

class ChaserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        world = std::make_unique<World>(3);
        Modules::world = world.get();
        GameObject* heroObject = world->CreateObject("Hero");
        hero = heroObject->AddComponent<HeroController>();
        hero->SetEnabled(false);  // moved by hand: the chaser only reads its position and state
        Modules::scene.mainCharacter = heroObject;
        GameObject* chaserObject = world->CreateObject("Police");
        // The clips address this child by its name, and its active flag is what tells the tests
        // whether the chaser is shown.
        model = world->CreateObject("Model", chaserObject->transform());
        auto* player = chaserObject->AddComponent<Animation>();
        // Keeps clips from starting on their own, so whatever plays was started by the chaser.
        player->playAutomatically = false;
        // Only the first pair names its type; the list takes its element type from it. There is
        // deliberately no clip for sideways moves, which the display test relies on.
        for (auto [name, length] : {std::pair{"IdleStart", 1.0f},
                                    {"Run", 0.8f},
                                    {"Jump", 0.6f},
                                    {"Fall", 0.5f},
                                    {"Stan", 1.0f},
                                    {"Attack", 1.0f}})
            player->AddClip(Clip(name, length));
        chaser = chaserObject->AddComponent<EnemyController>();
        chaser->pointX = 0;
        chaser->pointZNear = -6;
        chaser->pointZFar = -30;
        Modules::run.statusGame = StatusGame::play;
        // 1 is the near distance and 2 the far one; ReStart reads this to choose where the chaser
        // is placed.
        Modules::run.distanceEnemy = 1;
        Step();  // Start
    }
    void TearDown() override {
        world.reset();
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(kStep);
    }
    Vec3 Pos() const { return chaser->transform()->position(); }
    // Goes through the chaser's own reference, so the tests look at the player the chaser really
    // drives.
    Animation* player() const { return chaser->aniEnemy.Get(); }

    std::unique_ptr<World> world;
    HeroController* hero = nullptr;
    EnemyController* chaser = nullptr;
    GameObject* model = nullptr;
};

TEST_F(ChaserTest, ReplaysTheHerosPathNineStepsLater) {
    hero->transform()->SetPosition({5, 0, 0});  // the right lane at the restart
    chaser->ReStart(false);
    EXPECT_EQ(Pos(), Vec3(0, 0, -6)) << "placed at pointX, the hero's height and the near distance";
    EXPECT_TRUE(model->activeSelf());
    // The offset is hero minus chaser at the restart: 5 - 0 across and 0 - (-6) along z. It is
    // subtracted from the replayed points.
    EXPECT_EQ(chaser->detalPoint, Vec3(5, 0, 6));
    // Step k records the hero at x = 5 - 0.5 k, y = 0.1 k.
    for (int k = 1; k <= 30; ++k) {
        hero->transform()->SetPosition({5 - 0.5f * static_cast<float>(k), 0.1f * static_cast<float>(k), 0});
        hero->statusHero = k == 12 ? StatusHero::jump : StatusHero::run;
        Step();
        SCOPED_TRACE(k);
        if (k < 10) {
            EXPECT_FLOAT_EQ(chaser->pointNewEnemy.x, 0) << "keeps to its placing point";
            EXPECT_FLOAT_EQ(chaser->pointNewEnemy.y, 0);
        } else {
            // Step 10 replays step 1: the hero was at x = 4.5, and 4.5 - 5 gives -0.5. The delay
            // is therefore nine steps.
            const int replayed = k - 9;
            EXPECT_FLOAT_EQ(chaser->pointNewEnemy.x, -0.5f * static_cast<float>(replayed));
            EXPECT_NEAR(chaser->pointNewEnemy.y, 0.1f * static_cast<float>(replayed), 1e-5f);
        }
        // At step 10 the point of step 1 has been taken out and those of steps 2 to 10 wait, which
        // makes nine.
        EXPECT_LE(chaser->stepHero.size(), 9u);
        if (k == 21) {
            EXPECT_EQ(chaser->mesRunAniNow, StatusHero::jump) << "the jump of step 12 replayed at step 21";
            EXPECT_TRUE(player()->IsPlaying("Jump"));
        }
    }
    EXPECT_FLOAT_EQ(Pos().z, -6) << "following never changes z";
    // Over: the follow x is the hero's lane anchor.
    hero->oldPointBefore = {5, 0, 0};
    Modules::run.statusGame = StatusGame::over;
    Step();
    // The hero itself stands at x = -10 after 30 steps, so 5 can only come from the anchor, used
    // without subtracting the offset.
    EXPECT_FLOAT_EQ(chaser->pointNewEnemy.x, 5);
}

TEST_F(ChaserTest, NearAndFarMovesShowAndHide) {
    chaser->ReStart(false);
    Modules::run.distanceEnemy = 0;
    Step(5);
    EXPECT_FALSE(chaser->mesMoveNearFar) << "0 starts no move";
    EXPECT_FLOAT_EQ(Pos().z, -6);
    // Falls back: runs to the far distance, hidden on arrival.
    Modules::run.distanceEnemy = 2;
    Step();
    EXPECT_TRUE(chaser->mesMoveNearFar);
    EXPECT_TRUE(model->activeSelf());
    // Stops the far move partway, so that the change of distance below has to turn it round.
    Step(10);
    // 2 → 1 mid-move: back toward near, shown, never hidden.
    const float midZ = Pos().z;
    EXPECT_LT(midZ, -6);
    Modules::run.distanceEnemy = 1;
    Step();
    EXPECT_EQ(chaser->sightCheckMove, 1);
    EXPECT_GT(Pos().z, midZ);
    Modules::run.distanceEnemy = 2;
    const int maxFrames = 200;
    int frames = 0;
    // The move toward near is still running here, so the loop is entered and the first step turns
    // it back. The frame limit keeps a move that never ends from hanging the test; the z check
    // below would then fail.
    while (chaser->mesMoveNearFar && frames++ < maxFrames) {
        EXPECT_TRUE(model->activeSelf()) << "hidden only when the far move ends";
        Step();
    }
    EXPECT_FLOAT_EQ(Pos().z, -30);
    EXPECT_FALSE(model->activeSelf());
    // The bonus road keeps it hidden.
    Modules::run.useBonus = true;
    chaser->ShowMesh();
    EXPECT_FALSE(model->activeSelf());
    // Caught: jumps near at once, keeping its x, and shows.
    Modules::run.useBonus = false;
    // An x other than pointX shows that the jump changes only z.
    chaser->transform()->SetPosition({2, 0, -30});
    Modules::run.distanceEnemy = 0;
    chaser->SetNearFarPoint(false);
    EXPECT_EQ(Pos(), Vec3(2, 0, -6));
    EXPECT_TRUE(model->activeSelf());
}

TEST_F(ChaserTest, PauseFreezesRecordingAndFollowing) {
    chaser->ReStart(false);
    // Three steps leave the record short of its limit of nine, so further recording would show as
    // growth.
    Step(3);
    const std::size_t recorded = chaser->stepHero.size();
    const Vec3 place = Pos();
    world->time().SetTimeScale(0);
    // The hero is moved while time stands still, so that any recording or following would have
    // something new to pick up.
    hero->transform()->SetPosition({-5, 2, 0});
    Step(30);
    EXPECT_EQ(chaser->stepHero.size(), recorded);
    EXPECT_EQ(Pos(), place);
    Modules::run.statusGame = StatusGame::pause;
    // Time runs again, so from here only the pause state can be holding the recording back.
    world->time().SetTimeScale(1);
    Step(5);
    EXPECT_EQ(chaser->stepHero.size(), recorded) << "nor in the pause state";
}

TEST_F(ChaserTest, EndOfRunClipPlaysOncePerRun) {
    chaser->ReStart(false);
    Modules::run.statusGame = StatusGame::over;
    hero->statusHero = StatusHero::run;
    Step(3);
    EXPECT_FALSE(chaser->overGame) << "waits for a crash state";
    hero->statusHero = StatusHero::fallC;
    Step();
    EXPECT_TRUE(chaser->overGame);
    EXPECT_TRUE(player()->IsPlaying("Attack"));
    // The clip was built to loop, so the chaser itself must have switched it to play once.
    EXPECT_EQ(player()->State("Attack")->wrapMode, WrapMode::Once);
    EXPECT_FLOAT_EQ(player()->State("Attack")->speed, 0.75f);
    // A revival and the next crash play it again.
    Modules::run.statusGame = StatusGame::play;
    // Set before ReStart, which picks the far, hidden placing from it. ReStart also readies the
    // end clip for the next crash.
    Modules::run.distanceEnemy = 2;
    chaser->ReStart(false);
    EXPECT_FALSE(model->activeSelf()) << "a revival starts far, hidden";
    EXPECT_TRUE(player()->IsPlaying("Run"));
    Modules::run.statusGame = StatusGame::over;
    hero->statusHero = StatusHero::fallA;
    Step();
    EXPECT_TRUE(player()->IsPlaying("Stan"));
}

TEST_F(ChaserTest, DisplayClipsReportTheirPlayTime) {
    // The clip lasts 1 s and runs at speed 2, so 1 / 2 = 0.5 s is reported.
    EXPECT_FLOAT_EQ(chaser->CallAniMenu("IdleStart", 2), 0.5f);
    EXPECT_TRUE(player()->IsPlaying("IdleStart"));
    EXPECT_FLOAT_EQ(chaser->CallAniMenu("Missing", 1), 0);
    // Dividing 0.8 s by a speed of 0 would give no usable time, so 0 is reported, as for an
    // unknown clip.
    EXPECT_FLOAT_EQ(chaser->CallAniMenu("Run", 0), 0) << "a held clip reports no play time";
    // A state without a clip of its own changes nothing during play.
    chaser->ReStart(false);
    // No clip was added for a move to the left, so the "Run" started by ReStart must go on.
    chaser->mesRunAniNow = StatusHero::left;
    chaser->PlayAnimation();
    EXPECT_TRUE(player()->IsPlaying("Run"));
}

}  // namespace
}  // namespace qr
