// The effects' small components: the speed lines' turn by the screen's shape, an effect that removes
// itself when it is over, a stand-in that goes once its picture is there.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/state/modules.h"
#include "game/track/particle_helpers.h"

namespace qr {
namespace {

TEST(ParticleHelpers, SpeedLinesTurnByTheScreensShape) {
    const struct {
        int w, h;
        float yaw;
    } cases[] = {
        {480, 800, -135}, {1080, 2400, -135}, {800, 480, -110}, {1920, 1080, -110}, {800, 800, -110}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(RotateParticleSpeed::YawFor(c.w, c.h), c.yaw) << c.w << "x" << c.h;
}

TEST(ParticleHelpers, AnEffectRemovesItselfWhenItIsOverAndAStandInGoesWithItsPicture) {
    World world;
    Modules::world = &world;
    GameObject* effect = world.CreateObject("Effect");
    auto* p = effect->AddComponent<ParticleSystem>();
    p->duration = 0.5f;
    p->maxLifetime = 0.5f;
    effect->AddComponent<DestroyParticle>()->timeMore = 0.25f;
    const Ref<GameObject> ref(effect);
    for (int i = 0; i < 70; ++i)  // 1.17 s: not yet over
        world.Step(1.0f / 60);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 10; ++i)
        world.Step(1.0f / 60);
    EXPECT_FALSE(ref);

    GameObject* spinner = world.CreateObject("Spinner");
    auto* image = world.CreateObject("Avatar")->AddComponent<ui::Image>();
    spinner->AddComponent<AutoDisableMe>()->imageCheck = image;
    world.Step(0.02f);
    EXPECT_TRUE(spinner->activeSelf());
    image->sprite = "IconAvatarNull";
    world.Step(0.02f);
    EXPECT_FALSE(spinner->activeSelf());
    Modules::world = nullptr;
}

}  // namespace
}  // namespace qr
