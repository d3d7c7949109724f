// The hero's clip choice on the real "Hero001" template: the clip and speed of every action in every
// running mode, the jump alternatives, the hand-back to running after a one-shot, the mode changes of
// the power-ups, the permission checks, and the mirror to a state-machine animator.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/runner/hero_controller.h"
#include "game/runner/huanpi_ani.h"
#include "game/state/modules.h"
#include "scenes/characters/character_templates.h"
#include "tests/support/fake_services.h"

namespace qr {
namespace {

using T = TypeAniRun;

// Fixture for driving a HeroController by hand: each test sets typeAniRun, mesAniRunNow and the
// Modules flags itself, calls one of the hero's animation methods, then reads back the recorded
// type and the state of the Animation player. Because the component is disabled, a finished clip
// is handed on only when a test calls ReturnRunBasic itself.
class HeroAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Modules is global state shared by the tests in this process, so it is reset before the
        // world is built as well as in TearDown; otherwise flags such as useMagnet or usePower
        // could leak from one test into the next.
        Modules::RestoreInitialValues();
        world = std::make_unique<World>(11);
        Modules::world = world.get();
        // The fakes take a reference to the world, so the world must exist before them. The
        // templates must also be registered before Instantiate can find "Hero001".
        services = std::make_unique<fakes::FakeServices>(*world);
        characters::RegisterCharacterTemplates(*world);
        GameObject* object = world->Instantiate("Hero001", Vec3::Zero(), Quat::Identity());
        hero = object->GetComponent<HeroController>();
        // The clips are driven by hand here: no movement, no physics.
        hero->SetEnabled(false);
        // The body is optional here. When there is one, it must not pull the hero down while
        // Frames steps the world to advance the clips.
        if (auto* body = object->GetComponent<Rigidbody>()) {
            body->isKinematic = true;
            body->useGravity = false;
        }
        Modules::run.statusGame = StatusGame::play;
    }
    // The world goes first, while the services and the Modules state its objects may use are still
    // there. The raw hero pointer dangles from here on; the next test gets a new fixture object
    // and a new hero.
    void TearDown() override {
        world.reset();
        services.reset();
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }

    // Dereferences aniHero without a check, so it must not be called once a test has cleared that
    // reference, as the last step of MissingClipsPlayNothing does.
    Animation& player() const { return *hero->aniHero.Get(); }
    // The clip playing now ("" when none).
    std::string Playing() const {
        // Returns the first match in the order of characters_All, so the answer is clear only if a
        // new clip replaces the old one. Clips outside that list, such as the menu, death and
        // balloon clips, are not looked for. Entries are dereferenced unchecked: do not call this
        // after setting a listed clip to null.
        for (const ClipPtr& clip : characters_All())
            if (player().IsPlaying(clip->name())) return clip->name();
        return "";
    }
    std::vector<ClipPtr> characters_All() const;
    // Advances the whole world, and with it the clips, in fixed steps of a sixtieth of a second:
    // Frames(30) is half a second of play.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(1.0f / 60.0f);
    }

    std::unique_ptr<World> world;
    std::unique_ptr<fakes::FakeServices> services;
    // Not owned: the component belongs to the instantiated object and lives as long as the world.
    HeroController* hero = nullptr;
};

