/*
 * Works out a widget's rect from its anchors, pivot, size delta and position. The position is not
 * stored here: it is read from and written to the object's Transform. SetSizeWithCurrentAnchors
 * relies on the parent size from the last StoreLayout.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/transform.h"

namespace qr::ui {

Vec2 RectTransform::anchoredPosition() const {
    Vec3 p = transform()->localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    // Read first so that z survives the write.
    Vec3 p = transform()->localPosition();
    transform()->SetLocalPosition({position.x, position.y, p.z});
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With left 10 and right 30 in a parent 100 wide, the width is 60 and x is -10, which puts the
    // edges at 10 and 70.
    sizeDelta = {-(left + right), -(bottom + top)};
    SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // Solves the width formula of RectInParent for the delta: anchors 0 and 1, parent 200 and size
    // 150 give -50.
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize_.x;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize_.y;
    // The stored rect is updated too, so rect() shows the new size before the next layout.
    if (axis == Axis::Horizontal)
        rect_ = {-pivot.x * size, rect_.y, size, rect_.height};
    else
        rect_ = {rect_.x, -pivot.y * size, rect_.width, size};
}

Rect RectTransform::RectInParent(const Rect& parent) const {
    const float width = (anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x;
    const float height = (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y;
    // The anchor reference point: between the two anchors, where the pivot sits.
    const float ax = parent.x + parent.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
    const float ay = parent.y + parent.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
    const Vec2 at = anchoredPosition();
    return {ax + at.x - pivot.x * width, ay + at.y - pivot.y * height, width, height};
}

}  // namespace qr::ui
