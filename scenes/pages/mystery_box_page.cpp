// The mystery-box page and its templates: the chest on the stage (it shakes and bursts when opened), the
// glow behind it, the burst of sparkles, and the five rewards in kind order.
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/page_open_mystery_box.h"
#include "scenes/art/art_pen.h"
#include "scenes/art/track_art.h"
#include "scenes/pages/page_kit.h"
#include "scenes/pages/pages.h"
#include "scenes/ui_builder.h"
#include "scenes/ui_dialogs.h"

namespace qr::pages {
namespace {

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr float kFloorY = -100;       // canvas place of the floor the chest stands on
constexpr float kChestMiddle = 0.7f;  // height of the chest's middle over the floor

const Color kChest = Color::Hex(0x7E3FD6);
const Color kChestDark = Color::Hex(0x4B2390);
const Color kBand = Color::Hex(0xFFC928);

MeshHandle ChestMesh() {
    return art::CachedMesh("page/chest", [](MeshBuilder& b) {
        art::ArtPen pen(b);
        pen.Bevel(kChest, {0, 0.55f, 0}, {1.7f, 1.1f, 1.2f}, 0.08f);
        pen.Bevel(kChestDark, {0, 1.22f, 0}, {1.82f, 0.34f, 1.3f}, 0.1f);
        // The bands are 1.34 deep against the lid's 1.3 and reach up to 1.42 over its 1.39, so
        // they stand out from the surfaces they cross instead of sharing a plane with them and
        // flickering.
        for (float x : {-0.55f, 0.55f})
            pen.Box(kBand, {x, 0.7f, 0}, {0.16f, 1.44f, 1.34f});
        // The lock is on the -z side, which faces the camera. The plate runs from 0.75 to 1.15
        // across the seam of lid and body, and the dark piece comes 0.03 further forward so the
        // plate does not hide it.
        pen.Box(kBand, {0, 0.95f, -0.62f}, {0.34f, 0.4f, 0.1f});
        pen.Box(Color::Hex(0x3B2A10), {0, 0.92f, -0.68f}, {0.1f, 0.14f, 0.04f});
    });
}

// Each bar passes through the centre and so gives two opposite rays: 12 bars turned in steps of 15
// degrees, 0 to 165, make 24 rays. The disc lies at z 0.15, nearer the camera than the bars at
// 0.2, and covers their crossing.
MeshHandle AuraMesh() {
    return art::CachedMesh("page/aura", [](MeshBuilder& b) {
        art::ArtPen pen(b);
        for (int i = 0; i < 12; ++i)
            pen.Box(Color::Hex(0xFFE082, 0.55f), {0, 0, 0.2f}, {0.22f, 5.2f, 0.02f},
                    Quat::AngleAxis(15.0f * static_cast<float>(i), Vec3::Forward()));
        pen.Cylinder(Color::Hex(0xFFF3C4), {0, 0, 0.15f}, 1.35f, 0.02f, 32,
                     Quat::AngleAxis(90, Vec3::Right()));
    });
}

// Built on the first call and returned again on later ones, so chests share it. The clips move a
// child named Model, so an object using this controller needs one. TriOpen leads to Open from
// whatever state is current, and there is no transition back to Idle.
ControllerPtr ChestController() {
    static const ControllerPtr controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddTrigger("TriOpen");
        c->AddState(
             "Idle",
             MakeClip(
                 "ChestIdle", WrapMode::Loop,
                 [](AnimationClip& clip) {
                     clip.EulerRotation("Model", {{0, {0, -8, 0}}, {1.2f, {0, 8, 0}}, {2.4f, {0, -8, 0}}})
                         .Scale("Model", {{0, {1, 1, 1}}, {0.6f, {1.04f, 0.96f, 1.04f}}, {1.2f, {1, 1, 1}}});
                 }))
            .SetLoop(true);
        // The chest tilts from side to side for 0.24 s while it squashes to 1.1 by 0.9, swells to
        // 1.5 by 0.32 s and shrinks to 0.01 by 0.4 s. The end scale stays above zero, which keeps
        // the transform invertible.
        c->AddState("Open", MakeClip("ChestOpen", WrapMode::Once, [](AnimationClip& clip) {
                        clip.EulerRotation("Model", {{0, {0, 0, -10}},
                                                     {0.06f, {0, 0, 10}},
                                                     {0.12f, {0, 0, -10}},
                                                     {0.18f, {0, 0, 8}},
                                                     {0.24f, {0, 0, 0}}})
                            .Scale("Model", {{0, {1, 1, 1}},
                                             {0.24f, {1.1f, 0.9f, 1.1f}},
                                             {0.32f, {1.5f, 1.5f, 1.5f}},
                                             {0.4f, {0.01f, 0.01f, 0.01f}}});
                    }));
        c->AddAnyStateTransition("Open").When("TriOpen");
        return ControllerPtr(c);
    }();
    return controller;
}

// Opening doubles the spin: one turn takes 8 s in Idle (45 degrees a second) and 4 s in Open (90).
// In Open the rays also grow from the idle 0.6 to 0.95 within 0.3 s, and the last scale key holds
// that size.
ControllerPtr AuraController() {
    static const ControllerPtr controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddTrigger("TriOpen");
        c->AddState("Idle", MakeClip("AuraIdle", WrapMode::Loop,
                                     [](AnimationClip& clip) {
                                         clip.EulerRotation("Model", {{0, {0, 0, 0}}, {8, {0, 0, 360}}})
                                             .Scale("Model", {{0, {0.6f, 0.6f, 1}}});
                                     }))
            .SetLoop(true);
        c->AddState("Open", MakeClip("AuraOpen", WrapMode::Loop,
                                     [](AnimationClip& clip) {
                                         clip.EulerRotation("Model", {{0, {0, 0, 0}}, {4, {0, 0, 360}}})
                                             .Scale("Model", {{0, {0.6f, 0.6f, 1}},
                                                              {0.3f, {0.95f, 0.95f, 1}},
                                                              {4, {0.95f, 0.95f, 1}}});
                                     }))
            .SetLoop(true);
        c->AddAnyStateTransition("Open").When("TriOpen");
        return ControllerPtr(c);
    }();
    return controller;
}

