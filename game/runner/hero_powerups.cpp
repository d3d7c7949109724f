// HeroController, power-ups: what a pickup does, the timed power-ups and their ends, the flights' start
// and end effects, the hoverboard double tap, the ceiling check that allows the hoverbike, and the reset
// of the props at a revival.
#include <optional>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

#include "game/runner/magnet_follow.h"
#include "game/runner/panel_show_use_item.h"
#include "game/runner/pickup_progress.h"
#include "game/runner/skis_items.h"
#include "game/state/balloon_ride.h"
#include "game/state/follow_camera.h"
#include "game/state/missions_service.h"
#include "game/state/run_stats.h"
#include "game/track/coin_ledger.h"
#include "game/track/high_items_controller.h"
#include "game/track/item_information.h"

namespace qr {
namespace {

// Icons of the timer panels, indexes into Modules::scene.listIconItem.
enum IconItem : std::size_t {
    // These values are positions in the scene's icon list, so the list and this enum have to keep
    // the same order.
    iconSkis = 0,
    iconPower = 1,
    iconMagnet = 2,
    iconRocket = 3,
    iconXPoint = 4,
    iconCable = 5
};

// Seconds before the multiplier text shows a new value (the popup plays first), and the popup's life.
constexpr float kXPointTextDelay = 0.3f;
// Seconds a gate keeps the camera before it returns to the hero.
constexpr float kGateShotSeconds = 2.0f;
// Given to the camera's SetTimeFollow when the gate shot starts; the length of the shot itself is
// kGateShotSeconds.
constexpr float kGateFollowTime = 0.5f;
// Seconds the last tutorial text stays up before RemoveGuide hides the panel.
constexpr float kRemoveGuideDelay = 1.0f;

// Called for a first pickup and again for a repeated one, so the panel restarts its time. If the
// icon list is too short, kNoIcon is used instead of reading past its end.
void ShowTimerPanel(TypeItems kind, IconItem icon) {
    const auto& icons = Modules::scene.listIconItem;
    static const std::string kNoIcon;
    PanelShowUseItem::SetPanelShowItem(kind, icon < icons.size() ? icons[icon] : kNoIcon);
}

// A multiplier of 4 shows as "x4". With no text in the scene the number still counts and only the
// display is skipped.
void RefreshXPointText() {
    if (ui::Text* text = Modules::scene.textXPointPlay.Get())
        text->SetText("x" + std::to_string(Modules::run.xPointPlayer));
}

void RefreshCoinText() {
    if (ui::Text* text = Modules::scene.textCoinPlay.Get())
        text->SetText(std::to_string(Modules::run.coinPlayer));
}

// A stock that grows by one unless it is at its cap; a pickup at the cap is lost, and a stock above the cap
// (bought before the cap was lowered) keeps what it has.
void AddCapped(int& stock, int cap) {
    // With a cap of 5, a stock of 4 becomes 5, a stock of 5 stays 5 and a stock of 7 stays 7.
    if (stock < cap) stock += 1;
}

// Null when the pool object is gone or lacks the component. Callers test for it, so a pickup still
// works without its effect.
HighItemsController* PickupEffects() {
    GameObject* others = Modules::scene.poolOthers.Get();
    return others ? others->GetComponent<HighItemsController>() : nullptr;
}

// The power-ups' props stay on the hero once made, hidden while their power-up is off: a pickup shows the one
// it had instead of copying the template again (which would allocate mid-run, every pickup).
bool KeptOnTheHero(std::string_view name) {
    // These names must match the ones passed to AttachProp. "Skis" and "Parasol" are left out, so
    // RemoveProp takes those off the hero instead of hiding them.
    for (std::string_view kept : {"ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Cable"})
        if (name == kept) return true;
    return false;
}

// Shows the prop the hero already carries under this name, or copies the template if there is
// none. Returns null when the template is not set, even if an older prop exists.
GameObject* AttachProp(HeroController& hero, const Ref<GameObject>& model, std::string_view name) {
    const GameObject* prop = model.Get();
    if (!prop) return nullptr;
    // A destroyed object can still be found by name for a while, so it is passed over and a new
    // copy is made.
    if (Transform* kept = hero.transform()->FindDeep(name); kept && !kept->gameObject()->isDestroyed()) {
        kept->gameObject()->SetActive(true);
        return kept->gameObject();
    }
    return Modules::SetModelUseItem(*hero.gameObject(), hero.codeBody, prop->name(), name, true);
}

// Modules.RemoveModelUseItem: the first descendant with that name goes (a power-up's prop is only hidden).
void RemoveProp(HeroController& hero, std::string_view name) {
    if (KeptOnTheHero(name))
        Modules::HideModelUseItem(*hero.gameObject(), name);
    else
        Modules::RemoveModelUseItem(*hero.gameObject(), name);
}

// The flight starts store the returned object in skisHide.
GameObject* HideProp(HeroController& hero, std::string_view name) {
    return Modules::HideModelUseItem(*hero.gameObject(), name);
}

// Does nothing when the effect is not set or has no particle system, so a flight can start and end
// without it.
void SetParticlesPlaying(const Ref<GameObject>& effect, bool playing) {
    GameObject* object = effect.Get();
    if (!object) return;
    if (auto* particles = object->GetComponent<ParticleSystem>()) {
        if (playing)
            particles->Play(true);
        else
            particles->Stop(true);
    }
}

}  // namespace

// Works in two stages. The switch does what needs the touched object itself (snap, text, camera),
// then RunFunctionItem applies the effect from just the kind and the x position. The cases that
// return inside the switch skip both the collecting and the effect.
void HeroController::OnTriggerEnter(Collider& other) {
    if (onlyShowMenu > 0 || Modules::run.statusGame != StatusGame::play) return;
    GameObject* object = other.gameObject();
    auto* item = object ? object->GetComponent<ItemInformation>() : nullptr;
    if (!item) return;

    const TypeItems kind = item->typeItem;
    // Coins are left out because one can still be refused further down; CountCoinTaken records
    // them once they are accepted.
    if (kind != TypeItems::coin) RunStats::PickUp(kind);
    bool collect = true;  // steps 2 and 3: the effect, the reset and the hiding
    switch (kind) {
        case TypeItems::trampoline:
        case TypeItems::roadBonus: {
            // The hero is put exactly on the pad or road entrance, at z 0, so that what follows
            // starts from there and not from the edge of the trigger.
            const Vec3 at = object->transform()->position();
            transform()->SetPosition({at.x, at.y, 0});
            break;
        }
        case TypeItems::challenge:
            // RunFunctionItem receives no item, so the challenge's text and index are kept in
            // fields for its challenge case to read.
            valueChallenge = item->valueText;
            indexChallenge = item->indexText;
            break;
        case TypeItems::balloon:
            // First half of the balloon pickup, while the object is at hand; StartBalloon follows
            // from RunFunctionItem at the end of this method.
            Modules::Service<IBalloonRide>().TakeBalloon(*this, *object);
            break;
        case TypeItems::nextGate:
            if (GameObject* point = item->pointFllow.Get()) {
                // The gate leaves the track so its camera point stays put while the camera looks at it.
                itemCamera = object;
                // Once detached, the gate no longer goes away with its track piece. That is why
                // itemCamera remembers it, for DestroyItemCamera to destroy.
                object->transform()->SetParent(nullptr, true);
                Modules::Service<IFollowCamera>().SetObjectFollow(point);
                Modules::Service<IFollowCamera>().SetTimeFollow(kGateFollowTime);
                Invoke(&HeroController::SetBackObjectFollow, kGateShotSeconds);
                // Leaving here keeps the gate from being reset and hidden while the camera still
                // follows its point.
                return;
            }
            // A gate without a camera point is left as it stands, with no effect, reset or hiding,
            // and RunFunctionItem has no case for it.
            collect = false;
            break;
        // The tunnel markers only switch the hoverbike permission. They return before the
        // collecting stage, so they are neither reset nor hidden.
        case TypeItems::startTunner:
            Modules::SetAllowHoverbike(false);
            return;
        case TypeItems::endTunner:
            Modules::SetAllowHoverbike(true);
            return;
        default:
            break;
    }

    if (collect) {
        if (kind == TypeItems::coin) {
            // A coin on its way to a magnet counts when it arrives; a coin not shown yet is not there.
            if (object->GetComponent<MoveToMagnet>() || !BodyShows(*object)) return;
            CountCoinTaken(*object);
            if (HighItemsController* effects = PickupEffects())
                effects->PlayEffectEatCoins(object->transform()->position());
        } else if (HighItemsController* effects = PickupEffects()) {
            effects->PlayEffectEatItems(object->transform()->position());
        }
        item->ResetItem();
        // Trampolines and bonus roads are part of the scenery and stay visible after use; the
        // other collected items vanish.
        if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) object->SetActive(false);
    }
    // The x is read after ResetItem, so a ResetItem that moved the item sideways would change the
    // lane a flight starts in. The false marks the item as picked up, not bought.
    RunFunctionItem(kind, object->transform()->position().x, false);
}

