#include "game/state/item_add_hero.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/state/modules.h"

namespace qr {

const SetupItemBody* ItemAddHero::RecordFor(std::string_view codeBody) const {
    for (const SetupItemBody& record : setupItem)
        if (record.codeBody == codeBody) return &record;
    return nullptr;
}

// The records live on the template, which is a builder: the copy is made first and read, and thrown away
// at once when it has nothing for this body or the bone is missing.
GameObject* Modules::SetModelUseItem(GameObject& tran, std::string_view codeBody, std::string_view itemAdd,
                                     std::string_view nameItem, bool autoScale) {
    World& w = tran.world();
    if (itemAdd.empty() || !w.HasPrefab(itemAdd)) return nullptr;
    GameObject* prop = w.Instantiate(itemAdd, tran.transform()->position(), Quat::Identity());
    if (!prop) return nullptr;
    const auto* table = prop->GetComponent<ItemAddHero>();
    const SetupItemBody* record = table ? table->RecordFor(codeBody) : nullptr;
    Transform* bone = record ? tran.transform()->FindDeep(record->nameBoneAdd) : nullptr;
    if (!bone) {
        w.Destroy(prop);
        return nullptr;
    }
    prop->SetName(std::string(nameItem));
    // Local values are kept: the prop's size follows the character's, so a scaled preview carries a
    // scaled board.
    Transform* t = prop->transform();
    t->SetParent(bone, false);
    t->SetLocalPositionAndRotation(record->localPoint, Quat::Euler(record->localAngle));
    if (autoScale) {
        const Vec3 s = t->localScale();
        t->SetLocalScale(
            {s.x * record->localScale.x, s.y * record->localScale.y, s.z * record->localScale.z});
    }
    return prop;
}

void Modules::RemoveModelUseItem(GameObject& tran, std::string_view nameItem) {
    if (Transform* prop = tran.transform()->FindDeep(nameItem)) tran.world().Destroy(prop->gameObject());
}

GameObject* Modules::HideModelUseItem(GameObject& tran, std::string_view nameItem) {
    Transform* prop = tran.transform()->FindDeep(nameItem);
    if (!prop) return nullptr;
    prop->gameObject()->SetActive(false);
    return prop->gameObject();
}

}  // namespace qr