struct RewardLook {
    const char* prefab;
    const char* icon;
    Color glow;
};
constexpr RewardLook kRewards[] = {
    {"RewardCoins", "IconCoin", Color::Hex(0xFFD34D, 0.6f)},
    {"RewardKeys", "IconKey", Color::Hex(0xFFE082, 0.6f)},
    {"RewardHoverboards", "IconHoverboard", Color::Hex(0xFF80C0, 0.6f)},
    {"RewardHeadStarts", "IconHeadStart", Color::Hex(0x80D8FF, 0.6f)},
    {"RewardScoreBoosters", "IconScoreBooster", Color::Hex(0xB9F6CA, 0.6f)},
};

}  // namespace

// Must run before the templates are used: BuildMysteryBoxPage passes the page names, not objects.
// The chest and the aura keep their mesh in a child named Model because their clips animate that
// child, which leaves the root's own transform alone.
void RegisterBoxTemplates(World& world) {
    world.RegisterPrefab("MysteryBoxModel", [](GameObject& root) {
        World& w = root.world();
        GameObject* model = scene::Object(w, "Model", &root);
        model->AddComponent<MeshRenderer>(ChestMesh(), art::LitMaterial());
        root.AddComponent<Animator>()->SetController(ChestController());
    });
    world.RegisterPrefab("MysteryBoxAura", [](GameObject& root) {
        World& w = root.world();
        GameObject* model = scene::Object(w, "Model", &root, {0, kChestMiddle, 1.5f});
        model->AddComponent<MeshRenderer>(AuraMesh(), art::GlowMaterial());
        root.AddComponent<Animator>()->SetController(AuraController());
    });
    world.RegisterPrefab("MysteryBoxBurst", [](GameObject& root) {
        root.transform()->SetLocalPosition({0, kChestMiddle, 0});
        auto* sparks = root.AddComponent<ParticleSystem>();
        sparks->loop = false;
        sparks->duration = 0.3f;
        // With no steady emission and no loop, the 60 sparks of the burst at time 0 are all there
        // is; they live 0.5 to 1.1 s, longer than the 0.3 s duration.
        sparks->emissionRate = 0;
        sparks->bursts = {{0, 60}};
        sparks->shape = ParticleShape::Sphere;
        sparks->shapeRadius = 0.3f;
        sparks->minSpeed = 3;
        sparks->maxSpeed = 7;
        sparks->minLifetime = 0.5f;
        sparks->maxLifetime = 1.1f;
        sparks->minSize = 0.12f;
        sparks->maxSize = 0.28f;
        sparks->startColor = Color::Hex(0xFFE082);
        sparks->startColor2 = Color::Hex(0xFF8A1F);
        sparks->gravity = {0, -6, 0};
        sparks->worldSpace = true;
    });
    for (const RewardLook& look : kRewards) {
        // The row is copied into the lambda, so each template keeps its own icon and glow.
        world.RegisterPrefab(look.prefab, [look](GameObject& root) {
            World& w = root.world();
            scene::Place(&root, kMiddle, {}, {170, 170});
            Picture(w, &root, "Glow", "RadialGlow", kMiddle, {}, {260, 260}, look.glow);
            Picture(w, &root, "Icon", look.icon, kMiddle, {}, {150, 150});
        });
    }
}

