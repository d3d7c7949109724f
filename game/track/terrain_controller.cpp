/*
 * Keeps a window of pooled segments in listShowTerrain, in the order they were laid, and slides
 * them past a runner who stays put. ResetTerrain, SetNewScene and SetBonusScene empty the window
 * and refill it through AddNewTerrain; after that LateUpdate moves it, drops the front entry once
 * it has passed and asks for one more. runFront is the shared direction: 1 lays toward larger z,
 * -1 lays toward smaller z for the start of a bonus road. The speed changes are delayed calls that
 * schedule themselves again, so ResetTerrain cancels them before it starts a new chain.
 */
#include "game/track/terrain_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/hero_controller_api.h"
#include "game/state/image_loader.h"
#include "game/state/modules.h"
#include "game/state/outside_text.h"
#include "game/state/run_end_service.h"
#include "game/track/create_pool_terrains.h"
#include "game/track/score_text.h"
#include "game/track/terrain_information.h"

namespace qr {

namespace {

bool IsShown(const Ref<GameObject>& object) {
    return object && object->activeSelf();
}

// Changes ASCII letters alone; the bytes of a longer UTF-8 sequence lie outside a to z and pass
// through whole.
std::string ToUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

// Null for an empty reference as well as for an object without the component; callers take the
// length as 0 then, or place nothing.
TerrainInformation* TerrainController::Info(const Ref<GameObject>& segment) {
    return segment ? segment->GetComponent<TerrainInformation>() : nullptr;
}

void TerrainController::Awake() {
    current = this;
    listShowTerrain.reserve(16);
}

// The configured window sizes are copied here because SetBonusScene widens the live ones by one,
// and ResetTerrain and SetNewScene restore them from these copies.
void TerrainController::Start() {
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
    EnsurePool();
}

// Looks the pool up on first need and tries again on later calls while it is unresolved. True also
// means that indexScenesNow is a valid index into listUseTerrain; listSceneTerrain is read with
// the same index, so the two lists must stay parallel.
bool TerrainController::EnsurePool() {
    if (!poolTerrains && Modules::scene.poolTerrains)
        poolTerrains = Modules::scene.poolTerrains->GetComponent<CreatePoolTerrains>();
    return static_cast<bool>(poolTerrains) && indexScenesNow >= 0 &&
           indexScenesNow < static_cast<int>(poolTerrains->listUseTerrain.size());
}

// Segments belong to the pool, so they are switched off, not destroyed. An inactive segment can be
// chosen again by AddNewTerrain, and an empty list makes it start from pointCodeTerrain.
void TerrainController::HideTrack() {
    for (const Ref<GameObject>& segment : listShowTerrain)
        if (segment) segment->SetActive(false);
    listShowTerrain.clear();
}

void TerrainController::MoveTrack(float dz) {
    for (const Ref<GameObject>& segment : listShowTerrain) {
        if (!segment) continue;
        Transform* t = segment->transform();
        Vec3 p = t->position();
        p.z += dz;
        t->SetPosition(p);
    }
}

void TerrainController::ResetTerrain() {
    // Without these cancels an old chain would run on beside the one started below, and the speed
    // would rise twice per interval.
    CancelInvoke(&TerrainController::UpdateSpeedBack);
    CancelInvoke(&TerrainController::UpdateSpeedMap);
    // -1 means that there is no normal scene to return to; SetNewScene tests for it.
    oldIndexScenesNow = -1;
    if (Modules::scene.panelFakeCity) Modules::scene.panelFakeCity->SetActive(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    indexScenesNow = Modules::profile.indexTypeTerrain;
    runCodeTerrain = Modules::profile.indexRunTerrain;
    pointCodeTerrain = Modules::profile.pointRunTerrain;
    listCodeTerrain = Modules::profile.listCodeTerrain;
    runFront = 1;
    HideTrack();
    // The first segment is put back at once because the run begins on it; the ones ahead have time
    // to be reset over the next frames.
    for (int i = 0; i < maxShowTerrainFront; ++i)
        AddNewTerrain(i != 0);
    Invoke(&TerrainController::UpdateSpeedMap, timeChangeSpeed);
}

// Lays one segment at the open end of the window and moves runCodeTerrain on by runFront. It
// returns without placing anything when the pool is not ready, the bonus road has ended, the slot
// is outside the pool or the chosen object has no TerrainInformation.
void TerrainController::AddNewTerrain(bool handleSafe) {
    if (!EnsurePool()) return;
    const std::vector<std::string>& codes = poolTerrains->listSceneTerrain[indexScenesNow].listTerrain;
    const std::vector<Ref<GameObject>>& scenePool = poolTerrains->listUseTerrain[indexScenesNow].listTerrain;

    // The backward intro of a bonus road has laid its first segment: run forward through the road.
    if (runCodeTerrain < 0) {
        // The intro was laid from the last slot down to slot 0, so reversing the list puts slot 0
        // first. With a window of 5 and its front entry just dropped, slots 3, 2, 1, 0 become 0,
        // 1, 2, 3 and the next slot is the list's size, 4.
        runCodeTerrain = static_cast<int>(listShowTerrain.size());
        std::reverse(listShowTerrain.begin(), listShowTerrain.end());
        // A pending step would add 0.75 on top of the speed restored on the next line.
        CancelInvoke(&TerrainController::UpdateSpeedBack);
        Modules::run.speedGame = oldSpeedGame;
        Modules::run.startBonusRoad = true;
        runFront = 1;
        // This goes one level deep: runCodeTerrain is now a list size and cannot be negative.
        AddNewTerrain(handleSafe);
        Modules::Service<IRunEnd>().ShowMessageBonusRoad(2);
        return;
    }
    if (runCodeTerrain >= static_cast<int>(codes.size())) {
        if (Modules::run.useBonus) return;  // the bonus road simply ends
        runCodeTerrain = 0;
    }
    // The guide repeats the first window of slots: with 4 in front, slots 0 to 3 and then 0 again.
    if (Modules::profile.gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;
    const int i = runCodeTerrain;
    if (i >= static_cast<int>(scenePool.size())) return;

    Ref<GameObject> chosen = scenePool[static_cast<std::size_t>(i)];
    TerrainInformation* base = Info(chosen);
    if (runFront == 1 && base) {
        const std::vector<std::string>& alternatives = base->listTerrainRan;
        const std::string* wanted = nullptr;
        // Codes saved from an earlier run come before chance. "A00;B01" yields A00 and leaves
        // "B01"; a code that is not among the alternatives leaves the slot's own segment in place.
        if (!listCodeTerrain.empty()) {
            const std::size_t cut = listCodeTerrain.find(';');
            const std::string_view first = std::string_view(listCodeTerrain).substr(0, cut);
            // wanted points into the alternatives and not at first, because first is a view of
            // listCodeTerrain, which is cut just below.
            for (const std::string& alt : alternatives)
                if (alt == first) wanted = &alt;
            if (cut == std::string::npos)
                listCodeTerrain.clear();
            else
                listCodeTerrain.erase(0, cut + 1);
        } else {
            const int r = random().Range(0, 100);
            if (!alternatives.empty() && r < base->percentRan)
                wanted = &alternatives[static_cast<std::size_t>(
                    random().Range(0, static_cast<int>(alternatives.size())))];
        }
        if (wanted) {
            // A candidate that is active already lies on the track and cannot be laid a second
            // time.
            auto matches = [&](std::size_t k) {
                const Ref<GameObject>& candidate = scenePool[k];
                if (!candidate || candidate->activeSelf()) return false;
                TerrainInformation* info = Info(candidate);
                return info && info->codeTerrain == *wanted;
            };
            bool found = false;
            // The slots from i up to the window's length are left out, since they are due next in
            // their own right: with i = 10 and a window of 4 the search covers 0 to 9 and then 14
            // onward. If nothing matches, the slot's own segment is used.
            for (std::size_t k = 0; k < static_cast<std::size_t>(i) && !found; ++k)
                if (matches(k)) chosen = scenePool[k], found = true;
            for (std::size_t k = static_cast<std::size_t>(i) + static_cast<std::size_t>(maxShowTerrainFront);
                 k < scenePool.size() && !found; ++k)
                if (matches(k)) chosen = scenePool[k], found = true;
        }
    }

    TerrainInformation* info = Info(chosen);
    if (!chosen || !info) return;
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
        const Ref<GameObject>& last = listShowTerrain.back();
        const TerrainInformation* lastInfo = Info(last);
        const float lastLength = lastInfo ? lastInfo->lengthTerrain : 0.0f;
        // Positions are segment centres, so neighbours are half of each length apart. After a
        // segment of length 20 at z 30, one of length 10 goes to 30 + 10 + 5 = 45, or to 15 when
        // laying backward.
        z = last->transform()->position().z + static_cast<float>(runFront) * 0.5f * lastLength +
            static_cast<float>(runFront) * 0.5f * info->lengthTerrain;
    }
    chosen->transform()->SetPosition(Vec3(0, 0, z));
    chosen->SetActive(true);
    info->Restart(handleSafe);
    listShowTerrain.push_back(chosen);
    ++segmentsPlaced;
    runCodeTerrain += runFront;
}

void TerrainController::LateUpdate() {
    if (Modules::run.statusGame == StatusGame::over && !Modules::run.runGameOverEffect &&
        !listShowTerrain.empty()) {
        // The start position is noted once per game over; the track then moves away by speedEffect
        // per frame, not per second, until it has gone more than distanEffect.
        if (!Modules::run.getPointFirst) {
            Modules::run.getPointFirst = true;
            pointFirst = listShowTerrain[0]->transform()->position().z;
        }
        MoveTrack(speedEffect);
        if (listShowTerrain[0]->transform()->position().z > pointFirst + distanEffect)
            Modules::run.runGameOverEffect = true;
    }
    if (Modules::run.statusGame != StatusGame::play && Modules::run.statusGame != StatusGame::bonusEffect)
        return;
    if (IsShown(Modules::scene.panelBGEffectBonus) && !Modules::run.runAffterDownBonus) return;
    if (listShowTerrain.empty()) return;

    // The same step drives the movement and the score, so points follow the distance covered.
    const float step =
        numEditSpeed * Modules::run.speedGame * Modules::run.speedAddMoreUse * time().deltaTime();
    MoveTrack(-static_cast<float>(runFront) * step);

    if (runFront == 1) {
        const Ref<GameObject>& nearest = listShowTerrain.front();
        const TerrainInformation* info = Info(nearest);
        const float length = info ? info->lengthTerrain : 0.0f;
        // A segment is dropped when its far end is destanShowMore behind the origin: with length
        // 20 and 15 extra, at centre z -25.
        if (nearest->transform()->position().z <= -(0.5f * length + destanShowMore)) {
            ++segmentsRecycled;
            // nearest refers to the list's own front entry, so it must be hidden before the erase
            // and not used after it. AddNewTerrain comes last because it measures from the list's
            // back and may pick the segment just freed.
            nearest->SetActive(false);
            listShowTerrain.erase(listShowTerrain.begin());
            AddNewTerrain(true);
        }
    } else if (listShowTerrain.back()->transform()->position().z >= -destanShowMore) {
        // Going backward, the last entry is the one farthest behind. Once its centre is within
        // destanShowMore of the origin, one more is laid behind it and the oldest, now ahead, is
        // removed.
        ++segmentsRecycled;
        listShowTerrain.front()->SetActive(false);
        listShowTerrain.erase(listShowTerrain.begin());
        AddNewTerrain(true);
    }

    if (Modules::profile.gameGuide != "YES" && runFront >= 0) {
        Modules::run.scorePlayer += step * pointBySpeed * static_cast<float>(Modules::run.xPointPlayer);
        if (Modules::scene.textScorePlay)
            Modules::scene.textScorePlay->SetText(FormatScoreSeven(Modules::run.scorePlayer));
    }
    UpdateHighScorePanel();
}

// The three lists work as parallel stacks whose last entry is taken to be the one on the panel.
// With scores 900, 500, 300, passing 300 puts 500 on the panel and then pops 300.
void TerrainController::UpdateHighScorePanel() {
    GameObject* panel = Modules::scene.panelHighScoreNow.Get();
    if (!panel || !panel->activeSelf()) return;
    if (Modules::run.scorePlayer < Modules::run.totalScoreNow) {
        if (Modules::scene.textHighScore)
            Modules::scene.textHighScore->SetText(
                FormatScorePlain(Modules::run.totalScoreNow - Modules::run.scorePlayer));
        return;
    }
    Transform* avatarChild = panel->transform()->Find("Avatar");
    ui::Image* avatar = avatarChild ? avatarChild->gameObject()->GetComponent<ui::Image>() : nullptr;
    Transform* textChild = panel->transform()->Find("TextHighScore");
    ui::Text* text = textChild ? textChild->gameObject()->GetComponent<ui::Text>() : nullptr;
    // Copied before the sprite is replaced, so the effect shows the player who was just passed.
    const std::string picture = avatar ? avatar->sprite : std::string();
    auto& scores = Modules::social.fbHighScore;
    auto& names = Modules::social.fbNameEnemy;
    auto& avatars = Modules::social.fbAvatarEnemy;
    if (scores.empty() || names.empty() || avatars.empty()) {
        CreateEffectAvatar(picture, Modules::GetText("playHighScore"));
        panel->SetActive(false);
        return;
    }
    CreateEffectAvatar(picture, text ? text->text() : std::string());
    if (scores.size() >= 2 && names.size() >= 2 && avatars.size() >= 2) {
        if (avatar) avatar->sprite = Modules::scene.iconAvatarNull;
        LoadImage(avatars[avatars.size() - 2], avatar);
        if (text) ShowOutsideText(*text, ToUpper(names[names.size() - 2]));  // another player's name
        Modules::run.totalScoreNow = static_cast<float>(scores[scores.size() - 2]);
    } else {
        panel->SetActive(false);
    }
    // The lists are popped together, after the entries before the last have been read, so that
    // their indexes keep matching.
    scores.pop_back();
    names.pop_back();
    avatars.pop_back();
}

// The download itself is the pictures service's; the streamer only throttles the requests.
void TerrainController::LoadImage(const std::string& url, ui::Image* target) {
    const float now = time().time();
    // A request less than 0.2 after the previous one is dropped, not queued, and the placeholder
    // picture then stays.
    if (now - oldTimeLoad < 0.2f) return;
    oldTimeLoad = now;
    if (target && url != "Null") Modules::Service<IImageLoader>().LoadImage(url, Ref<ui::Image>(target));
}

void TerrainController::CreateEffectAvatar(const std::string& picture, const std::string& text) {
    const float now = time().time();
    if (now - oldTimeEffect < 0.2f || effectAvatar.empty()) return;
    oldTimeEffect = now;
    GameObject* effect =
        world().Instantiate(effectAvatar, containEffectAvatar ? containEffectAvatar->transform() : nullptr);
    if (!effect) return;
    effect->transform()->SetLocalPosition(Vec3::Zero());
    if (Transform* a = effect->transform()->Find("Avatar"))
        if (auto* image = a->gameObject()->GetComponent<ui::Image>()) image->sprite = picture;
    if (Transform* t = effect->transform()->Find("TextHighScore"))
        if (auto* label = t->gameObject()->GetComponent<ui::Text>()) {
            label->richText = false;  // the name shown before: another player's, as typed
            label->SetText(text);
        }
    world().Destroy(effect, 1.0f);
}

// Outside play it just schedules itself again. Above the cap it clamps the speed and ends the
// chain, which ResetTerrain starts anew.
void TerrainController::UpdateSpeedMap() {
    if (Modules::run.statusGame != StatusGame::play) {
        Invoke(&TerrainController::UpdateSpeedMap, timeChangeSpeed);
        return;
    }
    if (Modules::run.speedGame > Modules::tuning.maxSpeedGame) {
        Modules::run.speedGame = Modules::tuning.maxSpeedGame;
        return;
    }
    Modules::run.speedGame += stepSpeedMove;
    Invoke(&TerrainController::UpdateSpeedMap, timeChangeSpeed);
}

// From 0 it takes 14 steps: 13 give 9.75, still under 10, and the next gives 10.5 and stops.
void TerrainController::UpdateSpeedBack() {
    Modules::run.speedGame += 0.75f;
    if (Modules::run.speedGame < 10) Invoke(&TerrainController::UpdateSpeedBack, 0.25f);
}

// Returning from a bonus road comes first and ignores indexScene; then an index of 0 or more is
// used as given; a negative one draws another normal scene.
void TerrainController::SetNewScene(int indexScene) {
    if (Modules::scene.panelFakeCity) Modules::scene.panelFakeCity->SetActive(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    runFront = 1;
    HideTrack();
    if (oldIndexScenesNow != -1) {
        indexScenesNow = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    } else if (indexScene >= 0) {
        indexScenesNow = indexScene;
    } else if (!listIndexScenesNormal.empty()) {
        // With no other normal scene on offer the current one stays (a configuration needs two).
        const bool hasOther = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                          [this](int s) { return s != indexScenesNow; });
        // Without this test the loop below would not end when the list holds just the current
        // scene.
        if (hasOther) {
            int drawn = indexScenesNow;
            while (drawn == indexScenesNow)
                drawn = listIndexScenesNormal[static_cast<std::size_t>(
                    random().Range(0, static_cast<int>(listIndexScenesNormal.size())))];
            indexScenesNow = drawn;
        }
    }
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainFront; ++i)
        AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
    if (Modules::scene.panelFakeCity) Modules::scene.panelFakeCity->SetActive(false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    // The speed is kept here until AddNewTerrain turns the road forward and restores it; meanwhile
    // the track stands still until UpdateSpeedBack first runs.
    oldSpeedGame = Modules::run.speedGame;
    Modules::run.speedGame = 0;
    runFront = -1;
    HideTrack();
    // SetNewScene goes back to this scene and clears the marker.
    oldIndexScenesNow = indexScenesNow;
    if (!listIndexScenesBonus.empty())
        indexScenesNow = listIndexScenesBonus[static_cast<std::size_t>(
            random().Range(0, static_cast<int>(listIndexScenesBonus.size())))];
    pointCodeTerrain = 0;
    // The intro begins at the last code and counts down, since runFront is -1.
    runCodeTerrain =
        EnsurePool() ? static_cast<int>(poolTerrains->listSceneTerrain[indexScenesNow].listTerrain.size()) - 1
                     : 0;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainBack; ++i)
        AddNewTerrain(true);
    Invoke(&TerrainController::UpdateSpeedBack, Modules::tuning.timeShowChest);
}

// Writes the form that AddNewTerrain takes apart again, such as "A00;B01", so a code must not
// contain ";".
std::string TerrainController::GetListCodeTerrainNow() const {
    std::string out;
    for (const Ref<GameObject>& segment : listShowTerrain) {
        const TerrainInformation* info = Info(segment);
        if (!info) continue;
        if (!out.empty()) out += ';';
        out += info->codeTerrain;
    }
    return out;
}

// Gives the place to resume a run as scene, slot, z and ground height, and rewrites
// listCodeTerrain to go with it. A scene that is not a normal one yields zeros.
Vec4 TerrainController::GetPointRunTerrain() {
    if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) ==
        listIndexScenesNormal.end())
        return Vec4(0, 0, 0, 0);
    const float x = static_cast<float>(indexScenesNow);
    // The ground under the runner, so a run resumed later starts at the right height (0 without one).
    const GameObject* hero = Modules::scene.mainCharacter.Get();
    IHeroController* runner = hero ? hero->GetComponent<IHeroController>() : nullptr;
    float w = runner ? runner->GetGroundNear() : 0.0f;
    listCodeTerrain.clear();
    const int poolCount =
        EnsurePool() ? static_cast<int>(poolTerrains->listUseTerrain[indexScenesNow].listTerrain.size()) : 0;
    // runCodeTerrain is the next slot to lay, so the window's length is taken off to reach the
    // nearest segment: 6 with a window of 4 gives 2. A negative result wraps: 1 gives -3, which
    // becomes 7 in a pool of 10.
    int y = runCodeTerrain - maxShowTerrainFront;
    if (y < 0) y += Modules::profile.gameGuide == "YES" ? maxShowTerrainFront : poolCount;

