// Placement of a game object: local position, rotation and scale under an optional parent, with ordered
// children. World values are derived lazily and cached until something above changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace qr {

class GameObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    // Local placement (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
    void SetLocalPositionAndRotation(Vec3 p, Quat q);

    // World placement.
    Vec3 position() const { return LocalToWorldMatrix().Translation(); }
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    // World scale as the product of the local scales (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    const Mat4& LocalToWorldMatrix() const;
    // Moves on whenever the world placement may have changed (here or above), so whatever a caller works
    // out from it can be kept until this number moves.
    std::uint32_t worldVersion() const { return worldVersion_; }
    Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().AffineInverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }
    // Directions ignore scale; vectors include it.
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
    Vec3 TransformVector(Vec3 local) const { return LocalToWorldMatrix().MultiplyVector(local); }
    Vec3 InverseTransformVector(Vec3 world) const { return WorldToLocalMatrix().MultiplyVector(world); }

    void Translate(Vec3 delta, Space relativeTo = Space::Self);
    void Rotate(Vec3 eulerDeg, Space relativeTo = Space::Self);
    // Turns +z toward the target point, +y as close to worldUp as possible.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // Moves under a new parent (null for the root). worldPositionStays keeps the world placement;
    // otherwise the local values are kept. Refuses to parent under itself or a descendant.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // The i-th child, or null when out of range.
    Transform* GetChild(int i) const;
    // A direct child by name; "a/b/c" walks a path of direct children.
    Transform* Find(std::string_view path) const;
    // The first descendant with this name, depth first in child order (not this transform itself).
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for `count` children without growing: for objects that take a child during play (a pooled
    // effect attached for a moment), so the first time allocates nothing then.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }

  private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    // The local values changed: the local matrix is made again too.
    void MarkLocalChanged();
    void DetachFromParent();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    mutable Mat4 local_;  // TRS of the local values, made again only when they change
    mutable Mat4 localToWorld_;
    mutable Quat worldRotation_;
    mutable bool localDirty_ = true;
    mutable bool dirty_ = true;
    std::uint32_t worldVersion_ = 0;
};

}  // namespace qr
