#include "scenes/characters/hero_template.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/runner/hero_controller.h"
#include "scenes/track/track_templates.h"

namespace qr {

void AddHeroController(GameObject& root) {
    EnsureTrackLayers();
    World& world = root.world();
    const int heroLayer = Layers::NameToLayer("TPW-Hero");

    auto* body = root.AddComponent<Rigidbody>();
    body->interpolation = RigidbodyInterpolation::Interpolate;

    // The collider object carries the hero's height in its scale (a unit box), so a roll halves scale and
    // position together and the feet stay on the ground.
    GameObject* collider = world.CreateObject("HeroCollider", root.transform());
    collider->transform()->SetLocalPosition({0, kHeroHeight * 0.5f, 0});
    collider->transform()->SetLocalScale({kHeroWidth, kHeroHeight, 1});
    collider->AddComponent<BoxCollider>();
    GameObject* feet = world.CreateObject("PointCheckRay", root.transform());

    root.SetLayer(heroLayer);
    collider->SetLayer(heroLayer);
    feet->SetLayer(heroLayer);

    auto* hero = root.AddComponent<HeroController>();
    hero->myCollider = collider;
    hero->pointCheckRay = feet;
    // Tuning (speeds in units per second are numSpeedAct times these factors). numSpeedAct stays 2, the
    // factor the push-downs are made for. A lane change covers 5 units at 25/s (0.2 s); a bounce back at
    // 20/s; the normal jump rises 5 units at 14/s slowing to 9.3/s (about 0.45 s), hangs 0.2 s and falls
    // back in about 0.4 s; the super jump rises 7 at 16/s; flights climb to 20 at 16-20/s.
    hero->numSpeedAct = 2;
    hero->speedMoveLeftRight = 12.5f;
    hero->speedMoveBack = 10;
    hero->speedJumpNormal = 7;
    hero->speedJumpPower = 8;
    hero->speedJumpRocket = 8;
    hero->speedJumpJumper = 10;
    hero->speedJumpCable = 8;
    hero->speedJumpBonus = 8;
    hero->jumpRocketHeight = hero->jumpJumperHeight = hero->jumpCableHeight = kFlightHeight;
    // The balloon climbs to its 100 units at 30/s and stays up there 1.5 s while the scene changes below.
    hero->speedBalloonFly = 15;
    hero->timeFlying = 1.5f;
}

}  // namespace qr
