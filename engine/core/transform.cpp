/*
 * Keeps local placement as the source of truth and derives world values on demand. Setters store
 * local values, turning world input into the parent's space first, and then mark this transform
 * and its descendants dirty. The next read through LocalToWorldMatrix cleans the ancestors first
 * and caches the results. The hierarchy methods keep parent_ and the parent's children_ list in
 * step.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace qr {

void Transform::MarkDirty() {
    // A clean child implies a clean parent, so below a dirty transform everything is dirty already.
    if (dirty_) return;
    dirty_ = true;
    // The version moves once per change from clean to dirty: two moves with no read between them
    // count as one.
    ++worldVersion_;
    for (Transform* child : children_)
        child->MarkDirty();
}

void Transform::MarkLocalChanged() {
    // Set apart from dirty_, because MarkDirty returns at once when a parent's move has already
    // made this transform dirty.
    localDirty_ = true;
    MarkDirty();
}

const Mat4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        // The local matrix is kept apart: under a parent that moves (the track, every frame) only the
        // product is made again.
        if (localDirty_) {
            local_ = Mat4::TRS(localPosition_, localRotation_, localScale_);
            localDirty_ = false;
        }
        const Mat4& local = local_;
        if (parent_) {
            // The recursion cleans the parent before this transform turns clean, which keeps the
            // rule that MarkDirty's early return relies on.
            localToWorld_ = parent_->LocalToWorldMatrix() * local;
            // Both factors are unit quaternions (setters normalise), so the product needs no normalising.
            worldRotation_ = parent_->rotation() * localRotation_;
        } else {
            localToWorld_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return localToWorld_;
}

Quat Transform::rotation() const {
    // Called for its side effect: it brings worldRotation_ up to date.
    LocalToWorldMatrix();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s = Vec3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkLocalChanged();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    MarkLocalChanged();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkLocalChanged();
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = q.Normalized();
    MarkLocalChanged();
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    // World is parent times local, so local is the parent's inverse times world: under a parent
    // turned 30 degrees about y, a world turn of 90 is stored as 60.
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q.Normalized() : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    if (parent_) {
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(p),
                                    parent_->rotation().Inverse() * q.Normalized());
    } else {
        SetLocalPositionAndRotation(p, q);
    }
}

void Transform::Translate(Vec3 delta, Space relativeTo) {
    // In Self space the delta is turned but not scaled, so (0, 0, 2) moves two world units along
    // forward at any scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDeg, Space relativeTo) {
    Quat r = Quat::Euler(eulerDeg);
    if (relativeTo == Space::Self) {
        // The order of the product picks the axes: a turn on the right is about the local axes,
        // one on the left about the world axes.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// Counts the transform itself as its own child, which is how SetParent refuses to parent under
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // The search result is used untested: a transform with a parent must be in that parent's list.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    if (newParent && newParent->IsChildOf(this)) return false;
    // World values are read before detaching; afterwards they would be worked out without the old
    // parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        if (newParent) {
            localPosition_ = newParent->InverseTransformPoint(worldPos);
            localRotation_ = (newParent->rotation().Inverse() * worldRot).Normalized();
            Vec3 ps = newParent->lossyScale();
            // World scale 6 under a parent scale of 2 becomes 3; an axis the parent scales to 0
            // gets 0 to avoid the division.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values are kept, since the new parent changes the world
    // placement.
    MarkLocalChanged();
    gameObject_->OnParentChanged();
    return true;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[i];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        // Without a slash, substr takes the whole rest. The first child with a matching name is
        // followed, with no return to try a later namesake.
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_) {
            if (child->gameObject_->name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // Still at the start only when the path was empty, which gives null.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->gameObject_->name() == name) return child;
        // A child's whole subtree is searched before its next sibling.
        if (Transform* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(s.begin() + GetSiblingIndex());
    // Clamped after the removal, so the size leaves this child out: among 4 siblings an index of 1
    // << 30 becomes 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

}  // namespace qr