// Reads the hero's fields anew on each call, so a clip replaced during a test is seen. A clip
// field added to the hero must be added here too, or Playing cannot report it.
std::vector<ClipPtr> HeroAnimationTest::characters_All() const {
    std::vector<ClipPtr> all;
    for (const ClipPtr* c :
         {&hero->aniRunNormal,       &hero->aniRunMagnet,        &hero->aniRunSkis,
          &hero->aniRunSkisMagnet,   &hero->aniRunRocket,        &hero->aniRunRocketMagnet,
          &hero->aniRunJumper,       &hero->aniRunCable,         &hero->aniRunCableMagnet,
          &hero->aniRunBonus,        &hero->aniLeftNormal,       &hero->aniRightNormal,
          &hero->aniLeftMagnet,      &hero->aniRightMagnet,      &hero->aniLeftRocket,
          &hero->aniRightRocket,     &hero->aniLeftRocketMagnet, &hero->aniRightRocketMagnet,
          &hero->aniLeftSkis,        &hero->aniRightSkis,        &hero->aniLeftSkisMagnet,
          &hero->aniRightSkisMagnet, &hero->aniFallNormal,       &hero->aniFallMagnet,
          &hero->aniFallSkis,        &hero->aniFallSkisMagnet,   &hero->aniCallSkis,
          &hero->aniSideLeft,        &hero->aniSideRight})
        all.push_back(*c);
    // These actions have several alternatives, so each field is a list and all of its entries are
    // appended.
    for (const auto* list :
         {&hero->aniJumpNormal, &hero->aniJumpPower, &hero->aniJumpMagnet, &hero->aniJumpMagnetPower,
          &hero->aniJumpSkis, &hero->aniJumpSkisPower, &hero->aniJumpSkisMagnet,
          &hero->aniJumpSkisMagnetPower, &hero->aniDownNormal, &hero->aniDownMagnet, &hero->aniDownSkis,
          &hero->aniDownSkisMagnet, &hero->aniLeftCable, &hero->aniRightCable, &hero->aniLeftCableMagnet,
          &hero->aniRightCableMagnet})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

// The set drops order and repeats: two entries with the same clip name count as one alternative
// when the draws are compared with it.
std::set<std::string> Names(const std::vector<ClipPtr>& list) {
    std::set<std::string> names;
    for (const ClipPtr& c : list)
        names.insert(c->name());
    return names;
}

// Picks the hero method a table row calls; left and right both go to PlayAniSide, with true for
// left.
enum class Action { run, jump, left, right, roll, fall };

// One row of the table: mode and power are written to the hero and to Modules before the call, and
// the other fields after action are what must come out. Speed and loop are not looked at when
// played is T::none.
struct ChoiceCase {
    T mode;
    bool power;
    Action action;
    T played;  // T::none: nothing is played
    float speed;
    bool loop;
};

// Clip choice by action and running mode, with the default speed factors (numSpeedAni 3,
// moreSpeedAni 0, maxSpeedAni 1.75).
const ChoiceCase kChoices[] = {
    {T::runNormal, false, Action::run, T::runNormal, 1.75f, true},
    {T::runNormal, false, Action::jump, T::jumpNormal, 5.25f, false},
    {T::runNormal, true, Action::jump, T::jumpPower, 6.0f, true},
    {T::runNormal, false, Action::left, T::moveNormalLeft, 2.25f, false},
    {T::runNormal, false, Action::right, T::moveNormalRight, 2.25f, false},
    {T::runNormal, false, Action::roll, T::downNormal, 3.0f, false},
    {T::runNormal, false, Action::fall, T::fallNormal, 3.0f, false},
    {T::runMagnet, false, Action::run, T::runMagnet, 1.75f, true},
    {T::runMagnet, false, Action::jump, T::jumpMagnet, 5.25f, false},
    {T::runMagnet, true, Action::jump, T::jumpMagnetPower, 6.0f, true},
    {T::runMagnet, false, Action::left, T::moveMagnetLeft, 2.25f, false},
    {T::runMagnet, false, Action::roll, T::downMagnet, 3.0f, false},
    {T::runMagnet, false, Action::fall, T::fallMagnet, 3.0f, false},
    {T::runSkis, false, Action::run, T::runSkis, 1.75f, true},
    {T::runSkis, false, Action::jump, T::jumpSkis, 5.25f, false},
    {T::runSkis, true, Action::jump, T::jumpSkisPower, 5.25f, false},  // the board's super jump plays once
    {T::runSkis, false, Action::right, T::moveSkisRight, 2.25f, false},
    {T::runSkis, false, Action::roll, T::downSkis, 3.0f, false},
    {T::runSkis, false, Action::fall, T::fallSkis, 3.0f, false},
    {T::runSkisMagnet, false, Action::jump, T::jumpSkisMagnet, 5.25f, false},
    {T::runSkisMagnet, true, Action::jump, T::jumpSkisMagnetPower, 5.25f, false},
    {T::runSkisMagnet, false, Action::left, T::moveSkisMagnetLeft, 2.25f, false},
    {T::runSkisMagnet, false, Action::roll, T::downSkisMagnet, 3.0f, false},
    {T::runSkisMagnet, false, Action::fall, T::fallSkisMagnet, 3.0f, false},
    {T::runRocket, false, Action::run, T::runRocket, 1.75f, true},
    {T::runRocket, false, Action::left, T::moveRocketLeft, 2.25f, false},
    {T::runRocket, false, Action::jump, T::none, 0, false},
    {T::runRocket, false, Action::roll, T::none, 0, false},
    {T::runRocket, false, Action::fall, T::none, 0, false},
    {T::runRocketMagnet, false, Action::right, T::moveRocketMagnetRight, 2.25f, false},
    {T::runCable, false, Action::run, T::runCable, 1.75f, true},
    {T::runCable, false, Action::left, T::moveCableLeft, 2.25f, false},
    {T::runCableMagnet, false, Action::right, T::moveCableMagnetRight, 2.25f, false},
    {T::runJumper, false, Action::run, T::runJumper, 1.75f, true},
    {T::runJumper, false, Action::left, T::none, 0, false},
    {T::runBonus, false, Action::run, T::none, 0, false},
    {T::runBonus, false, Action::right, T::none, 0, false},
};

// Runs every row on the same hero, so the start of the loop has to undo what the row before left
// behind.
TEST_F(HeroAnimationTest, ClipChoicePerActionAndMode) {
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " action "
                                        << static_cast<int>(c.action) << " power " << c.power);
        // Without the stop, a clip from the previous row would still be playing and a row that
        // expects silence would fail.
        player().Stop();
        hero->typeAniRun = c.mode;
        // Starting from none lets the rows with T::none prove that a refused action leaves the
        // recorded type untouched, not just that no clip is heard.
        hero->mesAniRunNow = T::none;
        Modules::run.usePower = c.power;
        switch (c.action) {
            case Action::run:
                hero->PlayAniRun();
                break;
            case Action::jump:
                hero->PlayAniJump();
                break;
            case Action::left:
                hero->PlayAniSide(true);
                break;
            case Action::right:
                hero->PlayAniSide(false);
                break;
            case Action::roll:
                hero->PlayAniDown();
                break;
            case Action::fall:
                hero->SetAniFalling();
                break;
        }
        // The recorded type and the clip really playing are checked separately, since the hero
        // keeps the one and the Animation player the other.
        EXPECT_EQ(hero->mesAniRunNow, c.played);
        const std::string name = Playing();
        if (c.played == T::none) {
            EXPECT_EQ(name, "");
            continue;
        }
        // Fatal on purpose: with an empty name the state lookup below would have nothing to find,
        // and its result is dereferenced.
        ASSERT_NE(name, "");
        const AnimationState* state = player().State(name);
        EXPECT_FLOAT_EQ(state->speed, c.speed);
        EXPECT_EQ(state->wrapMode, c.loop ? WrapMode::Loop : WrapMode::Once);
    }
    Modules::run.usePower = false;
    // The table shows that the rocket has no fall clip; this checks that the hero's status changes
    // regardless.
    hero->typeAniRun = T::runRocket;
    hero->SetAniFalling();
    EXPECT_EQ(hero->statusHero, StatusHero::fall);  // set even when no fall clip plays
}

