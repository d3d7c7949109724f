#include "game/track/start_gate.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/state/modules.h"
#include "game/track/barrier_controller.h"
#include "game/track/item_information.h"

namespace qr {

namespace {

// In the states short of full play, objects at or before rangeTakeOff are held back; the
// comparison is strict.
bool StateAllows(float checkZ) {
    switch (Modules::run.statusGame) {
        case StatusGame::play:
            return true;
        case StatusGame::bonusEffect:
            if (Modules::run.useBonus) return true;
            return checkZ > Modules::tuning.rangeTakeOff;
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene:
            return checkZ > Modules::tuning.rangeTakeOff;
        default:
            return false;  // pause, over, stop
    }
}

void StartReplacement(GameObject& other) {
    other.SetActive(true);
    if (auto* barrier = other.GetComponent<BarrierController>()) {
        barrier->CallStart();
    } else if (auto* item = other.GetComponent<ItemInformation>()) {
        item->CallStart();
    } else {
        // An object with neither component is a group: its children are switched on and their
        // items started.
        for (Transform* child : other.transform()->children()) {
            child->gameObject()->SetActive(true);
            if (auto* childItem = child->gameObject()->GetComponent<ItemInformation>())
                childItem->CallStart();
        }
    }
}

}  // namespace

StartGateResult RunStartGate(const StartGateInput& in, Random& random) {
    GameObject* self = in.self;
    auto hide = [self] {
        self->SetActive(false);
        return StartGateResult::hidden;
    };
    if (Modules::profile.gameGuide == "YES") return hide();
    if (!StateAllows(in.checkZ)) return hide();
    if (Modules::run.useRocket || Modules::run.useCable) {
        if (in.isItem && !in.heightItem) return hide();
        if (!in.isItem && in.lengthBarrier <= 3) return hide();
    }
    if (in.hiddenByKind) return hide();
    const int r = random.Range(0, 100);
    // With percentShow 30, draws 0 to 29 show the object and 30 to 99 replace it.
    if (r >= in.percentShow) {
        if (in.objectOther) StartReplacement(*in.objectOther);
        self->SetActive(false);
        return StartGateResult::replaced;
    }
    return StartGateResult::shown;
}

}  // namespace qr
