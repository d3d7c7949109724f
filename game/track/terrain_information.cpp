#include "game/track/terrain_information.h"

#include "engine/core/game_object.h"
#include "game/state/modules.h"
#include "game/track/barrier_controller.h"
#include "game/track/item_information.h"

namespace qr {

namespace {

void AppendChildren(const Ref<GameObject>& parent, std::vector<Ref<GameObject>>& out) {
    if (!parent) return;
    for (Transform* child : parent->transform()->children())
        out.emplace_back(child->gameObject());
}

// Goes two levels down, so the objects inside each group become entries of their own.
void AppendGrandChildren(const Ref<GameObject>& parent, std::vector<Ref<GameObject>>& out) {
    if (!parent) return;
    for (Transform* group : parent->transform()->children())
        for (Transform* child : group->children())
            out.emplace_back(child->gameObject());
}

}  // namespace

// Must run while the objects stand where they were built, because the positions noted here are the
// ones restored later.
void TerrainInformation::GetStart() {
    listDisplays.clear();
    listInsteads.clear();
    AppendChildren(containDisplays, listDisplays);
    AppendChildren(containInsteads, listInsteads);
    AppendGrandChildren(coinDisplays, listDisplays);
    AppendGrandChildren(coinInsteads, listInsteads);
    for (const Ref<GameObject>& entry : listObjectChilds) {
        if (!entry) continue;
        if (entry->GetComponent<BarrierController>() || entry->GetComponent<ItemInformation>())
            listDisplays.push_back(entry);
        else
            AppendChildren(entry, listDisplays);
    }
    listOriginPointDisplays.clear();
    listOriginPointInsteads.clear();
    // An empty reference still gets an entry, which keeps both lists on the same index.
    for (const Ref<GameObject>& d : listDisplays)
        listOriginPointDisplays.push_back(d ? d->transform()->localPosition() : Vec3{});
    for (const Ref<GameObject>& d : listInsteads)
        listOriginPointInsteads.push_back(d ? d->transform()->localPosition() : Vec3{});
}

void TerrainInformation::ShowTwoSide() {
    if (objectTwoSide) objectTwoSide->SetActive(Modules::settings.reducedEffect != 2);
}

// CallStart comes last, so whatever it decides about the object is not undone by SetActive(true).
void TerrainInformation::ResetDisplay(std::size_t index) {
    GameObject* display = listDisplays[index].Get();
    if (!display) return;
    display->transform()->SetLocalPosition(listOriginPointDisplays[index]);
    display->SetActive(true);
    if (auto* barrier = display->GetComponent<BarrierController>())
        barrier->CallStart();
    else if (auto* item = display->GetComponent<ItemInformation>())
        item->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
    ShowTwoSide();
    if (handleSafe) {
        runReset = 0;
        typeReset = 0;
        startReset = true;
        return;
    }
    startReset = false;
    for (std::size_t i = 0; i < listInsteads.size(); ++i) {
        if (GameObject* instead = listInsteads[i].Get()) {
            instead->transform()->SetLocalPosition(listOriginPointInsteads[i]);
            instead->SetActive(false);
        }
    }
    for (std::size_t i = 0; i < listDisplays.size(); ++i)
        ResetDisplay(i);
}

void TerrainInformation::Update() {
    if (!startReset) return;
    for (int step = 0; step < handelPerTime; ++step) {
        if (typeReset == 0) {
            if (runReset < static_cast<int>(listInsteads.size())) {
                if (GameObject* instead = listInsteads[runReset].Get()) {
                    instead->SetActive(false);
                    instead->transform()->SetLocalPosition(listOriginPointInsteads[runReset]);
                }
                ++runReset;
            } else {
                runReset = 0;
                typeReset = 1;
            }
        } else {
            if (runReset >= static_cast<int>(listDisplays.size())) {
                runReset = 0;
                typeReset = 0;
                startReset = false;
                return;
            }
            ResetDisplay(static_cast<std::size_t>(runReset));
            ++runReset;
        }
    }
}

}  // namespace qr
