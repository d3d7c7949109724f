// The follow camera in a real world: following starts only once the opening animation rests in
// "CameraMenuRun", the spring's smoothing time, the height compression under roofs, fixed shots,
// CallStart re-arming, and the runner's calls through the follow-camera service.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/runner/camera_controller.h"
#include "game/state/follow_camera.h"
#include "game/state/modules.h"
#include "game/state/services.h"

namespace qr {
namespace {

// Runs a real CameraController inside a stepped World and compares its position, offsets and
// follow time with worked values. The fixture publishes a fresh world and hero through the global
// Modules before a test and clears them afterwards. MakeCamera builds a camera with an optional
// opening animation, Seconds turns time into fixed frames, and Following combines the two to hand
// over a camera already settled on the hero. Tests then move the hero or call the camera directly,
// stepping the world only where time has to pass.
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec3 kOffset{0, 6.8f, -12};
constexpr Vec3 kAngle{14, 0, 0};

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        world = std::make_unique<World>(5);
        Modules::world = world.get();
        hero = world->CreateObject("Hero");
        Modules::scene.mainCharacter = hero;
        // True counts as open air in the roof rules, so a climbing hero keeps the plain 6.8 offset
        // until a test turns this off.
        Modules::run.allowUseHoverbike = true;
    }
    void TearDown() override {
        world.reset();
        Modules::RestoreInitialValues();
        // Modules outlives the fixture, so its pointer is nulled once the world is gone and cannot
        // be read as a dead address.
        Modules::world = nullptr;
    }
    // A camera whose opening lasts `openingSeconds` (no animator at all when negative).
    CameraController* MakeCamera(float openingSeconds = 0.3f) {
        GameObject* eye = world->CreateObject("MainCamera");
        if (openingSeconds >= 0) {
            auto controller = std::make_shared<AnimatorController>();
            controller->AddState("Opening", MakeClip("Opening", WrapMode::Once, [&](AnimationClip& c) {
                                     // The tween ends on kOffset, which is also the originPoint
                                     // set below, so with the hero at the origin the camera has no
                                     // jump to make when following starts.
                                     c.TweenPosition("", {0, 30, -40}, kOffset, openingSeconds);
                                 }));
            controller->AddState(CameraController::kRestingState);
            controller->AddTransition("Opening", CameraController::kRestingState).AtExitTime(1);
            eye->AddComponent<Animator>()->SetController(controller);
        }
        auto* camera = eye->AddComponent<CameraController>();
        camera->originPoint = kOffset;
        camera->originAngle = kAngle;
        return camera;
    }
    void Seconds(float s) {
        // Rounds to the nearest frame: 0.38 s gives 22.8 + 0.5, cut to 23 frames. Without the
        // half, a quotient just under a whole number would lose a frame.
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i)
            world->Step(kFrame);
    }
    // Starts following and lets the camera settle on the hero.
    CameraController* Following() {
        CameraController* camera = MakeCamera();
        Seconds(0.6f);
        EXPECT_TRUE(camera->mesStartFollow);
        // The extra time lets the smoothing die out, so movement measured later comes from the
        // test's own change.
        Seconds(3);
        return camera;
    }

    std::unique_ptr<World> world;
    GameObject* hero = nullptr;
};

TEST_F(CameraTest, FollowingBeginsOnlyAtACheckThatFindsTheRestingState) {
    CameraController* camera = MakeCamera(0.35f);
    Animator* animator = camera->GetComponent<Animator>();
    // Checks come every 0.1 s; the opening ends at 0.35 s, so the first check that finds it is at 0.4 s.
    Seconds(0.38f);
    EXPECT_EQ(animator->currentStateName(), CameraController::kRestingState);
    EXPECT_FALSE(camera->mesStartFollow);
    // Three more frames make 26, about 0.43 s, which takes the camera past the check due at 0.4 s.
    Seconds(0.05f);
    EXPECT_TRUE(camera->mesStartFollow);
    EXPECT_FALSE(animator->enabled()) << "the animator is switched off at the first success";
    EXPECT_EQ(camera->objectFollow.Get(), hero);
    EXPECT_EQ(camera->deltaPoint, kOffset);
    EXPECT_EQ(camera->originDeltaPoint, kOffset);
    EXPECT_EQ(camera->deltaAngle, kAngle);

    CameraController* never = MakeCamera(-1);
    Seconds(2);
    EXPECT_FALSE(never->mesStartFollow) << "without an opening that rests, the check repeats for ever";
    EXPECT_TRUE(never->IsInvoking(&CameraController::CheckDoneAnimation));
}