    const std::size_t count = listShowTerrain.size();
    const TerrainInformation* a = count > 0 ? Info(listShowTerrain[0]) : nullptr;
    const TerrainInformation* b = count > 1 ? Info(listShowTerrain[1]) : nullptr;
    const bool aMenu = a && a->supportMenu;
    const bool bMenu = b && b->supportMenu;
    const float bZ = count > 1 ? listShowTerrain[1]->transform()->position().z : 0.0f;
    // The exact position is kept when the first two segments both allow the menu, or when the
    // second does not but its near end is still at least destanShowMore ahead.
    if (count < 2 || (aMenu && bMenu) ||
        (aMenu && !bMenu && b && bZ >= 0.5f * b->lengthTerrain + destanShowMore)) {
        const float z = count > 0 ? listShowTerrain[0]->transform()->position().z : 0.0f;
        if (count > 0) listCodeTerrain = GetListCodeTerrainNow();
        return Vec4(x, static_cast<float>(y), z, w);
    }
    if (aMenu) {
        // The second segment is too close here, so the first is put back to z 0.
        listCodeTerrain = GetListCodeTerrainNow();
        return Vec4(x, static_cast<float>(y), 0, 0);
    }
    int found = -1;
    const auto& scenePool = poolTerrains->listUseTerrain[indexScenesNow].listTerrain;
    for (int k = std::min(y, poolCount) - 1; k >= 0; --k) {
        const TerrainInformation* info = Info(scenePool[static_cast<std::size_t>(k)]);
        if (info && info->supportMenu) {
            found = k;
            break;
        }
    }
    return Vec4(x, static_cast<float>(found), 0, 0);
}

}  // namespace qr
