/*
 * Carries out both rides in short steps, called separately, that pass their progress along in the
 * hero's flags and in Modules::run. For the balloon, FlyBalloon begins the rise, RunFlyBalloon
 * repeats until its time is up and calls SetFallBalloon, and LandBalloon closes the ride. For the
 * bonus road, StartBonusRoad begins, HoldAtBonusTop repeats until it returns true, and
 * SetDownBonusRoad leads to the polling CheckEffectBonusDone. This object keeps the balloon pool,
 * the hero that is leaving and the time from which the wait for the covered screen is measured.
 */
#include "game/runner/balloon_ride.h"

#include "engine/anim/animation.h"  // the chaser header uses its clip player type
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/state/follow_camera.h"
#include "game/state/modules.h"
#include "game/state/run_end_service.h"
#include "game/state/run_stats.h"
#include "game/state/scene_components.h"
#include "game/state/scene_effects_api.h"
#include "game/track/terrain_controller.h"

namespace qr {

namespace {

IFollowCamera& Camera() {
    return Modules::Service<IFollowCamera>();
}

// The main camera's height fog (the track streamer's object carries it).
IFogController* Fog() {
    TerrainController* terrain = TerrainController::current.Get();
    return terrain ? terrain->GetComponent<IFogController>() : nullptr;
}

// Music plays from the main camera.
void PlayMusic(const AudioClipHandle& clip) {
    if (TerrainController* terrain = TerrainController::current.Get())
        Modules::PlayAudioClipLoop(clip, terrain->transform());
}

// A panel without an Animator is still shown, but PanelCovers can never be true for it, so the
// wait runs to its limit and ClosePanel then hides it directly.
void OpenPanel() {
    GameObject* panel = Modules::scene.panelBGEffectBonus.Get();
    if (!panel) return;
    panel->SetActive(true);
    if (panel->GetComponent<Animator>()) FireTrigger(*panel, "TriOpen");
}

// `covered`: the panel reached its covered state, so it fades out and hides itself at the end; a panel that
// never got there (its animation is broken or missing) is hidden at once, or the track would wait for it.
void ClosePanel(bool covered) {
    GameObject* panel = Modules::scene.panelBGEffectBonus.Get();
    if (!panel || !panel->activeInHierarchy()) return;
    if (covered && panel->GetComponent<Animator>())
        FireTrigger(*panel, "TriClose");
    else
        panel->SetActive(false);
}

}  // namespace

void BalloonRide::Start() {
    for (Balloon& balloon : balloons_) {
        GameObject* made = world().Instantiate(balloonTemplate, transform());
        // Slots left unmade keep a null object, which every user of the pool checks; a ride
        // without any balloon still runs, only with empty hands.
        if (!made) break;
        made->SetActive(false);
        balloon.object = made;
    }
}

void BalloonRide::Update() {
    // The small margin lets a balloon go in the frame it is due even when rounding leaves the
    // clock a hair short of goesAt.
    const double now = time().timeAsDouble();
    for (Balloon& balloon : balloons_)
        if (balloon.goesAt >= 0 && now + 1e-6 >= balloon.goesAt) PutAway(balloon);
}

// A slot is free (inactive, goesAt below zero), held (active, goesAt below zero) or left behind
// (goesAt set). The first loop takes a free one; the second reclaims only one left behind, so a
// balloon in a hero's hands is never taken here. With two left behind, due at 12.0 and 13.5, the
// one due at 12.0 is reused. Null comes back when neither kind exists.
BalloonRide::Balloon* BalloonRide::FreeBalloon() {
    for (Balloon& balloon : balloons_) {
        GameObject* object = balloon.object.Get();
        if (object && !object->activeSelf() && balloon.goesAt < 0) return &balloon;
    }
    // Every one is out: the one left behind longest goes now.
    Balloon* oldest = nullptr;
    for (Balloon& balloon : balloons_)
        if (balloon.object && balloon.goesAt >= 0 && (!oldest || balloon.goesAt < oldest->goesAt))
            oldest = &balloon;
    if (oldest) PutAway(*oldest);
    return oldest;
}

void BalloonRide::PutAway(Balloon& balloon) {
    // Back below zero, so Update passes it over and FreeBalloon can count it as free once it is
    // inactive.
    balloon.goesAt = -1;
    if (GameObject* object = balloon.object.Get()) {
        // Taken back under this object, so that it no longer hangs from the hero or from the piece
        // of ground it was left on.
        object->transform()->SetParent(transform(), false);
        object->SetActive(false);
    }
}

void BalloonRide::OnDestroy() {
    GameServices::Of(world()).Withdraw<IBalloonRide>(*this);
}

TerrainController* BalloonRide::Terrain() {
    return TerrainController::current.Get();
}

// Looks through the world's objects one by one, so it belongs in single steps of a ride and not in
// code that runs every frame. The match on myHero keeps a chaser of another hero out.
EnemyController* BalloonRide::ChaserOf(HeroController& hero) {
    for (const auto& object : hero.world().objects()) {
        if (!object || !object->IsAlive()) continue;
        if (auto* chaser = object->GetComponent<EnemyController>(); chaser && chaser->myHero.Get() == &hero)
            return chaser;
    }
    return nullptr;
}

// False also when the panel or its Animator is missing or the panel is inactive, so a caller must
// pair it with the kMaxCoverWait limit.
bool BalloonRide::PanelCovers() {
    const GameObject* panel = Modules::scene.panelBGEffectBonus.Get();
    const Animator* animator = panel ? panel->GetComponent<Animator>() : nullptr;
    return animator && panel->activeInHierarchy() && animator->currentStateName() == kCoveredState;
}

void BalloonRide::SwapScene(TerrainController& terrain, bool bonus) {
    // Read before the swap, because the scene setters change indexScenesNow and the statistics
    // need both the scene left and the one entered.
    const int leaving = terrain.indexScenesNow;
    if (bonus)
        terrain.SetBonusScene();
    else
        terrain.SetNewScene(-1);
    RunStats::EnterScene(terrain.indexScenesNow, leaving);
}

void BalloonRide::ShowHero(HeroController& hero, bool shown) {
    // Only the children are switched and the hero's own object stays active, since its ride has to
    // go on while it is hidden.
    for (Transform* child : hero.transform()->children())
        child->gameObject()->SetActive(shown);
    if (auto* shadow = hero.GetComponent<BlobShadow>()) shadow->visible = shown;
}

// ---- the balloon ----

void BalloonRide::TakeBalloon(HeroController& hero, GameObject& pickup) {
    const Vec3 at = pickup.transform()->position();
    hero.transform()->SetPosition({at.x, at.y, 0});
    // A balloon still in the hands goes; the hero takes a fresh one.
    for (Balloon& balloon : balloons_)
        if (balloon.object && balloon.object.Get() == hero.myHotAirBalloon.Get()) PutAway(balloon);
    hero.myHotAirBalloon = nullptr;
    if (Balloon* balloon = FreeBalloon()) {
        GameObject* object = balloon->object.Get();
        object->transform()->SetParent(hero.transform(), false);
        // Set after the parent and as a world position, so the balloon appears exactly where the
        // pickup was, whatever offset the pool left on it. The hero itself was put at z 0, so the
        // pickup's z remains as the distance between them.
        object->transform()->SetPosition(at);
        object->SetActive(true);
        hero.myHotAirBalloon = object;
    }
}

void BalloonRide::StartBalloon(HeroController& hero, float pointXItems) {
    hero.SetLaneFollowItem(pointXItems);
    hero.RemoveEffectItemFly();
    // Any lane change, jump or step back under way is marked as done and any requested one is
    // dropped, so none of them carries on into the ride.
    hero.doneBackHero = hero.doneMoveLeftRight = hero.doneJumpHero = true;
    hero.mesStartMove = hero.mesStartJump = hero.mesStartBack = false;
    Modules::run.distanceEnemy = 2;
    Modules::run.statusGame = StatusGame::flyScene;
    // A flight in progress ends at once: its timer panel, its flag and its prop; the board is put away.
    hero.RemoveProgress(TypeItems::jetpack);
    hero.RemoveProgress(TypeItems::hoverbike);
    // Stored only when a board was found, so a board remembered earlier is not overwritten with
    // null.
    if (GameObject* board = Modules::HideModelUseItem(*hero.gameObject(), "Skis")) hero.skisHide = board;
    Modules::run.useCable = false;
    Modules::RemoveModelUseItem(*hero.gameObject(), "Cable");
    Modules::run.useRocket = false;
    Modules::RemoveModelUseItem(*hero.gameObject(), "Rocket");
    Modules::run.useJumper = false;
    hero.SetAniAddBalloon();
    Camera().UpdateDeltaPoint(balloonCameraRise);
    if (GameObject* others = Modules::scene.poolOthers.Get())
        if (auto* items = others->GetComponent<IFloatingItems>()) items->ResetAllItems();
}

void BalloonRide::FlyBalloon(HeroController& hero) {
    hero.checkFalling = false;
    Camera().ResetTimeFollow();
    hero.speedFlying = hero.numSpeedAct * hero.speedBalloonFly;
    if (Rigidbody* body = hero.body()) {
        // RunFlyBalloon places the hero by hand in each step; with gravity and forces still
        // acting, physics would work against it. SetFallBalloon hands the body back.
        body->isKinematic = true;
        body->useGravity = false;
        body->interpolation = RigidbodyInterpolation::None;
    }
    // False means still rising. RunFlyBalloon sets it on reaching the top and uses the change to
    // swap the scene just once.
    hero.isFlying = false;
    hero.mesFlyBalloon = true;
    hero.runTimeFlying = 0;
    if (IFogController* fog = Fog()) fog->SetEnabled(true);
}

// Works in two phases told apart by height: below balloonHeight it only climbs and returns, and at
// the top it counts the time until the drop. Without mesFlyBalloon it does nothing, so it may be
// called at any time.
void BalloonRide::RunFlyBalloon(HeroController& hero) {
    if (!hero.mesFlyBalloon) return;
    const float dt = time().deltaTime();
    const Vec3 p = hero.transform()->position();
    const Vec3 top{p.x, hero.balloonHeight, 0};
    // MoveTowards stops at the target instead of passing it, so the height test below ends the
    // climb exactly at balloonHeight. At a speed of 10 and a step of 0.02 s the hero climbs 0.2.
    const Vec3 next = Vec3::MoveTowards({p.x, p.y, 0}, top, hero.speedFlying * dt);
    hero.transform()->SetPosition(next);
    if (next.y < hero.balloonHeight) {
        Camera().PitchDown(70 * dt);
        return;
    }
    if (!hero.isFlying) {
        // High above the city the track becomes another scene, unseen.
        if (TerrainController* terrain = Terrain()) SwapScene(*terrain, false);
        hero.isFlying = true;
    }
    // Counted only at the top, so a slow climb does not shorten the flight.
    hero.runTimeFlying += dt;
    if (hero.runTimeFlying >= hero.timeFlying) SetFallBalloon(hero);
}

// Clearing mesFlyBalloon stops RunFlyBalloon from lifting the hero again. The balloon stays in the
// hands during the fall; LandBalloon is what lets it go.
void BalloonRide::SetFallBalloon(HeroController& hero) {
    hero.RemoveSpeedSlow();
    hero.isFlying = false;
    hero.checkFalling = true;
    hero.mesFlyBalloon = false;
    hero.SetRigibodyNormal();
    Camera().ResetDeltaPoint();
}

void BalloonRide::LandBalloon(HeroController& hero, GameObject& ground) {
    hero.HandleOnTerrain();
    hero.CallAniNew(hero.aniMoveDown, TypeAniRun::balloonDown, false, 1, 0, -1);
    for (Balloon& balloon : balloons_) {
        GameObject* object = balloon.object.Get();
        // The null test must come first: an unmade slot and empty hands are both null and would
        // otherwise match.
        if (!object || object != hero.myHotAirBalloon.Get()) continue;
        // Left behind on what the hero landed on, on its own timer: the hero's may be cancelled at any time
        // (a crash, a revival), and the hero's hands are free for the next balloon.
        object->transform()->SetParent(ground.transform(), true);
        balloon.goesAt = time().timeAsDouble() + kBalloonStays;
    }
    hero.myHotAirBalloon = nullptr;
    if (IFogController* fog = Fog()) {
        // Undoes what FlyBalloon switched on: the fog's values are restored first, then the fog is
        // turned off until the next ride.
        fog->ResetValue();
        fog->SetEnabled(false);
    }
}

// ---- the bonus road ----

void BalloonRide::StartBonusRoad(HeroController& hero, float pointXItems) {
    hero.SetLaneFollowItem(pointXItems);
    RunState& run = Modules::run;
    run.distanceEnemy = 2;
    run.useBonus = true;
    Modules::SetAllowHoverbike(false);
    run.statusGame = StatusGame::bonusEffect;
    run.runAffterDownBonus = false;
    // HoldAtBonusTop uses this flag to lay the road once, and overBonusRoad tells the way off from
    // the way in, as both run in the bonusEffect state. Either one left over from an earlier ride
    // would send this one down the wrong branch.
    hero.hideMeshBonus = false;
    hero.overBonusRoad = false;
    // Every power-up ends: its timer panel first, then whatever is still set.
    for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                           TypeItems::jetpack, TypeItems::hoverbike})
        hero.RemoveProgress(kind);
    hero.RemoveSkisItem(false);
    hero.RemovePowerItem();
    hero.RemoveMagnetItem(false);
    hero.RemoveXPointItem();
    hero.RemoveCableItem(false);
    hero.RemoveRocketItem(false);
    hero.SetAniAddBonus();
    // The limit is measured from the take-off, so the time the hero needs to reach the top already
    // counts towards the 3 seconds.
    coverAskedAt_ = time().timeAsDouble();
    hero.JumpHero();  // in bonusEffect: the take-off, and the effect panel opens
}