TEST_F(CameraTest, SmoothingTimeSetsHowFastTheCameraCatchesUp) {
    const struct {
        float timeFollow;
        float minShare, maxShare;  // of the gap closed in one frame
    } cases[] = {{0.01f, 0.7f, 1.0f}, {0.25f, 0.005f, 0.12f}, {1.0f, 0.0f, 0.02f}};
    for (const auto& c : cases) {
        CameraController* camera = Following();
        camera->timeFollow = c.timeFollow;
        // Speed left over from settling would count toward the first frame, so the share is
        // measured from rest.
        camera->velocityPoint = Vec3::Zero();
        const Vec3 before = camera->transform()->position();
        hero->transform()->SetPosition(hero->transform()->position() + Vec3{5, 0, 0});
        world->Step(kFrame);
        // The hero jumped 5 along x, so a camera that moves 0.5 in the frame has closed a share of
        // 0.1, within the range for 0.25 s.
        const float share = (camera->transform()->position().x - before.x) / 5;
        EXPECT_GE(share, c.minShare) << c.timeFollow;
        EXPECT_LE(share, c.maxShare) << c.timeFollow;
        // Given time, it arrives at the hero plus the offset without passing it.
        Seconds(c.timeFollow * 12 + 0.1f);
        EXPECT_NEAR(camera->transform()->position().x, hero->transform()->position().x, 0.02f);
        // The next case builds its own camera, so this one goes and the hero returns to the
        // origin, where Following expects to settle.
        world->Destroy(camera->gameObject());
        hero->transform()->SetPosition({});
    }
}

TEST_F(CameraTest, RoofsCompressTheHerosClimbs) {
    CameraController* camera = Following();
    // The floor level is -1 and a climb above it costs height / 2.5. A hero at 4 is 5 above and
    // loses 2, so the target is 4 + 4.8 = 8.8, up 3 from 5.8 at floor level. At 13.9 the loss is
    // 14.9 / 2.5 = 5.96, leaving 0.84, and at 14 the whole 6.8 is back.
    const struct {
        const char* what;
        bool open, rocket;
        StatusGame status;
        float heroY;
        float offsetY;  // of the target above the hero
    } cases[] = {
        {"open air: full climb", true, false, StatusGame::play, 4, 6.8f},
        {"roof, on the floor level", false, false, StatusGame::play, -1, 6.8f},
        {"roof, 5 above the floor: target up 3", false, false, StatusGame::play, 4, 6.8f - 2},
        {"roof, just below 15 above", false, false, StatusGame::play, 13.9f, 6.8f - 14.9f / 2.5f},
        {"roof, 15 above: full offset at once", false, false, StatusGame::play, 14, 6.8f},
        {"roof, under the lower floor", false, false, StatusGame::play, -10.7f, 6.8f - 4},
        {"roof, jetpack", false, true, StatusGame::play, 4, 6.8f},
        {"roof, fly scene", false, false, StatusGame::flyScene, 4, 6.8f},
    };
    for (const auto& c : cases) {
        Modules::run.allowUseHoverbike = c.open;
        Modules::run.useRocket = c.rocket;
        Modules::run.statusGame = c.status;
        hero->transform()->SetPosition({0, c.heroY, 0});
        // The target is read right after the hero is placed, with no step between, so smoothing
        // has no part in the result.
        EXPECT_NEAR(camera->TargetPoint().y - c.heroY, c.offsetY, 1e-4f) << c.what;
    }
}