// The loop speed is numSpeedAni plus moreSpeedAni, limited by maxSpeedAni. The first part lifts
// the cap out of the way, the second brings it back.
TEST_F(HeroAnimationTest, RunningLoopSpeedFollowsTheGameAndIsCapped) {
    Modules::tuning.moreSpeedAni = 0.2f;
    Modules::tuning.maxSpeedAni = 5;
    hero->PlayAniRun();
    // 3 + 0.2 = 3.2, which is below the cap of 5 and so comes through unchanged.
    EXPECT_FLOAT_EQ(player().State(hero->aniRunNormal->name())->speed, 3.2f);
    // The sum is now 10 + 0.2 = 10.2, far above the restored cap, so the result must be exactly
    // 1.75.
    hero->numSpeedAni = 10;
    Modules::tuning.maxSpeedAni = 1.75f;
    hero->PlayAniRun();
    EXPECT_FLOAT_EQ(player().State(hero->aniRunNormal->name())->speed, 1.75f);
}

TEST_F(HeroAnimationTest, JumpAlternativesAreDrawnFromTheList) {
    // With a single entry the draw would have nothing to choose, and the checks below would pass
    // without showing anything.
    ASSERT_GE(hero->aniJumpNormal.size(), 2u);
    const std::set<std::string> allowed = Names(hero->aniJumpNormal);
    std::set<std::string> seen;
    // Enough draws to make a missing alternative very unlikely: with two entries drawn evenly, one
    // of them stays out of 60 draws with a chance of 2 to the power of -59.
    for (int i = 0; i < 60; ++i) {
        // Puts the recorded type back to running, so that each jump starts from the run and not
        // from the jump before it.
        hero->mesAniRunNow = T::runNormal;
        hero->PlayAniJump();
        const std::string name = Playing();
        EXPECT_TRUE(allowed.count(name)) << name;
        seen.insert(name);
    }
    EXPECT_EQ(seen, allowed);  // every alternative comes up
    // Hoverbike side steps draw from their lists too.
    hero->typeAniRun = T::runCable;
    // The jump names must go, or the comparison with the cable list would fail on them.
    seen.clear();
    for (int i = 0; i < 40; ++i) {
        hero->PlayAniSide(true);
        seen.insert(Playing());
    }
    // Equality covers both directions: no clip from outside the list was played, and none of the
    // list was left out.
    EXPECT_EQ(seen, Names(hero->aniLeftCable));
}