// Called repeatedly while the hero is up. It keeps the hero at jumpBonusHeight, lays the road once
// behind the covered screen, and returns true only in the call that lets the hero drop.
bool BalloonRide::HoldAtBonusTop(HeroController& hero) {
    const Vec3 p = hero.transform()->position();
    if (!hero.hideMeshBonus) {
        const bool covered = PanelCovers();
        // Asked at 40.0 s, the road is laid as soon as the panel covers the screen, or at 43.0 s
        // even if it never does.
        if (covered || time().timeAsDouble() - coverAskedAt_ >= kMaxCoverWait) {
            // Behind the covered screen: the hero is hidden in the middle lane and the road is laid.
            hero.hideMeshBonus = true;
            ShowHero(hero, false);
            hero.numberLaneOld = hero.numberLaneNew = 0;
            hero.transform()->SetPosition({0, p.y, 0});
            hero.oldPointBefore = {0, p.y, 0};
            if (EnemyController* chaser = ChaserOf(hero)) chaser->HideMesh();
            if (TerrainController* terrain = Terrain()) SwapScene(*terrain, true);
            Camera().SetPointAngle(kRoadViewPoint, kRoadViewAngle, Modules::tuning.timeShowChest, 1);
            PlayMusic(Modules::sounds.audioRoadBonus);
            ClosePanel(covered);
        }
    }
    // Read again instead of using p, because the block above may just have moved the hero to the
    // middle lane; the old x would put it back at the side.
    const Vec3 held = hero.transform()->position();
    hero.transform()->SetPosition({held.x, hero.jumpBonusHeight, 0});
    // Both are needed: the road must have been laid here, and startBonusRoad must have been raised
    // to say that it now runs forward.
    if (!hero.hideMeshBonus || !Modules::run.startBonusRoad) return false;

    // The road has turned forward: the hero drops onto it.
    Modules::run.statusGame = StatusGame::play;
    // Used up here, so the next bonus road waits for its own signal.
    Modules::run.startBonusRoad = false;
    hero.hideMeshBonus = false;
    hero.mesStartMove = hero.mesStartBack = false;
    hero.doneMoveLeftRight = hero.doneBackHero = true;
    ShowHero(hero, true);
    hero.SetAniFalling();
    Camera().ResetTimeFollow();
    return true;
}