// Makes the five props ahead of time and hides them, so that even the first pickup of each finds
// its prop ready.
void HeroController::MakePowerUpProps() {
    const std::pair<const Ref<GameObject>*, std::string_view> props[] = {
        {&Modules::scene.itemShoeLeft, "ShoeLeft"},
        {&Modules::scene.itemShoeRight, "ShoeRight"},
        {&Modules::scene.itemMagnet, "Magnet"},
        {&Modules::scene.itemRocket, "Rocket"},
        {&Modules::scene.itemCable, "Cable"}};
    // A prop already on the hero is skipped. AttachProp would return that same prop and the
    // SetActive(false) would then hide it, even while its power-up is running.
    for (const auto& [model, name] : props)
        if (!transform()->FindDeep(name))
            if (GameObject* prop = AttachProp(*this, *model, name)) prop->SetActive(false);
}

// Applies an item's effect, whether it was picked up or bought. pointXItems matters to the
// flights, the balloon and the bonus road, which need a lane; useBuy matters only to the score
// booster.
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    switch (codeItem) {
        case TypeItems::coin:
            Modules::run.coinPlayer += 1;
            RefreshCoinText();
            break;
        case TypeItems::key:
            Modules::profile.totalKey += 1;
            break;
        case TypeItems::sneaker:
            // A second pickup of a running power-up only restarts its time.
            if (!Modules::run.usePower) {
                AttachProp(*this, Modules::scene.itemShoeLeft, "ShoeLeft");
                AttachProp(*this, Modules::scene.itemShoeRight, "ShoeRight");
                Modules::run.usePower = true;
            }
            ShowTimerPanel(TypeItems::sneaker, iconPower);
            break;
        case TypeItems::magnet:
            // The animation plays only when the magnet was off; a repeat pickup just renews the
            // timer panel.
            if (!Modules::run.useMagnet) {
                AttachProp(*this, Modules::scene.itemMagnet, "Magnet");
                Modules::run.useMagnet = true;
                ShowTimerPanel(TypeItems::magnet, iconMagnet);
                SetAniAddMagnet();
            } else {
                ShowTimerPanel(TypeItems::magnet, iconMagnet);
            }
            break;
        case TypeItems::jetpack:
            // During a rocket flight a second jetpack must not move the hero to another lane or
            // make it jump again, so only the panel is renewed.
            if (!Modules::run.useRocket) {
                AttachProp(*this, Modules::scene.itemRocket, "Rocket");
                SetLaneFollowItem(pointXItems);
                Modules::run.distanceEnemy = 2;
                Modules::run.useRocket = true;
                ShowTimerPanel(TypeItems::jetpack, iconRocket);
                SetItemAddRocket();
                CreateEffectItemFly(1);
                SetAniAddRocket();
                JumpHero();
            } else {
                ShowTimerPanel(TypeItems::jetpack, iconRocket);
            }
            break;
        case TypeItems::trampoline:
            SetLaneFollowItem(pointXItems);
            Modules::run.distanceEnemy = 2;
            // There is no check for a jump in progress, so each trampoline launches the hero
            // again. The jump shows no timer panel.
            Modules::run.useJumper = true;
            // Ending a running flight first: its end resets the flight effect this one sets.
            SetItemAddJumper();
            CreateEffectItemFly(0.75f);
            SetAniAddJumper();
            JumpHero();
            break;
        case TypeItems::xpoint:
            if (!Modules::run.useXPoint) {
                // The amount added is remembered so that it can be taken off later. A multiplier
                // of 3 stores 3 and becomes 6. Without the useXPoint check, a second pickup would
                // store 6 and the end would leave 6 instead of 3.
                Modules::run.numberXpoint = Modules::run.xPointPlayer;
                Modules::run.xPointPlayer = 2 * Modules::run.xPointPlayer;
                Modules::ShowPanelEffectAddPoint(Modules::run.numberXpoint, Vec3::Zero(),
                                                 Modules::scene.containEffectAddPoint, kXPointTextDelay);
                // The multiplier counts from now on; only its text waits for the popup.
                Invoke(&HeroController::UpdateXPoint, kXPointTextDelay);
                Modules::run.useXPoint = true;
            }
            ShowTimerPanel(TypeItems::xpoint, iconXPoint);
            break;
        case TypeItems::hoverboard:
            AddCapped(Modules::profile.totalSkis, Modules::tuning.maxHoverboard);
            break;
        case TypeItems::scoreBooster:
            // A bought booster acts on this run at once, while one found on the track goes into
            // the capped stock for later.
            if (useBuy) {
                // Bought in the run: one more on the multiplier until the run ends, no timer.
                Modules::run.xPointPlayer += 1;
                Modules::ShowPanelEffectAddPoint(1, Vec3::Zero(), Modules::scene.containEffectAddPoint,
                                                 kXPointTextDelay);
                Invoke(&HeroController::UpdateXPoint, kXPointTextDelay);
            } else {
                AddCapped(Modules::profile.totalScoreBooster, Modules::tuning.maxScorebooster);
            }
            break;
        case TypeItems::headStart:
            AddCapped(Modules::profile.totalHeadStart, Modules::tuning.maxHeadstart);
            break;
        case TypeItems::mysteryBox:
            Modules::run.totalMysteryBox += 1;
            break;
        case TypeItems::hoverbike:
            // Mirrors the jetpack case, with SetItemAddCable ending a rocket flight instead of a
            // hoverbike one.
            if (!Modules::run.useCable) {
                AttachProp(*this, Modules::scene.itemCable, "Cable");
                SetLaneFollowItem(pointXItems);
                Modules::run.distanceEnemy = 2;
                Modules::run.useCable = true;
                ShowTimerPanel(TypeItems::hoverbike, iconCable);
                SetItemAddCable();
                CreateEffectItemFly(1);
                SetAniAddCable();
                JumpHero();
            } else {
                ShowTimerPanel(TypeItems::hoverbike, iconCable);
            }
            break;
        case TypeItems::missions:
            AdvanceMissions();
            break;
        case TypeItems::challenge:
            if (AdvanceChallenge(valueChallenge, indexChallenge)) {
                // An earlier pickup may have a hide pending. Left in place, it would close the
                // panel before this pickup's full time is over.
                CancelInvoke(&HeroController::HidePanelChallenge);
                Invoke(&HeroController::HidePanelChallenge, kChallengePanelSeconds);
            }
            break;
        case TypeItems::balloon:
            Modules::Service<IBalloonRide>().StartBalloon(*this, pointXItems);
            break;
        case TypeItems::roadBonus:
            Modules::Service<IBalloonRide>().StartBonusRoad(*this, pointXItems);
            break;
        case TypeItems::boxBonus:
            // Outside the bonus stretch the box is collected but opens nothing.
            if (Modules::run.useBonus) Modules::Service<IBalloonRide>().OpenBonusBox(*this);
            break;
        default:
            break;  // gates do nothing
    }
}

