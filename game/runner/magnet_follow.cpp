/*
 * Draws nearby coins in and counts them. MagnetController searches a sphere around its own object
 * at intervals and gives each coin it picks a MoveToMagnet. That component takes the coin out of
 * its row, moves it toward the target on each physics step, then counts it and puts it back
 * hidden. Having a MoveToMagnet is what marks a coin as in flight, so later scans pass it over.
 */
#include "game/runner/magnet_follow.h"
#include "game/track/coin_ledger.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/text.h"
#include "game/state/modules.h"
#include "game/track/high_items_controller.h"
#include "game/track/item_information.h"

namespace qr {
namespace {

void SetColliderEnabled(GameObject& coin, bool enabled) {
    if (auto* collider = coin.GetComponent<Collider>()) collider->SetEnabled(enabled);
}

}  // namespace

bool BodyShows(const GameObject& item) {
    const Transform* body = item.transform()->GetChild(0);
    return !body || body->gameObject()->activeSelf();
}

bool IsPullableCoin(const GameObject& object) {
    const auto* item = object.GetComponent<ItemInformation>();
    if (!item || item->typeItem != TypeItems::coin) return false;
    // Keeps a later scan, or another field, from adding a second mover to the same coin.
    if (object.GetComponent<MoveToMagnet>()) return false;
    return object.activeInHierarchy() && BodyShows(object);
}

void MagnetController::Awake() {
    hits_.reserve(64);
}

// The magnet pulls always; the shoes only without a magnet; the board only without magnet or shoes.
bool MagnetController::FieldWorks() const {
    switch (typeMagnet) {
        case TypeMagnet::magnet:
            return true;
        case TypeMagnet::sneaker:
            return !Modules::run.useMagnet;
        case TypeMagnet::hoverboard:
            return !Modules::run.useMagnet && !Modules::run.usePower;
    }
    return false;
}

void MagnetController::FixedUpdate() {
    const float now = time().time();
    // The epsilon lets a scan run when rounding leaves the gap a hair below 0.1 seconds, instead
    // of waiting one more step. The time is stored before FieldWorks is asked, so an idle field
    // keeps the same rhythm.
    if (now - oldTime + static_cast<float>(kTimeEpsilon) < kScanSeconds) return;
    oldTime = now;
    if (!FieldWorks()) return;

    const Vec3 center = transform()->position();
    world().System<PhysicsWorld>().OverlapSphere(center, radiusMagnet, LayerMask::All(), hits_);
    GameObject* hero = Modules::scene.mainCharacter.Get();
    for (Collider* hit : hits_) {
        GameObject* coin = hit ? hit->gameObject() : nullptr;
        if (!coin || !IsPullableCoin(*coin)) continue;
        if (typeMagnet == TypeMagnet::magnet) {
            Pull(*coin, *gameObject());
            continue;
        }
        // Shoes and board: only the coins of the hero's lane that the hero has just passed above.
        if (!hero) continue;
        const Vec3 h = hero->transform()->position();
        const Vec3 c = coin->transform()->position();
        // With the hero at (0, 1, 10), a coin at (0.4, 0, 9.8) is pulled; one at z 10.2 is still
        // ahead and is left.
        if (std::fabs(h.x - c.x) <= 0.5f && h.y > c.y && c.z < h.z) Pull(*coin, *hero);
    }
}

void MagnetController::Pull(GameObject& coin, GameObject& target) {
    auto* follow = coin.AddComponent<MoveToMagnet>();
    follow->myMagnet = &target;
    follow->speedMove = speedMove;
    follow->radiusEnd = radiusEnd;
}

void MoveToMagnet::Start() {
    Transform* parent = transform()->parent();
    oldParent = parent ? parent->gameObject() : nullptr;
    // Read before the coin is detached: afterwards the local pose would be relative to the world
    // and could not restore its place in the row.
    oldLocalPosition_ = transform()->localPosition();
    oldLocalRotation_ = transform()->localRotation();
    // Off the track: the coin stops moving with its segment and cannot be collected by touch.
    transform()->SetParent(nullptr, true);
    SetColliderEnabled(*gameObject(), false);
}

void MoveToMagnet::FixedUpdate() {
    GameObject* target = myMagnet.Get();
    // A vanished target or a finished run puts the coin back without counting it.
    if (!target || Modules::run.statusGame == StatusGame::over) {
        DestroyMe();
        return;
    }
    const Vec3 to = target->transform()->position();
    if (Vec3::Distance(transform()->position(), to) > radiusEnd) {
        // A fixed step per physics step, on purpose not scaled by time.
        transform()->LookAt(to);
        // With the defaults, a coin 0.15 from a still target moves 0.1 and is 0.05 away at the
        // next step, within radiusEnd.
        transform()->Translate(Vec3::Forward() * speedMove, Space::Self);
        return;
    }
    if (GameObject* others = Modules::scene.poolOthers.Get())
        if (auto* effects = others->GetComponent<HighItemsController>())
            effects->PlayEffectEatCoins(transform()->position());
    Modules::run.coinPlayer += 1;
    // The coin has no parent in flight, so its former one is passed along.
    CountCoinTaken(*gameObject(), oldParent.Get());
    if (ui::Text* text = Modules::scene.textCoinPlay.Get())
        text->SetText(std::to_string(Modules::run.coinPlayer));
    DestroyMe();
}

void MoveToMagnet::DestroyMe() {
    GameObject* coin = gameObject();
    // If the old parent is gone, the coin stays detached but is still reset and hidden.
    if (GameObject* parent = oldParent.Get()) {
        transform()->SetParent(parent->transform(), false);
        transform()->SetLocalPositionAndRotation(oldLocalPosition_, oldLocalRotation_);
    }
    world().Destroy(this);
    SetColliderEnabled(*coin, true);
    if (auto* item = coin->GetComponent<ItemInformation>()) item->ResetItem();
    coin->SetActive(false);
}

}  // namespace qr
