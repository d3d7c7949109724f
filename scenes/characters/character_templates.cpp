#include "scenes/characters/character_templates.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/blob_shadow.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/runner/shadow_fixed.h"
#include "game/runner/skis_items.h"
#include "game/state/modules.h"
#include "scenes/characters/board_looks.h"
#include "scenes/characters/character_clips.h"
#include "scenes/characters/character_looks.h"
#include "scenes/characters/character_rig.h"
#include "scenes/characters/hero_template.h"
#include "scenes/characters/police_looks.h"

namespace qr::characters {

namespace {

// What each character costs on the characters page, the row of its description and its sale badge.
struct HeroOffer {
    const char* idHero = "";
    float cost = 0;
    int note = 0;
    const char* iconSale = "";
};
constexpr HeroOffer kHeroOffers[] = {
    {"001", 0, 0, ""},
    {"002", 10000, 1, ""},
    {"003", 20000, 2, "IconSale"},
    {"004", 30000, 3, ""},
};

void OfferHero(HeroController& hero, std::string_view idHero) {
    for (const HeroOffer& offer : kHeroOffers)
        if (idHero == offer.idHero) {
            hero.costHero = offer.cost;
            hero.noteHero = offer.note;
            hero.iconSale = offer.iconSale;
        }
}

// Where the chaser stands near and far behind the runner, and its lane offset.
constexpr float kEnemyZNear = -4;
constexpr float kEnemyZFar = -30;
// A step to the side of the runner's line, so near behind it the officer never hides the runner.
constexpr float kEnemyX = -1.8f;

void AddShadow(GameObject& root, GameObject* feet) {
    auto* shadow = root.AddComponent<ShadowFixed>();
    shadow->pointRaycast = feet;
    shadow->colliderAllow = LayerMask::GetMask({"TPW-Terrain", "TPW-Barrier"});
}

}  // namespace

void DressHero(GameObject& root, std::string_view idHero) {
    auto* hero = root.GetComponent<HeroController>();
    if (!hero) return;
    World& world = root.world();
    hero->idHero = std::string(idHero);
    OfferHero(*hero, idHero);
    GameObject* model = BuildCharacterModel(root, idHero);
    hero->aniHero = model->GetComponent<Animation>();
    ApplyHeroClips(*hero, HeroClips());
    // The spot a few units ahead where the hero stands surprised; the intro walks it back to its place.
    GameObject* show = world.CreateObject("PointShowHero", root.transform());
    show->transform()->SetLocalPosition({0, 0, 3});
    hero->pointShowHero = show;
    if (Transform* bag = model->transform()->FindDeep(kBackPack))
        hero->listObjectHide.push_back(bag->gameObject());
    // The board in use when the character is made (the menu hero stands on it).
    const std::string board =
        "Skis" + (Modules::profile.codeSkisUse.empty() ? std::string("001") : Modules::profile.codeSkisUse);
    hero->mySkis = world.HasPrefab(board) ? board : std::string("Skis001");
    AddShadow(root, hero->pointCheckRay.Get());
    // The board on the back while the player has boards and rides none.
    auto* carried = model->AddComponent<CheckUseSkis>();
    if (Transform* bone = model->transform()->FindDeep(kBoneSkis))
        carried->boneControllSkis = bone->gameObject();
    if (Transform* back = model->transform()->FindDeep(kBoneBack)) {
        GameObject* deck =
            BuildBoardModel(*back->gameObject(), Modules::profile.codeSkisUse.empty()
                                                     ? std::string_view("001")
                                                     : std::string_view(Modules::profile.codeSkisUse));
        deck->SetName("SkisBack");
        deck->transform()->SetLocalPosition({0, -0.05f, -0.3f});
        deck->transform()->SetLocalEulerAngles({90, 0, 0});
        deck->transform()->SetLocalScale({0.45f, 0.45f, 0.45f});
        deck->SetActive(false);
        carried->meshShowSkis = deck;
    }
}

void DressEnemy(GameObject& root) {
    AddShadow(root, nullptr);
    GameObject* model = BuildPoliceModel(root);
    if (auto* enemy = root.GetComponent<EnemyController>())
        enemy->aniEnemy = model->GetComponent<Animation>();
}

void RegisterCharacterTemplates(World& world) {
    for (const CharacterLook& look : CharacterLooks()) {
        const std::string id = look.idHero;
        world.RegisterPrefab("Hero" + id, [id](GameObject& root) {
            AddHeroController(root);
            DressHero(root, id);
        });
    }
    RegisterBoardTemplates(world);
    world.RegisterPrefab("EnemyLeft", [](GameObject& root) {
        auto* enemy = root.AddComponent<EnemyController>();
        enemy->pointX = kEnemyX;
        enemy->pointZNear = kEnemyZNear;
        enemy->pointZFar = kEnemyZFar;
        DressEnemy(root);
    });
    world.RegisterPrefab("PoliceCar", [](GameObject& root) { BuildPoliceCarModel(root); });
    world.RegisterPrefab("FakeShadow", [](GameObject& root) {
        auto* blob = root.AddComponent<BlobShadow>();
        blob->lift = 0;
        blob->fadeHeight = 0;  // its ShadowFixed fades it by the character's height
    });
}

}  // namespace qr::characters
