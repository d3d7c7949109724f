// What the score lists (LeaderboardList, FriendsList) do with their templates' rows: find a row's parts by
// name, show or hide a panel, and hang a row at its place under the list's "Content".
#pragma once

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace qr::list_rows {

inline GameObject* ChildNamed(GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    Transform* child = parent->transform()->Find(name);
    return child ? child->gameObject() : nullptr;
}

template <class T>
T* ComponentOf(GameObject* parent, std::string_view name) {
    GameObject* child = ChildNamed(parent, name);
    return child ? child->GetComponent<T>() : nullptr;
}

inline void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// Rows hang from the top of "Content": row n sits n rows down, the content grows to hold them all.
inline void PlaceRow(GameObject& row, int position, float rowHeight) {
    const float y = -static_cast<float>(position) * rowHeight;
    if (auto* rect = row.GetComponent<ui::RectTransform>()) {
        rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
    } else {
        const Vec3 p = row.transform()->localPosition();
        row.transform()->SetLocalPosition({p.x, y, p.z});
    }
}

}  // namespace qr::list_rows