void BalloonRide::OpenBonusBox(HeroController& hero) {
    if (!Modules::run.useBonus) return;
    Modules::PlayAudioClipFree(Modules::sounds.audioEatBonusBox, false);
    const int kind = DrawPrizeKind(random());
    // The kind is the index itself, so entry 0 is never drawn: kind 3 gives 10 and kind 4 gives 7.
    const int amount = kPrizeAmounts[kind];
    Modules::Service<IRunEnd>().BonusMissionsChallenge(kind, "", amount, Vec3::Zero());
    RunStats::BonusPrize(kind, amount);
    SetDownBonusRoad(hero, 2);
}

int BalloonRide::DrawPrizeKind(Random& random) {
    return random.Range(1, 5);  // the upper bound is left out: 1 to 4
}

// Chooses the clip by typeDown: 0 falls, 1 is thrown back, and any other value, such as the prize
// box's 2, stands idle. The return to the normal scene is left to CheckEffectBonusDone, which
// polls for the covered screen.
void BalloonRide::SetDownBonusRoad(HeroController& hero, int typeDown) {
    if (Modules::run.statusGame == StatusGame::bonusEffect) return;  // already on the way off
    hero.overBonusRoad = true;
    Modules::run.statusGame = StatusGame::bonusEffect;
    switch (typeDown) {
        case 0:
            hero.SetAniFalling();
            break;
        case 1:
            hero.CallAniNew(hero.aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
            break;
        default:
            hero.CallAniNew(hero.aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
            break;
    }
    OpenPanel();
    leaving_ = &hero;
    coverAskedAt_ = time().timeAsDouble();
    // Drops a check still waiting from before, so only one chain of polls runs at a time.
    CancelInvoke(&BalloonRide::CheckEffectBonusDone);
    Invoke(&BalloonRide::CheckEffectBonusDone, 0.1f);
}

// Calls itself again every 0.1 s until the screen is covered or 3 seconds have passed, then does
// the whole return in one call. The hero, overBonusRoad and the state are tested on every poll,
// since a reset can come between two of them.
void BalloonRide::CheckEffectBonusDone() {
    HeroController* hero = leaving_.Get();
    if (!hero || !hero->overBonusRoad || Modules::run.statusGame != StatusGame::bonusEffect) {
        // The run this belonged to was reset meanwhile: nothing to bring back.
        leaving_ = nullptr;
        return;
    }
    const bool covered = PanelCovers();
    if (!covered && time().timeAsDouble() - coverAskedAt_ < kMaxCoverWait) {
        Invoke(&BalloonRide::CheckEffectBonusDone, 0.1f);
        return;
    }
    leaving_ = nullptr;
    hero->RemoveSpeedSlow();
    Modules::run.useBonus = false;
    Modules::SetAllowHoverbike(true);
    hero->numberLaneOld = hero->numberLaneNew = 0;
    // Back in from above, in the middle lane.
    hero->transform()->SetPosition({0, hero->jumpCableHeight, 0});
    hero->oldPointBefore = {0, hero->jumpCableHeight, 0};
    hero->mesStartMove = hero->mesStartJump = hero->mesStartBack = false;
    hero->doneMoveLeftRight = hero->doneBackHero = true;
    // Unlike the moves above, the jump stays open: the hero comes back in mid-air and has yet to
    // land.
    hero->doneJumpHero = false;
    hero->checkFalling = true;
    hero->SetAniFalling();
    hero->SetRigibodyNormal();
    // Follows SetRigibodyNormal because a kinematic body does not react to forces.
    hero->AddForceHero(7);
    // StartBonusRoad set the distance to 2, so this holds only if it was lowered since. The chaser
    // hidden when the road was laid is then shown again, and the delayed call deals with its
    // falling back.
    if (Modules::run.distanceEnemy < 2) {
        if (EnemyController* chaser = ChaserOf(*hero)) chaser->ShowMesh();
        hero->Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(Modules::tuning.timeFarEnemy));
    }
    Camera().ResetTimeFollow();
    if (TerrainController* terrain = Terrain()) SwapScene(*terrain, false);
    Modules::run.runAffterDownBonus = true;
    PlayMusic(Modules::sounds.audioBackgrond);
    // Comes after the scene swap, so the panel still hides the change of track; a panel that never
    // covered is simply switched off.
    ClosePanel(covered);
    Modules::run.statusGame = StatusGame::play;
    hero->overBonusRoad = false;
}

}  // namespace qr