// The power-up side of a flight's start: a new flight replaces the others and hides the board.
void HeroController::SetItemAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    // The board is only hidden: useSkis and skisNow keep their values, so the hoverboard does not
    // end because a flight begins.
    skisHide = HideProp(*this, "Skis");
    // Dropping the flag and the prop is enough here. RemoveCableItem would also undo the flight
    // effect, but the caller runs CreateEffectItemFly next, which overwrites the same speed and
    // width.
    if (Modules::run.useCable) {
        Modules::run.useCable = false;
        RemoveProp(*this, "Cable");
    }
    Modules::run.useJumper = false;
}

void HeroController::SetItemAddCable() {
    RemoveProgress(TypeItems::jetpack);
    skisHide = HideProp(*this, "Skis");
    if (Modules::run.useRocket) {
        Modules::run.useRocket = false;
        RemoveProp(*this, "Rocket");
    }
    Modules::run.useJumper = false;
}

void HeroController::SetItemAddJumper() {
    // Either flight may be running and the jump has no timer of its own, so both panels go.
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    skisHide = HideProp(*this, "Skis");
    // False skips the end animation, because the caller starts the jump animation right after.
    if (Modules::run.useCable) RemoveCableItem(false);
    if (Modules::run.useRocket) RemoveRocketItem(false);
}

