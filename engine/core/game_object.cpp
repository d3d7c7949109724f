/*
 * Keeps the object's own flags and leaves their effects to the world: a change of the active flag
 * or of the parent ends in World::RefreshActive.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace qr {

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children's transforms may still point here while the whole tree is released; detach quietly.
    transform_.parent_ = nullptr;
    transform_.children_.clear();
}

void GameObject::SetActive(bool value) {
    if (destroyed_ || activeSelf_ == value) return;
    activeSelf_ = value;
    world_->RefreshActive(this);
}

void GameObject::SetLayerRecursively(int layer) {
    // Reaches inactive children as well, and overwrites any layer they had.
    layer_ = layer;
    for (Transform* child : transform_.children())
        child->gameObject()->SetLayerRecursively(layer);
}

// AddComponent is a template in the header, where World is only declared, so it reaches the world
// through here.
void GameObject::ComponentAdded(Component* component) {
    world_->ComponentAdded(component);
}

void GameObject::OnParentChanged() {
    if (!destroyed_) world_->RefreshActive(this);
}

}  // namespace qr
