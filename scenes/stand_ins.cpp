/*
 * Implements characters and transitions that play nothing: they record calls and take their
 * timings from a table. Callers drive the hero and the enemy through their interfaces, get a
 * clip's length back, and can read the counters afterwards. TransitionStandIn waits the listed
 * time and then calls back, so sequences that depend on a transition's end still advance.
 */
#include "scenes/stand_ins.h"

#include <set>
#include <string>

#include "scenes/ui_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "game/state/back_key.h"

namespace qr {
namespace {

// Returns how long the clip takes at the given speed: 1.5 seconds at speed 2 gives 0.75. An
// unknown clip or a speed of zero or less gives 0 and leaves lastClip unchanged.
float ClipTime(const ClipLengths& lengths, std::string_view clip, float speed, std::string& lastClip) {
    auto it = lengths.find(clip);
    if (it == lengths.end() || speed <= 0) return 0;
    lastClip = std::string(clip);
    return it->second / speed;
}

}  // namespace

// Ignores a step while onlyShowMenu is not 0, as it is at first, and a step past the outer lanes:
// from lane 1 a step of 1 does nothing. The callers have counted the move by then.
void StandInHero::ChangeLane(int step) {
    if (onlyShowMenu != 0) return;
    int next = lane + step;
    if (next < -1 || next > 1) return;
    lane = next;
    Vec3 p = transform()->localPosition();
    transform()->SetLocalPosition({static_cast<float>(lane) * laneWidth, p.y, p.z});
}

void StandInHero::MoveLeft(bool checkMoreMove) {
    ++moveLeftCount;
    lastCheckMoreMove = checkMoreMove;
    ChangeLane(-1);
}

void StandInHero::MoveRight(bool checkMoreMove) {
    ++moveRightCount;
    lastCheckMoreMove = checkMoreMove;
    ChangeLane(1);
}

void StandInHero::MoveUp(bool checkMoreMove) {
    ++moveUpCount;
    lastCheckMoreMove = checkMoreMove;
}

void StandInHero::MoveDown(bool checkMoreMove) {
    ++moveDownCount;
    lastCheckMoreMove = checkMoreMove;
}

void StandInHero::UseSkis() {
    ++useSkisCount;
}

float StandInHero::CallAniMenu(std::string_view clip, float speedAni, bool) {
    return ClipTime(clipLengths, clip, speedAni, lastClip);
}

void StandInHero::ReStart() {
    if (onlyShowMenu != 0) return;
    ++restartCount;
    lane = 0;
}

float StandInEnemy::CallAniMenu(std::string_view clip, float speedAni) {
    return ClipTime(clipLengths, clip, speedAni, lastClip);
}

void TransitionStandIn::SetTrigger(std::string_view trigger) {
    lastTrigger = std::string(trigger);
    auto it = transitions.find(trigger);
    if (it == transitions.end()) return;
    CancelInvoke(&TransitionStandIn::FinishTransition);
    pending_ = it->first;
    Invoke(&TransitionStandIn::FinishTransition, it->second.seconds);
}

void TransitionStandIn::FinishTransition() {
    auto it = transitions.find(pending_);
    // Cleared before the callback, so a trigger set from onEnd keeps its own pending name.
    pending_.clear();
    if (it != transitions.end() && it->second.onEnd) it->second.onEnd();
}

namespace {
ClipLengths StandInHeroClips() {
    return {{"IdleMenu", 1.0f}, {"ActionMenu", 1.5f}, {"OhNoMenu", 1.0f}};
}
}  // namespace

void RegisterStandInHeroTemplate(World& world) {
    world.RegisterPrefab("Hero001", [](GameObject& root) {
        World& w = root.world();
        auto* hero = root.AddComponent<StandInHero>();
        hero->idHero = "001";
        hero->clipLengths = StandInHeroClips();
        scene::Object(w, "Body", &root);
        // The spot a few units ahead where the hero stands surprised; the intro walks it back to its place.
        hero->pointShowHero = scene::Object(w, "PointShowHero", &root, {0, 0, 3});
        hero->listObjectHide.push_back(scene::Object(w, "BackPack", &root, {0, 1, -0.3f}));
    });
}

}  // namespace qr