// Puts the hero in the lane of the item. The rounded x picks the lane: -1, 0 and 1 are the middle,
// anything beyond is a side lane. With a moveLeftRight of 3, an item at 2.8 rounds to 3, gives
// lane 1 and puts the hero at x 3, while an item at 1.2 gives the middle lane. Height is kept.
void HeroController::SetLaneFollowItem(float pointXItems) {
    const int rounded = Mathf::RoundToInt(pointXItems);
    const int lane = rounded < -1 ? -1 : (rounded > 1 ? 1 : 0);
    // Old and new lane are made equal so that no lane change is left pending from before the
    // flight.
    numberLaneOld = numberLaneNew = lane;
    const Vec3 position{static_cast<float>(lane) * moveLeftRight, transform()->position().y, 0};
    transform()->SetPosition(position);
    oldPointBefore = position;
}

void HeroController::CreateEffectItemFly(float factor) {
    // The factor scales the tuned flight speed: with a tuned value of 2, a rocket or hoverbike
    // gets 2 and a trampoline 1.5.
    Modules::run.speedAddMoreUse = Modules::tuning.speedAddUseRocket * factor;
    SetParticlesPlaying(Modules::scene.parSpeedFly, true);
    // A wider body in flight, so the pickups laid in the air are easy to take.
    if (GameObject* body = myCollider.Get()) {
        Vec3 scale = body->transform()->localScale();
        // Computed from the original width and not the current one, so starting a flight during
        // another gives twice the width, not four times.
        scale.x = 2 * originScaleX;
        body->transform()->SetLocalScale(scale);
    }
}

