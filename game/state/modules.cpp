// The shared state record's operations: run reset and revival, item durations, popups, sounds and saved
// date-times.
#include "game/state/modules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/missions_service.h"
#include "game/state/rivals_service.h"
#include "game/state/save_load_data.h"
#include "game/state/scene_components.h"
#include "game/state/texts.h"

namespace qr {

namespace {

// Used by SecondsToTimePerFrame while no world is set; 5 seconds then come out as 250 steps.
constexpr float kDefaultFixedStep = 0.02f;
// Float clocks: a gap written as 0.1 s may come out a hair short.
constexpr double kTimeSlack = 1e-4;

// Without a world the clock stands at 0, so time gaps measured from it do not grow.
double Now() {
    return Modules::world ? Modules::world->time().timeAsDouble() : 0.0;
}

// A direct child by name, else the first descendant with it.
Transform* FindNamed(Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (Transform* child = parent->Find(name)) return child;
    return parent->FindDeep(name);
}

// Null at every stage of the lookup gives null, so callers test one pointer. Only the object
// FindNamed picks is asked for the component; a second object of the same name is not tried.
template <class T>
T* ComponentOnChild(GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    Transform* child = FindNamed(parent->transform(), name);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

void SetActiveIf(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

void DestroyChildren(const Ref<GameObject>& parent) {
    GameObject* p = parent.Get();
    if (!p) return;
    // Destroy detaches at once, so walk a copy.
    std::vector<Transform*> children = p->transform()->children();
    for (Transform* child : children)
        p->world().Destroy(child->gameObject());
}

// Includes inactive or hidden children as far as children() lists them, since nothing here looks
// at their state.
void SetLayerRecursive(GameObject* object, int layer) {
    object->SetLayer(layer);
    for (Transform* child : object->transform()->children())
        SetLayerRecursive(child->gameObject(), layer);
}

// Pre-order: a child's whole subtree is searched before its next sibling. With children A (holding
// a grandchild X) and X, this returns the grandchild, whereas FindNamed returns the direct child
// X, so the two are not interchangeable when names repeat.
GameObject* FindChildDepthFirst(Transform* parent, std::string_view name) {
    for (Transform* child : parent->children()) {
        if (child->gameObject()->name() == name) return child->gameObject();
        if (child->childCount() > 0)
            if (GameObject* found = FindChildDepthFirst(child, name)) return found;
    }
    return nullptr;
}

// The anchor's own world wins over Modules::world, so a popup is created in the world its parent
// lives in. Null when there is neither.
World* WorldOf(const Ref<GameObject>& anchor) {
    if (GameObject* o = anchor.Get()) return &o->world();
    return Modules::world;
}

std::int64_t PlainIntOrNow(const std::string& key, int nowPart) {
    return SaveLoadData::GetPlainInt(key, nowPart);
}

// Clamps before narrowing, so a huge stored number cannot wrap into a plausible one: 4294967301
// becomes 2147483647, where a bare cast would give 5, a believable month that LoadOldDateTime
// would accept.
int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Each group is replaced whole, so a new field inside a group is covered without a change here,
// but a new group needs its own line. The replaced links lose whatever SetServerAddresses stored.
void Modules::RestoreInitialValues() {
    profile = {};
    settings = {};
    run = {};
    missions = {};
    race = {};
    social = {};
    tuning = {};
    links = {};
    scene = {};
    sounds = {};
    SaveLoadData::RestoreInitialKey();
}

// Must not return: Service<T>() dereferences world straight after this call.
void Modules::NoWorld(std::string_view serviceName) {
    Log::Error("wiring fault: the service \"", serviceName, "\" was used before a scene set Modules::world");
    std::abort();
}

std::string Modules::GetText(std::string_view key) {
    return Service<ITexts>().Get(key);
}

// Needs a world with the missions and rivals services, because Service<T>() stops the program
// without them. The scene objects, by contrast, are optional: each reference is tested before use.
// The plain run values are set first, so the services and the scene updates below already see a
// fresh run.
void Modules::ResetGame() {
    RunState& r = run;
    r.statusGame = StatusGame::menu;
    r.startBonusRoad = false;
    r.speedGame = 0.78f;
    r.speedAddMoreUse = 1;
    r.coinPlayer = 0;
    r.scorePlayer = 0;
    r.xPointPlayer = 1;
    r.numberXpoint = 1;
    r.useSkis = r.usePower = r.useMagnet = r.useRocket = r.useJumper = r.useXPoint = r.useCable = r.useBonus =
        false;
    r.allowUseHoverbike = true;
    r.distanceEnemy = 1;
    r.timeSaveMe = 0;
    r.totalMysteryBox = 0;
    r.pitchCoin = 0.95f;
    // Zero tells PlayAudioClipFree that no coin has sounded yet, so the first coin of the run
    // takes tuning.minPitchCoin, whatever pitchCoin was set to above.
    r.oldTime = 0;
    r.showScorePlay = r.runGameOverEffect = r.getPointFirst = false;

    ResetMissions();
    ResetChallenge();

    SetActiveIf(scene.panelCrackGlass, false);

    Service<IRivals>().CallStart();

    for (const Ref<GameObject>* panel :
         {&scene.panelHighScoreNow, &scene.panelViewEnemy, &scene.panelBonus, &scene.panelBGEffectBonus,
          &scene.panelTextEffectBonus, &scene.panelTextEffectWinLose, &scene.parentResultOnline})
        SetActiveIf(*panel, false);

    // While the guide is still wanted it restarts from step 0: all its parts are shown again, the
    // arrow loses the rotation of an earlier step, and the item icon is switched off after its
    // object has been activated.
    if (profile.gameGuide == "YES") {
        r.stepGuide = 0;
        if (GameObject* guide = scene.panelGameGuide.Get()) {
            for (Transform* child : guide->transform()->children())
                child->gameObject()->SetActive(true);
            if (auto* text = ComponentOnChild<ui::Text>(guide, "TextGuide")) text->SetText("Swipe left");
            if (Transform* arrow = FindNamed(guide->transform(), "ArrowGuide"))
                arrow->SetRotation(Quat::Identity());
            if (auto* icon = ComponentOnChild<ui::Image>(guide, "IconItemBuy")) icon->SetEnabled(false);
        }
    }

    // Since the buttons go, allowUseHoverbike could be set to true directly above without
    // SetAllowHoverbike unlocking the old head-start button.
    DestroyChildren(scene.containButtonBuy);
    // The timer panels are only hidden: the next run's power-ups take them again.
    if (GameObject* items = scene.containMesItems.Get())
        for (Transform* panel : items->transform()->children())
            panel->gameObject()->SetActive(false);

    if (ui::Text* text = scene.textXPointPlay.Get()) text->SetText("x" + std::to_string(r.xPointPlayer));

    if (GameObject* others = scene.poolOthers.Get())
        if (auto* items = others->GetComponent<IFloatingItems>()) items->ResetAllItems();

    r.startViewOnline = false;
}

// Touches only what a crash ends: the active power-ups, the extra speed factor and the game-over
// effects. Values not listed here, such as allowUseHoverbike and totalMysteryBox, carry over, and
// no service is called, so mission progress is not reset.
void Modules::RebornGame() {
    RunState& r = run;
    r.statusGame = StatusGame::play;
    r.speedAddMoreUse = 1;
    r.useSkis = r.usePower = r.useMagnet = r.useRocket = r.useJumper = r.useXPoint = r.useCable = r.useBonus =
        false;
    r.distanceEnemy = 2;
    // Counts the revivals of one run: ResetGame puts it to 0, so the second revival leaves 2.
    r.timeSaveMe += 1;
    SetActiveIf(scene.panelCrackGlass, false);
    r.runGameOverEffect = false;
    r.getPointFirst = false;
}

// Acts only on a change of value: a repeated call returns early and does not reach buttons added
// since the last change. The flag is stored before the container is looked up, so it holds even
// when the scene has no button container.
void Modules::SetAllowHoverbike(bool valueSet) {
    if (run.allowUseHoverbike == valueSet) return;
    run.allowUseHoverbike = valueSet;
    GameObject* container = scene.containButtonBuy.Get();
    if (!container) return;
    const bool locked = !run.allowUseHoverbike;
    for (Transform* child : container->transform()->children()) {
        const auto* button = child->gameObject()->GetComponent<ButtonItemBuyBase>();
        if (!button || button->codeItem != "headStart") continue;
        Transform* lock = FindNamed(child, "IconLock");
        if (!lock) continue;
        // The lock object's own active state is left alone; its picture and its direct children
        // are switched instead.
        if (auto* picture = lock->gameObject()->GetComponent<ui::Image>()) picture->SetEnabled(locked);
        for (Transform* part : lock->children())
            part->gameObject()->SetActive(locked);
    }
}

void Modules::ResetMissions() {
    Service<IMissions>().ResetMissions();
}

void Modules::ResetChallenge() {
    Service<IMissions>().ResetChallenge();
}

Vec2 Modules::GetTimeItemUse(TypeItems codeItem) {
    const Tuning& k = tuning;
    const PlayerProfile& p = profile;
    Vec2 base = k.timeUseSkis;
    int level = p.levelUpgradeSkis;
    // Item kinds and tuning names differ: sneaker reads the Power fields, jetpack the Rocket
    // fields and hoverbike the Cable fields. The Skis values preset above serve the default case.
    // A new kind with its own timer needs a case here, or it silently gets the hoverboard's
    // duration.
    switch (codeItem) {
        case TypeItems::sneaker:
            base = k.timeUsePower;
            level = p.levelUpgradePower;
            break;
        case TypeItems::magnet:
            base = k.timeUseMagnet;
            level = p.levelUpgradeMagnet;
            break;
        case TypeItems::jetpack:
            base = k.timeUseRocket;
            level = p.levelUpgradeRocket;
            break;
        case TypeItems::xpoint:
            base = k.timeUseXPoint;
            level = p.levelUpgradeXPoint;
            break;
        case TypeItems::hoverbike:
            base = k.timeUseCable;
            level = p.levelUpgradeCable;
            break;
        default:
            break;  // the hoverboard, and every kind without its own timer
    }
    // The same bonus goes on both ends, so upgrades shift the range without widening it. With a
    // base of (5, 8), 0.5 per level and level 4, the bonus is 2 and the result (7, 10).
    const float add = k.timeAddPerLevel * static_cast<float>(level);
    return {base.x + add, base.y + add};
}

// A partial step counts as a whole one: 1 second at a step of 0.03 is 33.33 and gives 34. Zero
// seconds give 0.
int Modules::SecondsToTimePerFrame(int seconds) {
    const double step = world ? world->time().fixedDeltaTime() : kDefaultFixedStep;
    // 0.02 is not exact in binary: 5 / 0.02f is a hair above 250 and must not round up to 251.
    return static_cast<int>(std::ceil(static_cast<double>(seconds) / step - 1e-3));
}

// "12" goes 1, then 1 * 10 + 2 = 12; an empty string gives 0. Other characters are not rejected:
// '-' counts as 45 - 48 = -3, so "-5" gives -3 * 10 + 5 = -25. Callers must pass digits only to
// get the number written.
int Modules::IntParseFast(std::string_view value) {
    // Unsigned arithmetic wraps at 32 bits, as the saved values were always read, instead of overflowing
    // into undefined behaviour.
    std::uint32_t result = 0;
    for (char c : value)
        result =
            result * 10u + static_cast<std::uint32_t>(static_cast<int>(static_cast<unsigned char>(c)) - '0');
    return static_cast<int>(result);
}

GameObject* Modules::GetChildObject(Ref<GameObject> obj, std::string_view name) {
    GameObject* root = obj.Get();
    return root ? FindChildDepthFirst(root->transform(), name) : nullptr;
}

void Modules::SetLayer(Ref<GameObject> parent, std::string_view layerName, bool includeChildren) {
    GameObject* object = parent.Get();
    if (!object) return;
    const int layer = Layers::NameToLayer(layerName);
    if (layer < 0) {
        Log::Warning("no layer named \"", layerName, "\"");
        return;
    }
    if (includeChildren)
        SetLayerRecursive(object, layer);
    else
        object->SetLayer(layer);
}

// The stop list is checked against children only, so tran's own renderer is switched even if its
// name is listed. Names must match exactly. Only the renderers change; the objects stay active or
// inactive as they were.
void Modules::SetAllRenderer(Transform* tran, const std::vector<std::string>& nameStop, bool status) {
    if (!tran) return;
    if (auto* renderer = tran->gameObject()->GetComponent<MeshRenderer>()) renderer->SetEnabled(status);
    for (Transform* child : tran->children()) {
        const std::string& name = child->gameObject()->name();
        if (std::find(nameStop.begin(), nameStop.end(), name) != nameStop.end()) continue;
        SetAllRenderer(child, nameStop, status);
    }
}

// Popups with a parent are recycled beneath it by way of HideAfterSeconds; those without one are
// created afresh and destroyed after timeDestroy. With no world or no template set, nothing is
// shown.
void Modules::ShowPanelEffectAddPoint(int pointAdd, Vec3 location, Ref<GameObject> parent,
                                      float timeDestroy) {
    World* w = WorldOf(parent);
    if (!w || scene.panelEffectAddPoint.empty()) return;
    // A popup that has had its time is hidden under its parent, and the next one there takes it again: no
    // new objects for a popup in the middle of a run.
    GameObject* popup = nullptr;
    // HideAfterSeconds tells popups apart from the parent's other children. The test is
    // activeSelf, the object's own switch, so a popup still counting down under an inactive parent
    // is not mistaken for a finished one.
    if (GameObject* p = parent.Get())
        for (Transform* child : p->transform()->children())
            if (GameObject* old = child->gameObject();
                !old->activeSelf() && !old->isDestroyed() && old->GetComponent<HideAfterSeconds>()) {
                popup = old;
                break;
            }
    if (popup) {
        popup->transform()->SetLocalPosition(location);
        // Puts a reused popup after its siblings, as if it had just been added.
        popup->transform()->SetAsLastSibling();
        popup->SetActive(true);
    } else {
        popup = w->Instantiate(scene.panelEffectAddPoint, location, Quat::Identity());
        if (!popup) return;
        if (GameObject* p = parent.Get()) popup->transform()->SetParent(p->transform(), false);
    }
    // Set for new and reused popups alike, since a reused one still shows its previous points.
    if (auto* text = ComponentOnChild<ui::Text>(popup, "TextXPoint"))
        text->SetText("+" + std::to_string(pointAdd));
    if (!parent) {
        w->Destroy(popup, timeDestroy);  // nowhere to keep it
        return;
    }
    // A new popup gets the component here, which makes it reusable later; a reused one already has
    // it and only needs its countdown restarted.
    auto* hide = popup->GetComponent<HideAfterSeconds>();
    if (!hide) hide = popup->AddComponent<HideAfterSeconds>();
    hide->secondsLeft = timeDestroy;
}

// Coin sounds pass two clocks: oldTimePlayCoin limits their rate, and oldTime decides whether the
// pitch series goes on. Other sounds skip both and use the normal pitch.
void Modules::PlayAudioClipFree(const AudioClipHandle& audio, bool typeCoin) {
    RunState& r = run;
    const Tuning& k = tuning;
    // volumeAction works here as a switch: below 1 nothing plays, and its value is not passed on
    // to the voice.
    if (!audio || settings.volumeAction < 1) return;
    const double now = Now();
    if (typeCoin) {
        // Coins at 0.00, 0.05 and 0.10 s give two sounds: the second is dropped, the third passes
        // thanks to the slack. A dropped coin leaves both clocks and the pitch untouched.
        if (now - r.oldTimePlayCoin + kTimeSlack < 0.1) return;
        // A pause of half a second or more restarts the series at the lowest pitch; a quicker coin
        // goes one step higher, up to the maximum. Coins 0.2 s apart therefore sound at the
        // minimum, then one step up, then two.
        if (r.oldTime == 0 || now - r.oldTime + kTimeSlack >= 0.5)
            r.pitchCoin = k.minPitchCoin;
        else
            r.pitchCoin = std::min(r.pitchCoin + k.numChangePith, k.maxPitchCoin);
        r.oldTime = static_cast<float>(now);
    }

    // The first voice not sounding; with all busy the first one is cut off; an empty pool plays nothing.
    // A voice that no longer exists cannot take a sound.
    const std::vector<Ref<AudioSource>>& voices = scene.audioSource;
    if (voices.empty()) return;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const AudioSource* voice = voices[i].Get();
        if (voice && !voice->isPlaying()) {
            chosen = i;
            break;
        }
    }

    // Voices are shared, so the pitch is written on each play; otherwise an ordinary sound could
    // inherit the raised pitch of a coin.
    float pitch = 1;
    if (typeCoin) {
        pitch = r.pitchCoin;
        r.oldTimePlayCoin = static_cast<float>(now);
    }
    if (AudioSource* voice = voices[chosen].Get()) {
        voice->clip = audio;
        voice->pitch = pitch;
        voice->Play();
    }
}

// Reuses the object's AudioSource if it has one, so starting another clip on the same object
// replaces the music instead of layering a second player.
void Modules::PlayAudioClipLoop(const AudioClipHandle& audio, Transform* tran) {
    if (!tran) return;
    GameObject& object = *tran->gameObject();
    AudioSource* player = object.GetComponent<AudioSource>();
    if (!player) {
        player = object.AddComponent<AudioSource>();
        player->playOnAwake = false;
    }
    player->clip = audio;
    // The volume is copied at this moment; a later change of settings.volumeBackground has to be
    // applied to the player separately.
    player->volume = static_cast<float>(settings.volumeBackground);
    player->loop = true;
    player->Play();
}

// The clock is read once, so the six parts belong to one moment. Reading it per part could pair
// hour 10 with minute 0 when 10:59 turns to 11:00. The key suffixes must match those in
// LoadOldDateTime.
void Modules::SaveNewDateTime(std::string_view firstSave) {
    const LocalDateTime now = DeviceInfo::Current().LocalNow();
    const std::string prefix(firstSave);
    SaveLoadData::SetPlainInt(prefix + "Year", now.year);
    SaveLoadData::SetPlainInt(prefix + "Month", now.month);
    SaveLoadData::SetPlainInt(prefix + "Day", now.day);
    SaveLoadData::SetPlainInt(prefix + "Hour", now.hour);
    SaveLoadData::SetPlainInt(prefix + "Minute", now.minute);
    SaveLoadData::SetPlainInt(prefix + "Second", now.second);
    SaveLoadData::Flush();
}

// Missing parts are filled in one by one before the whole is checked, so old and current parts can
// mix: a saved day 31 with no saved month, read in June, makes 31 June and is replaced by now.
LocalDateTime Modules::LoadOldDateTime(std::string_view firstSave) {
    const LocalDateTime now = DeviceInfo::Current().LocalNow();
    const std::string prefix(firstSave);
    LocalDateTime saved;
    saved.year = ClampToInt(PlainIntOrNow(prefix + "Year", now.year));
    saved.month = ClampToInt(PlainIntOrNow(prefix + "Month", now.month));
    saved.day = ClampToInt(PlainIntOrNow(prefix + "Day", now.day));
    saved.hour = ClampToInt(PlainIntOrNow(prefix + "Hour", now.hour));
    saved.minute = ClampToInt(PlainIntOrNow(prefix + "Minute", now.minute));
    saved.second = ClampToInt(PlainIntOrNow(prefix + "Second", now.second));
    // Plain entries can be edited by hand: a date that cannot exist reads as now.
    return saved.IsValid() ? saved : now;
}

void Modules::SetServerAddresses(std::string_view scoreServerBase, std::string_view promotionServerBase) {
    // Adds the slash only to a non-empty base. An empty one stays empty, and its links become bare
    // relative names such as "GetMissions.php".
    auto base = [](std::string_view address) {
        std::string out(address);
        if (!out.empty() && out.back() != '/') out += '/';
        return out;
    };
    const std::string score = base(scoreServerBase);
    const std::string promotion = base(promotionServerBase);
    links.scoreServer = score;
    links.linkPost = score + "PostScoreQR.php";
    links.linkGet = score + "GetScoreQR.php";
    links.linkGetCountry = score + "GetScoreCountryQR.php";
    links.linkGetDataMultiplayer = score + "GetDataMultiplayerQR.php";
    links.linkGetMissions = score + "GetMissions.php";
    links.linkGetChallenge = score + "GetChallenge.php";
    links.linkSocialLogin = score + "SocialLogin.php";
    links.linkSocialProfile = score + "SocialProfile.php";
    links.linkSocialInvite = score + "SocialInvite.php";
    links.linkSocialAccept = score + "SocialAccept.php";
    links.linkSocialScores = score + "SocialScores.php";
    // Only these two links hang on the promotion base; the ones above use the score base.
    links.linkChange = promotion + "Others/ChangeLink.php";
    links.linkIconGame = promotion + "Others/Icons/IconTumblewick.png";
}

}  // namespace qr