TEST_F(HeroAnimationTest, OneShotClipsHandBackToTheRunningLoop) {
    hero->PlayAniRun();
    hero->PlayAniSide(false);
    ASSERT_EQ(hero->mesAniRunNow, T::moveNormalRight);
    // Two frames are about 0.03 s, well inside the 0.2 s the side step lasts.
    Frames(2);
    hero->ReturnRunBasic();
    EXPECT_EQ(hero->mesAniRunNow, T::moveNormalRight) << "still playing: no hand-back yet";
    Frames(30);  // 0.45 clip seconds at 2.25 take 0.2 s
    // Confirms the precondition first: the hand-back below must come from a clip that has run out,
    // not from one cut short.
    ASSERT_FALSE(player().isPlaying());
    hero->ReturnRunBasic();
    EXPECT_EQ(hero->mesAniRunNow, T::runNormal);
    EXPECT_EQ(Playing(), hero->aniRunNormal->name());
    EXPECT_EQ(hero->statusHero, StatusHero::run);

    // A jump clip that ends in mid-air holds its last frame until the landing.
    hero->PlayAniJump();
    // One second, after which the jump clip must have run out although no landing has been
    // reported.
    Frames(60);
    ASSERT_FALSE(player().isPlaying());
    hero->ReturnRunBasic();
    // The end of the clip is not enough for a jump: ReturnRunBasic leaves the type alone, and only
    // the explicit SetReturnRunBasic call below brings the run back.
    EXPECT_EQ(hero->mesAniRunNow, T::jumpNormal);
    hero->SetReturnRunBasic(false);  // the landing
    EXPECT_EQ(hero->mesAniRunNow, T::runNormal);

    // A loop is never handed back, even when it has been made to stop.
    player().Stop();
    // The recorded type differs from the hero's mode, which is still runNormal, so a wrong
    // hand-back would show up as a change to runNormal.
    hero->mesAniRunNow = T::runMagnet;
    hero->ReturnRunBasic();
    EXPECT_EQ(hero->mesAniRunNow, T::runMagnet);
}