// Puts back the values used outside a flight, 1 for the speed and the original width. They are
// fixed values, so calling it twice does no more than once.
void HeroController::RemoveEffectItemFly() {
    Modules::run.speedAddMoreUse = 1;
    SetParticlesPlaying(Modules::scene.parSpeedFly, false);
    if (GameObject* body = myCollider.Get()) {
        Vec3 scale = body->transform()->localScale();
        scale.x = originScaleX;
        body->transform()->SetLocalScale(scale);
    }
}

// A member function because Invoke needs one. It reads the multiplier when the delay ends, so a
// change made in the meantime is shown too.
void HeroController::UpdateXPoint() {
    RefreshXPointText();
}

void HeroController::PlaySparksSkis(bool leftSide) {
    GameObject* board = skisNow.Get();
    // The component class has the same name as this method, so it needs the qr:: to be found here.
    if (auto* sparks = board ? board->GetComponentInChildren<qr::PlaySparksSkis>(true) : nullptr)
        sparks->PlayParticle(leftSide);
}

// Ends the life of the gate that OnTriggerEnter detached. The reference is cleared so that a later
// call finds nothing to destroy.
void HeroController::DestroyItemCamera() {
    if (GameObject* gate = itemCamera.Get()) world().Destroy(gate);
    itemCamera = nullptr;
}

// Gives Invoke and CancelInvoke one member function to name, so a pending hide can be found and
// replaced.
void HeroController::HidePanelChallenge() {
    HideChallengePanel();
}

void HeroController::RemoveSkisItem(bool setAni) {
    Modules::run.useSkis = false;
    RemoveProp(*this, "Skis");
    // With no board set, PlaySparksSkis does nothing.
    skisNow = nullptr;
    if (setAni) SetAniRemoveSkis();
}

