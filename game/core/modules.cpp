// The shared state record's operations: run reset and revival, item durations, timer panels, popups,
// sounds and saved date-times.
#include "game/core/modules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/seams.h"
#include "game/economy/save_load_data.h"

namespace qr {

namespace {

constexpr float kDefaultFixedStep = 0.02f;
// Float clocks: a gap written as 0.1 s may come out a hair short.
constexpr double kTimeSlack = 1e-4;

double Now() {
    return Modules::world ? Modules::world->time().timeAsDouble() : 0.0;
}

// A direct child by name, else the first descendant with it.
Transform* FindNamed(Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (Transform* child = parent->Find(name)) return child;
    return parent->FindDeep(name);
}

template <class T>
T* ComponentOnChild(GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    Transform* child = FindNamed(parent->transform(), name);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

// Scene references may be unset or their object gone; such a reference is skipped.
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

void SetLayerRecursive(GameObject* object, int layer) {
    object->SetLayer(layer);
    for (Transform* child : object->transform()->children())
        SetLayerRecursive(child->gameObject(), layer);
}

// Tests a child, then its whole subtree, before the next sibling. A deep match under the first
// child therefore wins over a direct second child, whereas FindNamed prefers direct children.
GameObject* FindChildDepthFirst(Transform* parent, std::string_view name) {
    for (Transform* child : parent->children()) {
        if (child->gameObject()->name() == name) return child->gameObject();
        if (child->childCount() > 0)
            if (GameObject* found = FindChildDepthFirst(child, name)) return found;
    }
    return nullptr;
}

// The anchor's own world comes first, so a popup is created in the same world as its parent. The
// result is null when there is neither an anchor nor a scene world.
World* WorldOf(const Ref<GameObject>& anchor) {
    if (GameObject* o = anchor.Get()) return &o->world();
    return Modules::world;
}

std::int64_t PlainIntOrNow(const std::string& key, int nowPart) {
    return SaveLoadData::GetPlainInt(key, nowPart);
}

// Stored integers are 64 bits wide. Clamping keeps a huge entry huge: a month of 4294967297
// becomes 2147483647 and fails the date check, where a plain cast would wrap it to a believable 1.
int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void Modules::RestoreInitialValues() {
    // Assigns into the existing object instead of replacing it, because the named references in
    // Modules are bound to its members and must stay valid.
    values = ModulesValues{};
    SaveLoadData::RestoreInitialKey();
}

// Clears the state of one run and leaves saved progress such as totalCoin and totalKey alone.
// Steps that go through a seam are skipped while that seam is not connected, and so are scene
// objects that are not set.
void Modules::ResetGame() {
    statusGame = StatusGame::menu;
    startBonusRoad = false;
    speedGame = 0.78f;
    speedAddMoreUse = 1;
    coinPlayer = 0;
    scorePlayer = 0;
    xPointPlayer = 1;
    numberXpoint = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    allowUseHoverbike = true;
    distanceEnemy = 1;
    // The revival price is 2^timeSaveMe keys, so 0 makes the first revival of a run cost 1 key.
    timeSaveMe = 0;
    totalMysteryBox = 0;
    pitchCoin = 0.95f;
    // Zero means no coin sound yet: the next one starts a new series at minPitchCoin, whatever
    // pitchCoin holds.
    oldTime = 0;
    showScorePlay = runGameOverEffect = getPointFirst = false;

    ResetMissions();
    ResetChallenge();

    SetActiveIf(panelCrackGlass, false);

    if (GameObject* resources = listResources.Get())
        if (gameSeams.systems.loadListEnemyCallStart) gameSeams.systems.loadListEnemyCallStart(*resources);

    for (const Ref<GameObject>* panel :
         {&panelHighScoreNow, &panelViewEnemy, &panelBonus, &panelBGEffectBonus, &panelTextEffectBonus,
          &panelTextEffectWinLose, &parentResultOnline})
        SetActiveIf(*panel, false);

    // While the guide is still due, every run starts it again at step 0, with the first
    // instruction and the arrow unrotated.
    if (gameGuide == "YES") {
        stepGuide = 0;
        if (GameObject* guide = panelGameGuide.Get()) {
            // All children are switched on first, as later steps may have left some hidden; the
            // item icon's picture is then disabled again below.
            for (Transform* child : guide->transform()->children())
                child->gameObject()->SetActive(true);
            if (auto* text = ComponentOnChild<ui::Text>(guide, "TextGuide")) text->SetText("Swipe left");
            if (Transform* arrow = FindNamed(guide->transform(), "ArrowGuide"))
                arrow->SetRotation(Quat::Identity());
            if (auto* icon = ComponentOnChild<ui::Image>(guide, "IconItemBuy")) icon->SetEnabled(false);
        }
    }

    // Buttons and timer panels of the previous run go. A leftover timer panel would be restarted
    // by SetPanelShowItem or would hold a slot.
    DestroyChildren(containButtonBuy);
    DestroyChildren(containMesItems);

    // Runs after xPointPlayer was set to 1, so the label shows x1.
    if (ui::Text* text = textXPointPlay.Get()) text->SetText("x" + std::to_string(xPointPlayer));

    if (GameObject* others = poolOthers.Get())
        if (gameSeams.systems.resetAllItems) gameSeams.systems.resetAllItems(*others);

    startViewOnline = false;
}

// Drops the active power-ups as ResetGame does, but sets distanceEnemy to 2 instead of 1 and does
// not touch the panels, the guide or the missions.
void Modules::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    distanceEnemy = 2;
    // Raises the exponent of the price, so successive revivals in one run cost 1, 2, 4 and 8 keys.
    timeSaveMe += 1;
    SetActiveIf(panelCrackGlass, false);
    runGameOverEffect = false;
    getPointFirst = false;
}

void Modules::SetAllowHoverbike(bool valueSet) {
    if (allowUseHoverbike == valueSet) return;
    // Stored before the container is looked up, so the flag holds even when no button is on
    // screen.
    allowUseHoverbike = valueSet;
    GameObject* container = containButtonBuy.Get();
    if (!container || !gameSeams.systems.consumableCodeItem) return;
    const bool locked = !allowUseHoverbike;
    for (Transform* child : container->transform()->children()) {
        if (gameSeams.systems.consumableCodeItem(*child->gameObject()) != "headStart") continue;
        Transform* lock = FindNamed(child, "IconLock");
        if (!lock) continue;
        // Only the lock's picture and its direct children are switched; the active state of the
        // lock object itself is not changed.
        if (auto* picture = lock->gameObject()->GetComponent<ui::Image>()) picture->SetEnabled(locked);
        for (Transform* part : lock->children())
            part->gameObject()->SetActive(locked);
    }
}

// The kinds and the value names differ: sneaker uses the Power values, jetpack the Rocket ones,
// hoverbike the Cable ones and the hoverboard the Skis ones, which are also the default.
Vec2 Modules::GetTimeItemUse(TypeItems codeItem) {
    Vec2 base = timeUseSkis;
    int level = levelUpgradeSkis;
    switch (codeItem) {
        case TypeItems::sneaker:
            base = timeUsePower;
            level = levelUpgradePower;
            break;
        case TypeItems::magnet:
            base = timeUseMagnet;
            level = levelUpgradeMagnet;
            break;
        case TypeItems::jetpack:
            base = timeUseRocket;
            level = levelUpgradeRocket;
            break;
        case TypeItems::xpoint:
            base = timeUseXPoint;
            level = levelUpgradeXPoint;
            break;
        case TypeItems::hoverbike:
            base = timeUseCable;
            level = levelUpgradeCable;
            break;
        default:
            break;  // the hoverboard, and every kind without its own timer
    }
    // Both ends move by the same amount, so the spread stays. With timeAddPerLevel 2 and level 3,
    // a base of (10, 12) becomes (16, 18).
    const float add = timeAddPerLevel * static_cast<float>(level);
    return {base.x + add, base.y + add};
}

int Modules::SecondsToTimePerFrame(int seconds) {
    const double step = world ? world->time().fixedDeltaTime() : kDefaultFixedStep;
    // 0.02 is not exact in binary: 5 / 0.02f is a hair above 250 and must not round up to 251.
    return static_cast<int>(std::ceil(static_cast<double>(seconds) / step - 1e-3));
}

int Modules::IntParseFast(std::string_view value) {
    // Unsigned arithmetic wraps like the 32-bit original instead of overflowing into undefined behaviour.
    std::uint32_t result = 0;
    // For "12" the result goes 1, then 1 * 10 + 2 = 12. A sign is treated as a digit: '-' has code
    // 45 and adds -3, so "-5" gives -3 * 10 + 5 = -25. Empty text gives 0.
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

// The stop names are tested on children only, so tran's own renderer is switched even if its name
// is in nameStop.
void Modules::SetAllRenderer(Transform* tran, const std::vector<std::string>& nameStop, bool status) {
    if (!tran) return;
    if (gameSeams.engine.setRendererEnabled) gameSeams.engine.setRendererEnabled(*tran->gameObject(), status);
    for (Transform* child : tran->children()) {
        const std::string& name = child->gameObject()->name();
        if (std::find(nameStop.begin(), nameStop.end(), name) != nameStop.end()) continue;
        SetAllRenderer(child, nameStop, status);
    }
}

void Modules::ShowPanelEffectAddPoint(int pointAdd, Vec3 location, Ref<GameObject> parent,
                                      float timeDestroy) {
    World* w = WorldOf(parent);
    if (!w || panelEffectAddPoint.empty()) return;
    GameObject* popup = w->Instantiate(panelEffectAddPoint, location, Quat::Identity());
    if (!popup) return;
    if (GameObject* p = parent.Get()) popup->transform()->SetParent(p->transform(), false);
    if (auto* text = ComponentOnChild<ui::Text>(popup, "TextXPoint"))
        text->SetText("+" + std::to_string(pointAdd));
    // The popup is not remembered anywhere, so this delayed destroy is what ends it; it is
    // scheduled even if the text child was not found.
    w->Destroy(popup, timeDestroy);
}

// Even slots form the left column and odd ones the right, two per row. The lowest free slot wins:
// {0, 1, 3} gives 2, but {0, 1} with the left column busy skips 2 and gives 3.
int Modules::ChoosePanelSlot(std::vector<int> takenSlots, bool leftColumnBusy) {
    const int fallback = leftColumnBusy ? 1 : 0;
    if (takenSlots.empty()) return fallback;
    // The binary search below needs sorted input; the list is taken by value, so the caller's
    // order is untouched.
    std::sort(takenSlots.begin(), takenSlots.end());
    // Of the two slots after the highest taken one, one is odd and both are free, so the search
    // finds a place even with the left column busy.
    const int last = takenSlots.back() + 2;
    for (int s = 0; s <= last; ++s) {
        if (std::binary_search(takenSlots.begin(), takenSlots.end(), s)) continue;
        if (leftColumnBusy && s % 2 == 0) continue;
        return s;
    }
    return fallback;
}

// Keeps one panel per power-up kind: a panel already showing this kind gets its time restarted,
// otherwise a new one is placed in a free slot.
void Modules::SetPanelShowItem(TypeItems codeItem, const std::string& icon) {
    GameObject* container = containMesItems.Get();
    if (!container) return;
    auto& systems = gameSeams.systems;
    auto& engine = gameSeams.engine;

    std::vector<int> taken;
    // Without this hook no panel can be recognised, so the taken list stays empty and a new panel
    // is created.
    if (systems.describeItemPanel) {
        for (Transform* child : container->transform()->children()) {
            ItemTimerPanelInfo info;
            // Children that are not timer panels are passed over and occupy no slot.
            if (!systems.describeItemPanel(*child->gameObject(), info)) continue;
            if (info.codeItemNow == codeItem) {
                GameObject& panel = *child->gameObject();
                // Both triggers are cleared before TriOpen is set, so a close still pending from
                // the old countdown cannot shut the restarted panel.
                if (engine.resetAnimatorTrigger) {
                    engine.resetAnimatorTrigger(panel, "TriOpen");
                    engine.resetAnimatorTrigger(panel, "TriClose");
                }
                if (engine.setAnimatorTrigger) engine.setAnimatorTrigger(panel, "TriOpen");
                if (systems.resetItemPanelTime) systems.resetItemPanelTime(panel, GetTimeItemUse(codeItem));
                return;
            }
            taken.push_back(info.numberSlot);
        }
    }

    // Any head start or score booster owned counts as a busy left column.
    const int slot = ChoosePanelSlot(taken, totalHeadStart != 0 || totalScoreBooster != 0);
    const bool left = slot % 2 == 0;
    const std::string& templateName = left ? panelShowEatItemsLeft : panelShowEatItemsRight;
    // Integer division gives the row: slot 5 is on the right in row 2, at x 250 and y 120.
    const Vec3 place{left ? -490.0f : 250.0f, 60.0f * static_cast<float>(slot / 2), 0.0f};
    GameObject* panel = container->world().Instantiate(templateName, place, Quat::Identity());
    if (!panel) return;
    panel->transform()->SetParent(container->transform(), false);

    // Hands the slot and kind to the panel, which describeItemPanel must report back when the next
    // power-up looks for a place.
    if (systems.attachItemPanel) systems.attachItemPanel(*panel, slot, codeItem, GetTimeItemUse(codeItem));

    if (auto* picture = ComponentOnChild<ui::Image>(panel, "Icon")) picture->sprite = icon;
    if (auto* progress = ComponentOnChild<ui::Image>(panel, "RunTime")) progress->SetFillAmount(1);
    // Only the hoverboard shows a count, one less than totalSkis; other kinds get an empty text.
    if (auto* number = ComponentOnChild<ui::Text>(panel, "Number"))
        number->SetText(codeItem == TypeItems::hoverboard ? std::to_string(totalSkis - 1) : std::string());
    if (engine.setAnimatorTrigger) engine.setAnimatorTrigger(*panel, "TriOpen");
}

void Modules::PlayAudioClipFree(const AudioClipHandle& audio, bool typeCoin) {
    if (!audio || volumeAction < 1) return;
    const double now = Now();
    if (typeCoin) {
        // Returns before oldTime changes, so a dropped coin sound neither raises the pitch nor
        // prolongs the series.
        if (now - oldTimePlayCoin + kTimeSlack < 0.1) return;
        // A pause of half a second restarts the series. With minPitchCoin 1 and numChangePith
        // 0.05, coins 0.2 s apart play at 1, 1.05, 1.1 and so on up to maxPitchCoin.
        if (oldTime == 0 || now - oldTime + kTimeSlack >= 0.5)
            pitchCoin = minPitchCoin;
        else
            pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        oldTime = static_cast<float>(now);
    }

    // The first voice not sounding; with all busy the first one is cut off; an empty pool plays nothing.
    const auto& engine = gameSeams.engine;
    if (audioSource.empty()) return;
    // Voice 0 is the fallback both when all voices are busy and when the hook that reports busy
    // voices is not connected.
    std::size_t voice = 0;
    if (engine.voiceIsPlaying) {
        for (std::size_t i = 0; i < audioSource.size(); ++i) {
            if (!engine.voiceIsPlaying(i)) {
                voice = i;
                break;
            }
        }
    }

    float pitch = 1;
    if (typeCoin) {
        pitch = pitchCoin;
        // Stamped only after the empty-pool check, so the 0.1 s limit is measured from the last
        // coin sound that got a voice.
        oldTimePlayCoin = static_cast<float>(now);
    }
    if (engine.voicePlay) engine.voicePlay(voice, audio, pitch);
}

void Modules::PlayAudioClipLoop(const AudioClipHandle& audio, Transform* tran) {
    if (!tran || !gameSeams.engine.playLoop) return;
    gameSeams.engine.playLoop(*tran->gameObject(), audio, static_cast<float>(volumeBackground));
}

void Modules::SaveNewDateTime(std::string_view firstSave) {
    // The clock is read once for all six parts; separate readings could straddle a minute or
    // midnight and save a moment that never was.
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

// With nothing saved under the prefix, the result is simply now. Parts are filled in singly, so a
// saved day 30 with a missing month read in February makes an impossible date, and then the whole
// result becomes now, not just the bad part.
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

// Does nothing until the missions controller has connected its hook, so ResetGame may run before
// that.
void Modules::ResetMissions() {
    if (gameSeams.systems.resetMissions) gameSeams.systems.resetMissions();
}

void Modules::ResetChallenge() {
    if (gameSeams.systems.resetChallenge) gameSeams.systems.resetChallenge();
}

// Rebuilds all addresses from the two bases, score data from the first, the link change and icon
// from the second; linkStoreGame is not touched. A base "a" or "a/" gives "a/PostScoreQR.php".
void Modules::SetServerAddresses(std::string_view scoreServerBase, std::string_view promotionServerBase) {
    auto base = [](std::string_view address) {
        std::string out(address);
        // An empty base stays empty instead of becoming "/", which leaves bare relative file
        // names.
        if (!out.empty() && out.back() != '/') out += '/';
        return out;
    };
    const std::string score = base(scoreServerBase);
    const std::string promotion = base(promotionServerBase);
    linkPost = score + "PostScoreQR.php";
    linkGet = score + "GetScoreQR.php";
    linkGetCountry = score + "GetScoreCountryQR.php";
    linkGetDataMultiplayer = score + "GetDataMultiplayerQR.php";
    linkGetMissions = score + "GetMissions.php";
    linkGetChallenge = score + "GetChallenge.php";
    linkChange = promotion + "Others/ChangeLink.php";
    linkIconGame = promotion + "Others/Icons/IconTumblewick.png";
}

}  // namespace qr
