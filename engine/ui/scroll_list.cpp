/*
 * Scrolls by changing only the content's anchored position, within the limits that ScrollRange
 * gives. Those limits come from the rects of the last layout, so a content size changed since then
 * counts only once it is stored there. The allowed x runs from -range.x to 0 and y from 0 to
 * range.y.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>

namespace qr::ui {

Vec2 ScrollList::ScrollRange() const {
    const RectTransform* c = content.Get();
    const RectTransform* self = GetComponent<RectTransform>();
    if (!c || !self) return {};
    return {std::max(0.0f, c->rect().width - self->rect().width),
            std::max(0.0f, c->rect().height - self->rect().height)};
}

Vec2 ScrollList::normalizedPosition() const {
    const RectTransform* c = content.Get();
    // Without content this reports the top-left, the same answer as for content that fits.
    if (!c) return {0, 1};
    const Vec2 range = ScrollRange();
    const Vec2 at = c->anchoredPosition();
    // The vertical axis is flipped: with a range of 400, y = 100 gives 0.75.
    return {range.x > 0 ? std::clamp(-at.x / range.x, 0.0f, 1.0f) : 0.0f,
            range.y > 0 ? std::clamp(1.0f - at.y / range.y, 0.0f, 1.0f) : 1.0f};
}

void ScrollList::SetNormalizedPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 range = ScrollRange();
    c->SetAnchoredPosition({-std::clamp(position.x, 0.0f, 1.0f) * range.x,
                            (1.0f - std::clamp(position.y, 0.0f, 1.0f)) * range.y});
}

void ScrollList::ScrollBy(Vec2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 at = c->anchoredPosition();
    if (horizontal) at.x += delta.x;
    if (vertical) at.y += delta.y;
    c->SetAnchoredPosition(at);
    // Runs for both axes, so even a locked one is brought back into range.
    Clamp();
}

void ScrollList::Clamp() {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 range = ScrollRange();
    Vec2 at = c->anchoredPosition();
    at.x = std::clamp(at.x, -range.x, 0.0f);
    at.y = std::clamp(at.y, 0.0f, range.y);
    c->SetAnchoredPosition(at);
}

}  // namespace qr::ui