void HeroController::RemovePowerItem() {
    Modules::run.usePower = false;
    RemoveProp(*this, "ShoeLeft");
    RemoveProp(*this, "ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::run.useMagnet = false;
    RemoveProp(*this, "Magnet");
    if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveXPointItem() {
    // Several paths may end the multiplier, and without this check a second call would take the
    // bonus off twice.
    if (!Modules::run.useXPoint) return;
    // The stored amount is subtracted instead of halving the total, so a booster bought meanwhile
    // survives: 3 doubled is 6, one booster makes 7, and taking off 3 leaves 4. Halving 7 would
    // lose part of it.
    Modules::run.xPointPlayer -= Modules::run.numberXpoint;
    RefreshXPointText();
    Modules::run.useXPoint = false;
}

// Ends the flag, the prop and the flight effect but leaves the timer panel alone; RemoveProgress
// is what takes a panel away.
void HeroController::RemoveRocketItem(bool setAni) {
    Modules::run.useRocket = false;
    RemoveProp(*this, "Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

// The jump has neither prop nor panel, so the flag and the shared flight effect are all there is
// to undo.
void HeroController::RemoveJumperItem(bool setAni) {
    Modules::run.useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    Modules::run.useCable = false;
    RemoveProp(*this, "Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveProgress(TypeItems codeItem) {
    GameObject* container = Modules::scene.containMesItems.Get();
    if (!container) return;
    for (Transform* child : container->transform()->children()) {
        // Parked panels stay in the container and may still carry the kind they last showed, so
        // they are skipped. The loop does not stop at the first match.
        auto* panel = child->gameObject()->GetComponent<PanelShowUseItem>();
        if (panel && !panel->IsParked() && panel->codeItemNow == codeItem) panel->RemovePanel(true);
    }
}

// True while a jetpack or hoverbike timer is showing. Trampoline jumps are not covered, as they
// have no panel. Panels that are parked or already destroyed do not count.
bool HeroController::HasFlightPanel() const {
    const GameObject* container = Modules::scene.containMesItems.Get();
    if (!container) return false;
    for (const Transform* child : container->transform()->children()) {
        const auto* panel = child->gameObject()->GetComponent<PanelShowUseItem>();
        if (panel && !child->gameObject()->isDestroyed() && !panel->IsParked() &&
            (panel->codeItemNow == TypeItems::jetpack || panel->codeItemNow == TypeItems::hoverbike))
            return true;
    }
    return false;
}

// Reads useXPoint and the flight flags but does not clear them, so it has to run before the caller
// does. A second call with useXPoint still set would subtract numberXpoint again.
void HeroController::ResetItemUse() {
    // The shoes, magnet, rocket and cable are only hidden and can be shown again; the board and
    // the parasol are taken off.
    for (std::string_view prop : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
        RemoveProp(*this, prop);
    skisNow = nullptr;
    skisHide = nullptr;
    if (Modules::run.useXPoint) {
        Modules::run.xPointPlayer -= Modules::run.numberXpoint;
        RefreshXPointText();
    }
    // The revival clears the flight flags; without this the speed lines and the wide body would stay.
    if (Modules::run.useRocket || Modules::run.useJumper || Modules::run.useCable) RemoveEffectItemFly();
}

// Starts a hoverboard if the game state, the current animation and the stock allow it. During the
// tutorial it also moves the guide from step 4 to step 5.
void HeroController::UseSkis() {
    if (onlyShowMenu > 0) return;
    if (Modules::run.statusGame != StatusGame::play || Modules::run.useBonus) return;
    if (!CheckAniAllowSkis() || Modules::profile.totalSkis < 1) return;

    if (Modules::profile.gameGuide == "YES") {
        if (Modules::run.stepGuide == 4) {
            Modules::run.stepGuide = 5;
            GameObject* guide = Modules::scene.panelGameGuide.Get();
            ui::Text* guideText = nullptr;
            if (guide)
                if (Transform* t = guide->transform()->FindDeep("TextGuide"))
                    guideText = t->gameObject()->GetComponent<ui::Text>();
            // The next lesson, the hoverbike, is taught only to a player with a head start in
            // stock. Without one the tutorial ends here, and the NO is saved at once.
            if (Modules::profile.totalHeadStart < 1) {
                if (guideText) guideText->SetText(Modules::GetText("playBeginMove"));
                Modules::profile.gameGuide = "NO";
                Modules::Save(Modules::profile.gameGuide);
                Invoke(&HeroController::RemoveGuide, kRemoveGuideDelay);
            } else {
                // CheckCeintBlock does nothing while the tutorial is on, so the permission has to
                // be given here.
                Modules::SetAllowHoverbike(true);
                if (guideText) guideText->SetText(Modules::GetText("playUseHoverbike"));
                if (guide)
                    if (Transform* icon = guide->transform()->FindDeep("IconItemBuy"))
                        if (auto* image = icon->gameObject()->GetComponent<ui::Image>())
                            image->SetEnabled(true);
            }
        }
        // While the tutorial is on, a board can be used only at step 5. At step 3 the call ends
        // here with the stock untouched; at step 4 the block above has just set 5, so it goes on.
        if (Modules::profile.gameGuide == "YES" && Modules::run.stepGuide != 5) return;
    }

    Modules::PlayAudioClipFree(Modules::sounds.audioUpSkis, false);
    ShowTimerPanel(TypeItems::hoverboard, iconSkis);
    Modules::run.useSkis = true;
    Modules::profile.totalSkis -= 1;
    // Saved as soon as the board is spent, so a run that is cut short does not give it back.
    Modules::Save(Modules::profile.totalSkis);
    // The name "Skis" is what the flight starts and RemoveSkisItem search for, whichever model
    // mySkis stands for.
    skisNow = Modules::SetModelUseItem(*gameObject(), codeBody, mySkis, "Skis", true);
    SetAniUseSkis();
    ResetDown(false, false);
}

void HeroController::RemoveGuide() {
    if (GameObject* guide = Modules::scene.panelGameGuide.Get()) guide->SetActive(false);
    // The panels show this run's progress, as when a run starts without the tutorial.
    if (!Modules::profile.dataMissionsUse.empty())
        if (GameObject* missions = Modules::scene.panelMissions.Get()) {
            // The values are refreshed before the panel appears, so it does not open with old
            // ones.
            Modules::Service<IMissions>().UpdateValueMissions();
            missions->SetActive(true);
        }
    if (!Modules::profile.dataChallengeUse.empty()) {
        if (GameObject* challenge = Modules::scene.panelChallenge.Get()) {
            Modules::Service<IMissions>().UpdateValueChallenge();
            challenge->SetActive(true);
        }
        // Any hide already pending is dropped, so the panel gets its full time from now.
        CancelInvoke(&HeroController::HidePanelChallenge);
        Invoke(&HeroController::HidePanelChallenge, kChallengePanelSeconds);
    }
}

// Looks straight up from the hero's feet. Nothing overhead allows the hoverbike and a roof forbids
// it, while a hit on the Default layer leaves the permission as it was.
void HeroController::CheckCeintBlock() {
    if (onlyShowMenu > 0 || Modules::run.statusGame != StatusGame::play) return;
    // In the tutorial UseSkis gives the permission, so the ray must not change it; the bonus
    // stretch is left alone as well.
    if (Modules::profile.gameGuide == "YES" || Modules::run.useBonus) return;
    const GameObject* feet = pointCheckRay.Get();
    const Vec3 origin = feet ? feet->transform()->position() : transform()->position();
    // The hero's own box would answer a ray from its feet at distance 0.
    const int heroLayer = Layers::NameToLayer("TPW-Hero");
    // If the layer name is unknown the index is negative and cannot make a mask, so all layers are
    // tested. Otherwise every layer but the hero's is.
    const LayerMask mask = heroLayer >= 0 ? ~LayerMask::Of(heroLayer) : LayerMask::All();
    const std::optional<RaycastHit> hit =
        world().System<PhysicsWorld>().Raycast(origin, Vec3::Up(), kInfinity, mask);
    if (!hit) {
        Modules::SetAllowHoverbike(true);
        return;
    }
    const Collider* roof = hit->collider;
    const GameObject* roofObject = roof ? roof->gameObject() : nullptr;
    // Returning without a call keeps the last decision, whether it came from an earlier check or
    // from a tunnel marker.
    if (roofObject && roofObject->layer() == Layers::NameToLayer("Default")) return;
    Modules::SetAllowHoverbike(false);
}

}  // namespace qr
