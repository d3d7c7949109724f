/*
 * Puts the balloon ride into a world: a prefab for the balloon, the ride component that the camera
 * carries and other code reaches as a service, and the panel that hides the screen while the road
 * changes. The panel's animator state machine tweens one value, alpha, and a setter passes it to
 * two images. The close clip ends by calling the panel's own DeactiveMessageBox, so animator and
 * component have to sit on the same object.
 */
#include "scenes/balloon_ride_scene.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/runner/balloon_ride.h"
#include "game/state/modules.h"
#include "game/state/services.h"
#include "scenes/art/art_pen.h"
#include "scenes/art/track_art.h"
#include "scenes/ui_builder.h"
#include "scenes/ui_dialogs.h"

namespace qr::balloon_scene {

namespace {

constexpr float kFadeSeconds = 0.35f;

// A striped envelope above a wicker basket the hero hangs from (its hands reach about 3.3 up): the origin
// is at the hero's feet.
MeshHandle BalloonMesh() {
    return art::CachedMesh("hotAirBalloon", [](MeshBuilder& b) {
        art::ArtPen pen(b);
        const Color red = Color::Hex(0xE53935), yellow = Color::Hex(0xFFCA28), blue = Color::Hex(0x1E88E5);
        // The envelope spans y 5.8 to 12.6 (9.2 plus or minus 3.4). The basket's underside is at
        // 3.5, just above the hands' reach.
        const Vec3 centre{0, 9.2f, 0};
        pen.Sphere(red, centre, 3.4f, 2);
        // Each band runs right through the centre and shows on both sides, so four turns of 45
        // degrees give eight stripes of alternating colour. At 6.95 deep they stand just proud of
        // the 6.8 wide sphere.
        for (int i = 0; i < 4; ++i) {
            const Quat turn = Quat::AngleAxis(45.0f * static_cast<float>(i), Vec3::Up());
            pen.At(centre, turn).Box(i % 2 ? yellow : blue, Vec3::Zero(), {0.5f, 6.3f, 6.95f});
        }
        pen.Cone(red, {0, 5.7f, 0}, 2.2f, 1.6f, 12, Quat::AngleAxis(180, Vec3::Forward()));
        pen.Cylinder(Color::Hex(0x5D4037), {0, 4.75f, 0}, 0.9f, 0.3f, 12);
        for (float x : {-0.75f, 0.75f})
            for (float z : {-0.75f, 0.75f})
                pen.Box(Color::Hex(0x3E2723), {x, 4.3f, z}, {0.06f, 0.9f, 0.06f});
        pen.Bevel(Color::Hex(0x8D6E63), {0, 3.75f, 0}, {1.7f, 0.5f, 1.7f}, 0.08f);
    });
}

ControllerPtr EffectPanelController() {
    // Built on the first call and then shared, so a change to it reaches each panel that uses it.
    static const ControllerPtr controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddTrigger("TriOpen");
        c->AddTrigger("TriClose");
        c->AddState("BGEffectBonusRoadIdle",
                    MakeClip("BGEffectIdle", WrapMode::Once,
                             [](AnimationClip& clip) { clip.TweenAlpha("", 0, 0, 0.01f); }));
        c->AddState("BGEffectBonusRoadOpen",
                    MakeClip("BGEffectOpen", WrapMode::Once,
                             [](AnimationClip& clip) { clip.TweenAlpha("", 0, 1, kFadeSeconds); }));
        // The state's name comes from BalloonRide, which keeps the ride and this controller in
        // step. A tween from 1 to 1 simply holds the cover.
        c->AddState(BalloonRide::kCoveredState,
                    MakeClip("BGEffectShow", WrapMode::Once,
                             [](AnimationClip& clip) { clip.TweenAlpha("", 1, 1, 0.01f); }));
        c->AddState("BGEffectBonusRoadClose",
                    MakeClip("BGEffectClose", WrapMode::Once,
                             [](AnimationClip& clip) { clip.TweenAlpha("", 1, 0, kFadeSeconds); }))
            .Event(1, &DeactiveMessageBox::DeactiveBox);
        // No trigger is needed here: once the fade-in has played through, the panel counts as
        // covered and stays so until a trigger moves it.
        c->AddTransition("BGEffectBonusRoadOpen", BalloonRide::kCoveredState).AtExitTime(1);
        c->AddAnyStateTransition("BGEffectBonusRoadOpen").When("TriOpen");
        c->AddAnyStateTransition("BGEffectBonusRoadClose").When("TriClose");
        return ControllerPtr(c);
    }();
    return controller;
}

}  // namespace

void RegisterBalloonTemplates(World& world) {
    world.RegisterPrefab(kBalloonTemplate, [](GameObject& root) {
        root.AddComponent<MeshRenderer>(BalloonMesh(), art::LitMaterial());
    });
}

void ProvideBalloonRide(World& world, GameObject& mainCamera) {
    auto* ride = mainCamera.AddComponent<BalloonRide>();
    // Set before the service is provided, so whoever fetches the ride finds its template name in
    // place.
    ride->balloonTemplate = kBalloonTemplate;
    GameServices::Of(world).Provide<IBalloonRide>(*ride);
}

void BuildBonusEffectPanel(World& world, GameObject& panel) {
    scene::Fill(&panel);
    // A warm light that fills the screen, with a star burst and the road's name in the middle.
    auto* light = panel.AddComponent<ui::Image>();
    light->sprite = "White";
    light->color = Color::Hex(0xFFF3C4, 0);
    ui::Image* burst = scene::Image(world, "Burst", &panel, "RadialGlow");
    scene::Place(burst->gameObject(), {0.5f, 0.5f}, {}, {560, 560});
    burst->color = Color::Hex(0xFFB300, 0);
    panel.AddComponent<DeactiveMessageBox>();
    auto* animator = panel.AddComponent<Animator>();
    animator->SetController(EffectPanelController());
    // The setter looks both images up through Refs on each call, so an image that is gone is
    // skipped.
    Ref<ui::Image> lightRef(light), burstRef(burst);
    animator->SetFloatSetter("alpha", [lightRef, burstRef](float a) {
        if (ui::Image* l = lightRef.Get()) l->color.a = a;
        // The burst stays a little fainter than the light: at alpha 0.5 the light has 0.5 and the
        // burst 0.4.
        if (ui::Image* b = burstRef.Get()) b->color.a = a * 0.8f;
    });
    panel.SetActive(false);
}

}  // namespace qr::balloon_scene