void BuildMysteryBoxPage(World& w, GameObject& container) {
    // The camera height is picked so that the floor appears at canvas y -100. At depth 0 one
    // canvas unit covers 16 * tan(30 degrees) / 800, about 0.01155 world units, so the camera
    // stands about 1.155 above the floor.
    PageFrame frame = BuildPageFrame(w, container, {kPageSpacing * 5, 0, 0}, Color::Hex(0xF57C00),
                                     Color::Hex(0x3E1A0B), true, -kFloorY * PageFrame::UnitsPerCanvasUnit());
    // The chest's middle as a canvas height: 0.7 / 0.01155 is about 61, so it lies near -39. The
    // reward holder below is centred 20 above that, over the chest.
    const float chestCanvasY = kFloorY + kChestMiddle / PageFrame::UnitsPerCanvasUnit();
    auto* page = frame.mainCamera->AddComponent<PageOpenMysteryBox>();
    GameObject* canvas = frame.canvas;
    ui::Button* tap = scene::Button(w, "ButtonTapScene", canvas, Call(page, &PageOpenMysteryBox::TapScene));
    scene::Fill(tap->gameObject());
    tap->GetComponent<ui::Image>()->color = Color::Clear();
    CounterBar bar = BuildCounterBar(w, canvas, false);
    page->textCoin = bar.coins;
    page->textKey = bar.keys;
    GameObject* boxes = scene::Object(w, "Boxes", canvas);
    scene::Place(boxes, {1, 1}, {-72, -38}, {118, 44});
    boxes->AddComponent<ui::Image>()->sprite = "Pill";
    boxes->GetComponent<ui::Image>()->color = kPanel;
    Picture(w, boxes, "Icon", "IconMysteryBox", {0, 0.5f}, {22, 0}, {36, 36});
    page->textBox = Label(w, boxes, "Value", "0", {0, 0.5f}, {74, 0}, {80, 40}, 24);

    page->textStatus =
        Label(w, canvas, "TextStatus", "Tap to open!", {0.5f, 0}, {0, 128}, {440, 50}, 34, kGold);
    // The reward's name and line on a plate of their own, readable over the glow.
    GameObject* plate = scene::Object(w, "PlateItem", canvas, {}, false);
    // The plate spans y -237 to -119, and the title at -150 and the note at -206 lie on it. They
    // are children of the canvas, not of the plate, so hiding the plate alone leaves them showing.
    scene::Place(plate, kMiddle, {0, -178}, {450, 118});
    plate->AddComponent<ui::Image>()->sprite = "RoundedRect";
    plate->GetComponent<ui::Image>()->color = kPanel;
    page->plateItem = plate;
    page->textTitleItem = Label(w, canvas, "TextTitleItem", "", kMiddle, {0, -150}, {440, 50}, 34);
    page->textNoteItem =
        Label(w, canvas, "TextNoteItem", "", kMiddle, {0, -206}, {420, 60}, 18, Color(1, 1, 1, 0.9f), 'B');
    page->textNoteItem->wrap = true;

    GameObject* holder = scene::Object(w, "ContainItemBonus", canvas);
    scene::Place(holder, kMiddle, {0, chestCanvasY + 20}, {180, 180});
    dialogs::AttachDialogAnimator(*holder, false);
    page->containItemBonus = holder;

    page->boxStage = frame.stage;
    page->mysteryBox = "MysteryBoxModel";
    page->effectAura = "MysteryBoxAura";
    page->effectExplosion = "MysteryBoxBurst";
    // The rows follow the order of kRewards and use its prefab names; a name that differs from
    // those would not find its reward's template.
    page->listItemBonus = {
        {"RewardCoins", {0, 0, {100, 1000}}},    {"RewardKeys", {1, 1, {1, 3}}},
        {"RewardHoverboards", {2, 2, {1, 3}}},   {"RewardHeadStarts", {3, 3, {1, 2}}},
        {"RewardScoreBoosters", {4, 4, {1, 2}}},
    };
}

}  // namespace qr::pages
