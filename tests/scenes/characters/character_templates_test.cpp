// The character templates as the game instantiates them: every clip slot of every runner filled with a
// clip of its intended length, the menu clips on the player by name, the officer's clips, the boards,
// and the two small decoration components (random triggers, self-removing effect panels).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/runner/call_ani_random.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/runner/run_effect_panel.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"
#include "scenes/characters/board_looks.h"
#include "scenes/characters/character_clips.h"
#include "scenes/characters/character_rig.h"
#include "scenes/characters/character_templates.h"
#include "scenes/characters/police_looks.h"
#include "tests/support/fake_services.h"

namespace qr {
namespace {

namespace len = characters::clip_length;

// Every test gets a new world with the character templates registered, and the Modules globals
// point at it for just as long.
class CharacterTemplatesTest : public ::testing::Test {
  protected:
    // The order matters: the globals are reset before anything is stored in them, the services are
    // built on an existing world, and Modules::world is set before the templates are registered.
    void SetUp() override {
        Modules::RestoreInitialValues();
        world = std::make_unique<World>(5);
        services = std::make_unique<fakes::FakeServices>(*world);
        Modules::world = world.get();
        characters::RegisterCharacterTemplates(*world);
    }
    void TearDown() override {
        // The world goes while the services still exist, so whatever its objects do during
        // destruction can still reach them. The globals are reset after both are gone.
        world.reset();
        services.reset();
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }
    GameObject* Make(const std::string& name) {
        return world->Instantiate(name, Vec3::Zero(), Quat::Identity());
    }