// Two values are followed here: typeAniRun is the mode the hero returns to, and mesAniRunNow is
// what is playing at the moment. During a one-shot they differ.
TEST_F(HeroAnimationTest, PowerUpsChangeTheRunningMode) {
    hero->SetAniAddRocket();
    EXPECT_EQ(hero->typeAniRun, T::runRocket);
    // The magnet combines with the mode already in force: on the rocket it gives runRocketMagnet,
    // and taking it off leads back to the rocket and not to the plain run.
    hero->SetAniAddMagnet();
    EXPECT_EQ(hero->typeAniRun, T::runRocketMagnet);
    EXPECT_EQ(Playing(), hero->aniRunRocketMagnet->name());
    hero->SetAniRemoveMagnet();
    EXPECT_EQ(Playing(), hero->aniRunRocket->name());
    // With the rocket gone, the flag decides the mode underneath: useMagnet on gives runMagnet.
    // The fall clip plays first, so the recorded type is fallRocket meanwhile.
    Modules::run.useMagnet = true;
    hero->SetAniRemoveJumperRocketCable();
    EXPECT_EQ(hero->typeAniRun, T::runMagnet);
    EXPECT_EQ(hero->mesAniRunNow, T::fallRocket);

    // The hoverboard: summon clip, then the board loop when it ends.
    Modules::run.useMagnet = false;
    hero->typeAniRun = T::runNormal;
    hero->SetAniUseSkis();
    EXPECT_EQ(hero->typeAniRun, T::runSkis);
    EXPECT_EQ(hero->mesAniRunNow, T::callSkis);
    // 1.5 / 3 = 0.5 s, or 30 frames; 40 leave a margin, so the summon clip is over before the
    // hand-back is asked for.
    Frames(40);  // 1.5 clip seconds at 3
    hero->ReturnRunBasic();
    EXPECT_EQ(Playing(), hero->aniRunSkis->name());
    // SetAniAfterFall has to keep the board mode while the board is in use.
    Modules::run.useSkis = true;
    hero->SetAniAfterFall();
    EXPECT_EQ(hero->typeAniRun, T::runSkis);
    hero->SetAniRemoveSkis();
    EXPECT_EQ(hero->typeAniRun, T::runNormal);

    // Without a summon clip the board loop plays once and holds.
    hero->aniCallSkis = nullptr;
    // Playing() cannot be used from here on, because it would dereference the cleared aniCallSkis;
    // the state is looked up by name instead.
    hero->SetAniUseSkis();
    EXPECT_EQ(hero->mesAniRunNow, T::runSkis);
    EXPECT_EQ(player().State(hero->aniRunSkis->name())->wrapMode, WrapMode::Once);

    // The bonus start leaves runNormal as the mode to go back to, although the board was in use
    // just before.
    hero->SetAniAddBonus();
    EXPECT_EQ(hero->typeAniRun, T::runNormal);
    EXPECT_EQ(hero->mesAniRunNow, T::runBonus);
    EXPECT_FALSE(hero->CheckAniRunBasic());  // the bonus start is a one-shot
}

// Follows the chain of balloon clips: ReturnRunBasic turns the finished lift into the looping
// ride, and the finished landing into the run. The game state starts as flyScene because the
// landing's hand-back is what must set it to play.
TEST_F(HeroAnimationTest, BalloonLiftTurnsIntoTheRide) {
    Modules::run.statusGame = StatusGame::flyScene;
    hero->SetAniAddBalloon();
    EXPECT_EQ(hero->mesAniRunNow, T::balloonUp);
    Frames(40);
    hero->ReturnRunBasic();
    EXPECT_EQ(hero->mesAniRunNow, T::balloonDriver);
    EXPECT_EQ(player().State(hero->aniDriver->name())->wrapMode, WrapMode::Loop);
    // The fake balloon service counts the calls, so exactly one ride must have been asked for.
    EXPECT_EQ(services->balloon.flights, 1) << "the end of the lift starts the ride up";
    // The fake does not bring the hero down, so the landing clip is started by hand.
    hero->CallAniNew(hero->aniMoveDown, T::balloonDown, false, 1, 0, -1);
    Frames(40);
    hero->ReturnRunBasic();
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
    EXPECT_EQ(hero->mesAniRunNow, T::runNormal);
}

