#include "game/track/item_information.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"
#include "game/track/coin_ledger.h"
#include "game/track/high_items_controller.h"
#include "game/track/start_gate.h"

namespace qr {

void ItemInformation::Awake() {
    // A coin row takes a coin effect as a child when it comes near (HighItemsController::PlayEffectCoin),
    // and an effect that has played stays there until another row takes it: room for all of them now, so
    // that moment allocates nothing, in whichever scene the row first comes near.
    if (IsCoinRow())
        transform()->ReserveChildren(static_cast<std::size_t>(transform()->childCount()) +
                                     HighItemsController::kCoinEffects);
}

void ItemInformation::CallStart() {
    GameObject* self = gameObject();
    StartGateInput gate;
    gate.self = self;
    gate.isItem = true;
    gate.checkZ = transform()->position().z;
    gate.heightItem = heightItem;
    gate.hiddenByKind = (typeItem == TypeItems::missions && Modules::profile.dataMissionsUse.empty()) ||
                        (typeItem == TypeItems::challenge && Modules::profile.dataChallengeUse.empty());
    gate.percentShow = percentShow;
    gate.objectOther = objectOther.Get();
    if (RunStartGate(gate, random()) != StartGateResult::shown) return;

    if (IsCoinRow()) {
        for (Transform* coin : transform()->children())
            coin->gameObject()->SetActive(false);
        checkShowItems = true;
    }
    if (typeItem == TypeItems::missions) {
        const auto& missions = Modules::scene.listMissions;
        const int index = Modules::missions.indexItemMissions;
        if (index >= 0 && index < static_cast<int>(missions.size()))
            ReplaceModel(missions[static_cast<std::size_t>(index)].model);
    } else if (typeItem == TypeItems::challenge) {
        indexText = static_cast<int>(Modules::missions.listTextColect.size());
        valueText = indexText < static_cast<int>(Modules::missions.listTextRequire.size())
                        ? Modules::missions.listTextRequire[indexText]
                        : std::string();
        const ListChallengeClass* record = nullptr;
        for (const ListChallengeClass& c : Modules::scene.listChallenge)
            if (c.value == valueText) {
                record = &c;
                break;
            }
        if (!record) {
            self->SetActive(false);
            return;
        }
        ReplaceModel(record->model);
    }
    startNow = true;
}

// Tokens show the model of the mission or challenge in use, so it is made when the token starts; a token
// that already shows that model keeps it, so segments reset during a run make nothing new.
void ItemInformation::ReplaceModel(const std::string& prefab) {
    if (prefab.empty()) return;
    if (GameObject* shown = meshShow.Get(); shown && meshShowModel == prefab) {
        shown->transform()->SetLocalPosition(Vec3::Zero());
        return;
    }
    if (GameObject* old = meshShow.Get()) world().Destroy(old);
    meshShowModel.clear();
    GameObject* model = world().Instantiate(prefab, transform());
    if (!model) return;
    model->transform()->SetLocalPosition(Vec3::Zero());
    meshShow = model;
    meshShowModel = prefab;
}

void ItemInformation::ResetItem() {
    startNow = false;
    if (GameObject* mesh = meshShow.Get()) mesh->transform()->SetLocalRotation(Quat::Identity());
}

bool ItemInformation::RevealAllowed() const {
    if (GetComponent<IMagnetPull>()) return false;  // a magnet pulls it already
    if (heightItem) {
        if (!(Modules::run.useJumper || Modules::run.useRocket || Modules::run.useCable)) return false;
    } else if (Modules::run.useRocket || Modules::run.useCable) {
        return false;
    }
    const float z = transform()->position().z;
    const float heroZ =
        Modules::scene.mainCharacter ? Modules::scene.mainCharacter->transform()->position().z : 0.0f;
    return z <= Modules::tuning.rangeShowCoin && z > heroZ;
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    if (GameObject* mesh = meshShow.Get(); mesh && mesh->activeInHierarchy())
        mesh->transform()->Rotate(Vec3(0, speedRotate * time().deltaTime(), 0));
    if (Modules::run.statusGame == StatusGame::play) {
        const float behind = -Modules::tuning.rangeHireBack;
        if (IsCoinRow() && !checkShowItems) {
            // A revealed row goes coin by coin: a long row still has coins ahead when its first is far
            // behind. The row itself goes when none of its coins is left.
            bool anyLeft = false;
            for (Transform* coin : transform()->children()) {
                GameObject* c = coin->gameObject();
                if (!c->activeSelf()) continue;
                if (coin->position().z <= behind)
                    c->SetActive(false);
                else
                    anyLeft = true;
            }
            if (!anyLeft) {
                gameObject()->SetActive(false);
                return;
            }
        } else if (transform()->position().z <= behind) {
            gameObject()->SetActive(false);
            return;
        }
    }
    if (!checkShowItems || !IsCoinRow() || !RevealAllowed()) return;
    if (Modules::settings.reducedEffect <= 1 && Modules::run.statusGame == StatusGame::play &&
        Modules::scene.poolOthers)
        if (auto* spawner = Modules::scene.poolOthers->GetComponent<HighItemsController>())
            spawner->PlayEffectCoin(gameObject());
    int shown = 0;
    for (Transform* coin : transform()->children()) {
        coin->gameObject()->SetActive(true);
        ++shown;
    }
    checkShowItems = false;
    if (typeItem == TypeItems::coin) CountCoinsLaid(*gameObject(), shown);
}

}  // namespace qr