    std::unique_ptr<World> world;
    std::unique_ptr<fakes::FakeServices> services;
};

// One row of the clip table: the field name for failure messages, the clips held by that field,
// and the length each of them must have. Single clips and lists share this form so that one loop
// can check both.
struct Slot {
    const char* name;
    std::vector<ClipPtr> clips;  // one for a single slot
    float length;
};

// Pairs 59 clip fields of the runner with their expected lengths. The table is kept by hand, so a
// clip field added to the controller needs a row here and a higher total in the test that counts
// the slots.
std::vector<Slot> SlotsOf(const HeroController& h) {
    // A field that was left null becomes a list holding one null pointer. It passes the check for
    // an empty list and is caught by the null check on the clip, while an unfilled list field is
    // caught by the first check.
    auto one = [](const ClipPtr& c) { return std::vector<ClipPtr>{c}; };
    // For the jump, down and cable side fields the length applies to the whole list, so all
    // variants in one list must last equally long.
    return {
        {"aniRunNormal", one(h.aniRunNormal), len::run},
        {"aniRunMagnet", one(h.aniRunMagnet), len::run},
        {"aniRunSkis", one(h.aniRunSkis), len::runSkis},
        {"aniRunSkisMagnet", one(h.aniRunSkisMagnet), len::runSkis},
        {"aniRunRocket", one(h.aniRunRocket), len::runFly},
        {"aniRunRocketMagnet", one(h.aniRunRocketMagnet), len::runFly},
        {"aniRunJumper", one(h.aniRunJumper), len::runJumper},
        {"aniRunCable", one(h.aniRunCable), len::runFly},
        {"aniRunCableMagnet", one(h.aniRunCableMagnet), len::runFly},
        {"aniRunBonus", one(h.aniRunBonus), len::runBonus},
        {"aniJumpPower", h.aniJumpPower, len::jumpPowerLoop},
        {"aniJumpMagnetPower", h.aniJumpMagnetPower, len::jumpPowerLoop},
        {"aniJumpSkisPower", h.aniJumpSkisPower, len::jumpSkisPower},
        {"aniJumpSkisMagnetPower", h.aniJumpSkisMagnetPower, len::jumpSkisPower},
        {"aniJumpNormal", h.aniJumpNormal, len::jump},
        {"aniJumpMagnet", h.aniJumpMagnet, len::jump},
        {"aniJumpSkis", h.aniJumpSkis, len::jump},
        {"aniJumpSkisMagnet", h.aniJumpSkisMagnet, len::jump},
        {"aniDownNormal", h.aniDownNormal, len::down},
        {"aniDownMagnet", h.aniDownMagnet, len::down},
        {"aniDownSkis", h.aniDownSkis, len::down},
        {"aniDownSkisMagnet", h.aniDownSkisMagnet, len::down},
        {"aniLeftNormal", one(h.aniLeftNormal), len::side},
        {"aniRightNormal", one(h.aniRightNormal), len::side},
        {"aniLeftMagnet", one(h.aniLeftMagnet), len::side},
        {"aniRightMagnet", one(h.aniRightMagnet), len::side},
        {"aniLeftRocket", one(h.aniLeftRocket), len::side},
        {"aniRightRocket", one(h.aniRightRocket), len::side},
        {"aniLeftRocketMagnet", one(h.aniLeftRocketMagnet), len::side},
        {"aniRightRocketMagnet", one(h.aniRightRocketMagnet), len::side},
        {"aniLeftCable", h.aniLeftCable, len::side},
        {"aniRightCable", h.aniRightCable, len::side},
        {"aniLeftCableMagnet", h.aniLeftCableMagnet, len::side},
        {"aniRightCableMagnet", h.aniRightCableMagnet, len::side},
        {"aniLeftSkis", one(h.aniLeftSkis), len::side},
        {"aniRightSkis", one(h.aniRightSkis), len::side},
        {"aniLeftSkisMagnet", one(h.aniLeftSkisMagnet), len::side},
        {"aniRightSkisMagnet", one(h.aniRightSkisMagnet), len::side},
        {"aniLeftSkisWall", one(h.aniLeftSkisWall), len::wall},
        {"aniRightSkisWall", one(h.aniRightSkisWall), len::wall},
        {"aniLeftSkisWallMagnet", one(h.aniLeftSkisWallMagnet), len::wall},
        {"aniRightSkisWallMagnet", one(h.aniRightSkisWallMagnet), len::wall},
        {"aniFallNormal", one(h.aniFallNormal), len::fall},
        {"aniFallMagnet", one(h.aniFallMagnet), len::fall},
        {"aniFallSkis", one(h.aniFallSkis), len::fall},
        {"aniFallSkisMagnet", one(h.aniFallSkisMagnet), len::fall},
        {"aniFallRocket", one(h.aniFallRocket), len::fall},
        {"aniFallJumper", one(h.aniFallJumper), len::fall},
        {"aniFallCable", one(h.aniFallCable), len::fall},
        {"aniDieFront", one(h.aniDieFront), len::die},
        {"aniDieBack", one(h.aniDieBack), len::die},
        {"aniDieBackScene", one(h.aniDieBackScene), len::die},
        {"aniDieCatch", one(h.aniDieCatch), len::die},
        {"aniMoveUp", one(h.aniMoveUp), len::balloonLift},
        {"aniMoveDown", one(h.aniMoveDown), len::balloonLand},
        {"aniDriver", one(h.aniDriver), len::balloonRide},
        {"aniSideLeft", one(h.aniSideLeft), len::seeSide},
        {"aniSideRight", one(h.aniSideRight), len::seeSide},
        {"aniCallSkis", one(h.aniCallSkis), len::callSkis},
    };
}

TEST_F(CharacterTemplatesTest, EveryClipSlotOfEveryCharacterIsFilled) {
    for (const char* id : {"001", "002", "003", "004"}) {
        // The same assertions run for four runners and dozens of slots, so the traces add the
        // runner and then the slot to each failure message.
        SCOPED_TRACE(id);
        GameObject* object = Make(std::string("Hero") + id);
        auto* hero = object->GetComponent<HeroController>();
        ASSERT_NE(hero, nullptr);
        // The template name is built from the id, as in Hero001, but the controller stores the
        // bare 001.
        EXPECT_EQ(hero->idHero, id);
        Animation* player = hero->aniHero.Get();
        ASSERT_NE(player, nullptr);
        const std::vector<Slot> slots = SlotsOf(*hero);
        int count = 0;
        for (const Slot& slot : slots) {
            SCOPED_TRACE(slot.name);
            // The checks that stop the test come first here and in the clip loop, because the
            // later lines dereference what they have proved to exist.
            ASSERT_FALSE(slot.clips.empty());
            for (const ClipPtr& clip : slot.clips) {
                ASSERT_NE(clip, nullptr);
                EXPECT_FLOAT_EQ(clip->length(), slot.length);
                EXPECT_FALSE(clip->tracks().empty());
                // On the player under its own name, so the pages and the mirror find it.
                ASSERT_NE(player->State(clip->name()), nullptr);
                // States are found by name, so two clips with one name would lead to the same
                // state. Comparing the pointer shows that the name leads to this very clip.
                EXPECT_EQ(player->State(clip->name())->clip(), clip);
            }
            // Counts slots and not clips: a jump field with several variants still adds one.
            ++count;
        }
        // The three menu clips complete the 62 slots; they are played by name.
        const std::pair<std::string, float> menu[] = {{hero->aniIdleMenu, len::idleMenu},
                                                      {hero->aniActionMenu, len::actionMenu},
                                                      {hero->aniOhNoMenu, len::ohNoMenu}};
        // The controller holds only names for these clips, so existence and length are both read
        // through the player's states.
        for (const auto& [name, length] : menu) {
            ASSERT_NE(player->State(name), nullptr) << name;
            EXPECT_FLOAT_EQ(player->State(name)->length(), length);
            ++count;
        }
        // 59 rows from SlotsOf plus the three menu clips. A row dropped from the table shows up
        // here, although the loop itself would still pass.
        EXPECT_EQ(count, 62);
        // Every joint a clip keys exists on the model, so no track is left unbound.
        for (const ClipTrack& track : hero->aniRunNormal->tracks())
            EXPECT_NE(player->transform()->Find(track.path), nullptr) << track.path;
        // Display anchors and the parts the pages hide.
        EXPECT_TRUE(hero->pointShowHero);
        // The size check protects the index on the next line and also states that the back pack is
        // the only part hidden.
        ASSERT_EQ(hero->listObjectHide.size(), 1u);
        EXPECT_EQ(hero->listObjectHide[0]->name(), characters::kBackPack);
        for (const char* bone : {characters::kBoneSkis, characters::kBoneBack, characters::kHandR,
                                 characters::kFootL, characters::kFootR, characters::kHeadTop})
            EXPECT_NE(object->transform()->FindDeep(bone), nullptr) << bone;
        // The field holds the name of a board template, not an object, so the test asks whether
        // the world knows that name.
        EXPECT_TRUE(world->HasPrefab(hero->mySkis));
    }
}

TEST_F(CharacterTemplatesTest, TheRunnerStartsInTheRunningLoop) {
    // Made the main character before ReStart, so that the scene state already names this runner
    // when the run begins.
    Modules::scene.mainCharacter = Make("Hero003");
    auto* hero = Modules::scene.mainCharacter->GetComponent<HeroController>();
    hero->ReStart();
    // The recorded run type and the clip that is playing are separate pieces of state, so both are
    // checked.
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    EXPECT_TRUE(hero->aniHero->IsPlaying(hero->aniRunNormal->name()));
}

TEST_F(CharacterTemplatesTest, TheOfficerCarriesEveryChaseClip) {
    GameObject* object = Make("EnemyLeft");
    auto* enemy = object->GetComponent<EnemyController>();
    ASSERT_NE(enemy, nullptr);
    Animation* player = enemy->aniEnemy.Get();
    ASSERT_NE(player, nullptr);
    namespace plen = characters::police_clip_length;
    const std::pair<std::string, float> clips[] = {
        {enemy->aniIdleStart, plen::idleStart}, {enemy->aniRun, plen::run},
        {enemy->aniJump, plen::jump},           {enemy->aniFall, plen::fall},
        {enemy->aniStan, plen::stan},           {enemy->aniAttack, plen::attack}};
    // As with the menu clips, the officer's fields are state names, and a name without a clip on
    // the player gives a null state.
    for (const auto& [name, length] : clips) {
        ASSERT_NE(player->State(name), nullptr) << name;
        EXPECT_FLOAT_EQ(player->State(name)->length(), length) << name;
    }
    // With 2 as the second argument the returned time is half the clip's length, so the argument
    // acts as a playback speed: a clip of 1 second would give 0.5.
    EXPECT_FLOAT_EQ(enemy->CallAniMenu(enemy->aniRun, 2), plen::run / 2);
    EXPECT_NE(Make("PoliceCar")->transform()->Find("Model"), nullptr);
}

TEST_F(CharacterTemplatesTest, FourBoardsWithTheirOwnLooks) {
    std::vector<const Mesh*> decks;
    for (const std::string& code : characters::BoardCodes()) {
        GameObject* board = Make("Skis" + code);
        auto* skis = board->GetComponent<SkisControllerBase>();
        ASSERT_NE(skis, nullptr);
        EXPECT_EQ(skis->idSkis, code);
        EXPECT_NE(board->transform()->Find("Model"), nullptr);
        // The address is kept only to compare identities below and is not dereferenced.
        decks.push_back(characters::BoardDeckMesh(code).get());
    }
    // The loop above runs over whatever BoardCodes returns, even an empty list, so the number of
    // boards is fixed here.
    EXPECT_EQ(decks.size(), 4u);
    // The inner index starts one past the outer, so each pair is compared once: four decks make
    // six comparisons.
    for (std::size_t i = 0; i < decks.size(); ++i)
        for (std::size_t j = i + 1; j < decks.size(); ++j)
            EXPECT_NE(decks[i], decks[j]);
    // Copies of one board share its mesh.
    EXPECT_EQ(characters::BoardDeckMesh("002").get(), characters::BoardDeckMesh("002").get());
}

// ---- decoration components ----

ControllerPtr TriggerController(const char* trigger) {
    // A minimal controller for the two component tests. The trigger leads from any state to Played
    // and no transition leads back, so Played remains as a lasting sign that the trigger fired.
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger(trigger);
    controller->AddState("Idle");
    controller->AddState("Played");
    controller->AddAnyStateTransition("Played").When(trigger);
    return controller;
}

TEST_F(CharacterTemplatesTest, CallAniRandomFiresOnlyWhileShown) {
    GameObject* container = world->CreateObject("ContainMainGame");
    // The container stands for the main game page; hiding it also hides the animated object two
    // levels below.
    Modules::scene.containMainGame = container;
    GameObject* parent = world->CreateObject("Page", container->transform());
    GameObject* object = world->CreateObject("Fidget", parent->transform());
    auto* animator = object->AddComponent<Animator>();
    animator->SetController(TriggerController("TriPlay"));
    auto* random = object->AddComponent<CallAniRandom>();
    random->myAnimator = animator;
    // Equal bounds take the chance out of the delay: each call is due 0.5 seconds after it was
    // scheduled.
    random->timeRandom = {0.5f, 0.5f};
    container->SetActive(false);
    container->SetActive(true);
    world->Step(0.02f);  // Start schedules the first call
    container->SetActive(false);
    // Thirty steps make 0.6 seconds. The first call, scheduled at about 0.02, falls due near 0.52
    // within this loop, and the next one then falls near 1.02.
    for (int i = 0; i < 30; ++i)
        world->Step(0.02f);  // due at 0.5 s while hidden: nothing fires, the call is scheduled again
    // A pending call at this point shows that the hidden one renewed itself instead of ending the
    // chain.
    EXPECT_TRUE(random->IsInvoking(&CallAniRandom::PlayAnimation));
    container->SetActive(true);
    // No step has run since the container was shown again, so this is still the state from the
    // hidden time.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Another 0.6 seconds bring the clock to about 1.22, past the second call near 1.02, which now
    // finds the object shown.
    for (int i = 0; i < 30; ++i)
        world->Step(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Played");
}

TEST_F(CharacterTemplatesTest, RunEffectPanelOpensAndRemovesItself) {
    GameObject* panel = world->CreateObject("Effect");
    auto* animator = panel->AddComponent<Animator>();
    animator->SetController(TriggerController("TriOpen"));
    panel->AddComponent<RunEffectPanel>()->timeRun = 0.2f;
    // The reference turns false once the object is destroyed, whereas the raw panel and animator
    // pointers would dangle, so the end of the test asks only the reference.
    Ref<GameObject> ref(panel);
    // One step is enough to open the panel; the animator is read now, while the panel still
    // exists.
    world->Step(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Played");
    // Twelve steps add 0.24 seconds to the first 0.02. Even if the 0.2 seconds count from the end
    // of the first step, they are over at 0.22, before the loop ends at 0.26.
    for (int i = 0; i < 12; ++i)
        world->Step(0.02f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace qr