TEST_F(CameraTest, AFixedShotHoldsStillThenFollowsWithItsNewTime) {
    CameraController* camera = Following();
    const Vec3 shot{0, 19.5f, -5.5f};
    camera->SetPointAngle(shot, {25, 0, 0}, 1.0f, 1.0f);
    // Fifty frames are about 0.83 s, inside the 1 s hold. The hero slides to x = 4.9 meanwhile, so
    // a camera that still followed would leave the shot.
    for (int i = 0; i < 50; ++i) {
        hero->transform()->SetPosition({static_cast<float>(i) * 0.1f, 0, 0});
        world->Step(kFrame);
        ASSERT_EQ(camera->transform()->position(), shot) << "frame " << i;
    }
    // Eighteen more frames bring the total to 68, about 1.13 s, which is past the hold.
    Seconds(0.3f);
    EXPECT_TRUE(camera->allowFollow);
    EXPECT_NE(camera->transform()->position(), shot);
    EXPECT_EQ(camera->timeFollow, 1.0f) << "the shot's follow time stays until reset";
    camera->ResetTimeFollow();
    EXPECT_EQ(camera->timeFollow, camera->originTimeFollow);
}

TEST_F(CameraTest, CallStartRestsAtTheOriginAndFollowsTheNewHeroAgain) {
    CameraController* camera = Following();
    // Moves the camera well away from kOffset first, so that CallStart has something to undo.
    hero->transform()->SetPosition({5, 3, 0});
    Seconds(1);
    camera->timeFollow = 0.01f;
    camera->CallStart();
    EXPECT_EQ(camera->transform()->position(), kOffset);
    EXPECT_EQ(camera->deltaPoint, Vec3::Zero());
    EXPECT_EQ(camera->timeFollow, camera->originTimeFollow);
    // The caller swaps the character; the next check (its animator still rests) hands the new one over.
    world->Destroy(hero);
    GameObject* next = world->CreateObject("Hero2");
    Modules::scene.mainCharacter = next;
    // One frame is shorter than the 0.1 s between checks, so the old hero is gone and the new one
    // not yet taken over.
    world->Step(kFrame);
    EXPECT_EQ(camera->transform()->position(), kOffset) << "no hero: the camera stands still";
    Seconds(0.15f);
    EXPECT_EQ(camera->objectFollow.Get(), next);
    EXPECT_EQ(camera->deltaPoint, kOffset);
}

TEST_F(CameraTest, RunnerCallsReachTheCameraUntilItIsDestroyed) {
    CameraController* camera = Following();
    GameServices& services = GameServices::Of(*world);
    services.Provide<IFollowCamera>(*camera);
    IFollowCamera& follow = Modules::Service<IFollowCamera>();
    GameObject* gate = world->CreateObject("GatePoint");
    gate->transform()->SetPosition({0, 2, 30});
    follow.SetObjectFollow(gate);
    follow.SetTimeFollow(0.5f);
    EXPECT_EQ(camera->objectFollow.Get(), gate);
    EXPECT_EQ(camera->timeFollow, 0.5f);
    camera->transform()->SetEulerAngles({30, 0, 0});
    // 30 - 20 leaves 10; the second call would reach -10 and is held at 0. The calls act at once,
    // so no step is needed between them.
    follow.PitchDown(20);
    EXPECT_NEAR(camera->transform()->eulerAngles().x, 10, 1e-3f);
    follow.PitchDown(20);
    EXPECT_NEAR(camera->transform()->eulerAngles().x, 0, 1e-3f) << "never below 0";

    // The `follow` reference must not be used after this line, so the test asks the service
    // registry instead.
    world->Destroy(camera->gameObject());
    EXPECT_FALSE(services.Has<IFollowCamera>()) << "a destroyed camera withdraws itself";
}

}  // namespace
}  // namespace qr