// Checks the five permission queries against the recorded type and the rocket and board flags.
// Nothing is played, so the answers cannot depend on a running clip.
TEST_F(HeroAnimationTest, PermissionChecks) {
    // The first three fields are the input; the others are the expected answers, in the order in
    // which the loop asks for them.
    struct Case {
        T now;
        bool rocket;
        bool skis;
        bool runBasic, returnRun, jump, down, useSkis;
    };
    // The rows differ in telling ways: a board jump forbids the return to running and another jump
    // but allows a roll; a side step may return although it is no basic run; a board in use
    // forbids only a second board; the rocket forbids jump, roll and board.
    const Case cases[] = {
        {T::runNormal, false, false, true, true, true, true, true},
        {T::runJumper, false, false, true, true, true, true, true},
        {T::runBonus, false, false, false, true, true, true, true},
        {T::jumpSkisMagnetPower, false, false, false, false, false, true, true},
        {T::fallJumper, false, false, false, false, true, true, true},
        {T::moveNormalLeft, false, false, false, true, true, true, true},
        {T::none, false, true, false, true, true, true, false},
        {T::runRocket, true, false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.now));
        hero->mesAniRunNow = c.now;
        Modules::run.useRocket = c.rocket;
        Modules::run.useSkis = c.skis;
        EXPECT_EQ(hero->CheckAniRunBasic(), c.runBasic);
        EXPECT_EQ(hero->CheckAniAllowReturnRun(), c.returnRun);
        EXPECT_EQ(hero->CheckAniAllowJump(), c.jump);
        EXPECT_EQ(hero->CheckAniAllowDown(), c.down);
        EXPECT_EQ(hero->CheckAniAllowSkis(), c.useSkis);
    }
}

TEST_F(HeroAnimationTest, MissingClipsPlayNothing) {
    // A marker that none of the calls below would record, so any wrongly written type is noticed.
    hero->mesAniRunNow = T::seeSideLeft;
    hero->aniDieFront = nullptr;
    hero->PlayAniDie(TypeFalling::front);
    EXPECT_EQ(hero->mesAniRunNow, T::seeSideLeft);
    // The lookup by name must fail before anything is recorded; otherwise the type would now read
    // runNormal.
    hero->CallAniNew(std::string_view("NoSuchClip"), T::runNormal, true, 1, 0, -1);
    EXPECT_EQ(hero->mesAniRunNow, T::seeSideLeft);
    // A missing menu clip reports a play time of 0, so a caller that waits for that time does not
    // wait at all.
    EXPECT_EQ(hero->CallAniMenu("NoSuchClip", 1, true), 0.0f);
    // Must stay last: from here on player() has nothing to dereference.
    hero->aniHero = nullptr;
    hero->PlayAniRun();
    EXPECT_EQ(hero->mesAniRunNow, T::seeSideLeft);
}

TEST_F(HeroAnimationTest, MenuClipsReportTheirPlayTime) {
    const float length = player().State(hero->aniActionMenu)->length();
    // The second argument is the speed, and the result is real time: a clip of 3 seconds at speed
    // 2 would report 1.5.
    EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniActionMenu, 2, true), length / 2);
    EXPECT_TRUE(player().IsPlaying(hero->aniActionMenu));
    EXPECT_EQ(hero->mesAniRunNow, T::runNormal);  // display clips are not recorded
}

TEST_F(HeroAnimationTest, HuanpiAniMirrorsEveryClipByName) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle");
    // State names must equal the clip names, since the mirror finds its state by the name of the
    // clip. No side-step clip is listed, which the last check relies on.
    for (const char* name : {"RunNormal", "ActionMenu", "DieFront"})
        controller->AddState(name);
    auto* animator = hero->gameObject()->AddComponent<Animator>();
    animator->SetController(controller);
    // Added after the Animator, because the mirror's ani is expected to be set as soon as the
    // component exists.
    hero->ha = hero->gameObject()->AddComponent<HuanpiAni>();
    ASSERT_TRUE(hero->ha->ani);  // taken from its own object
    Frames(1);
    hero->PlayAniRun();
    EXPECT_EQ(animator->currentStateName(), "RunNormal");
    // Display clips are mirrored too, even though they leave the hero's recorded type alone.
    hero->CallAniMenu("ActionMenu", 1, true);
    EXPECT_EQ(animator->currentStateName(), "ActionMenu");
    hero->PlayAniDie(TypeFalling::front);
    EXPECT_EQ(animator->currentStateName(), "DieFront");
    hero->PlayAniSide(true);  // no state of that name: the animator stays where it is
    EXPECT_EQ(animator->currentStateName(), "DieFront");
}

}  // namespace
}  // namespace qr
