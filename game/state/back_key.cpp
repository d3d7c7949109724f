/*
 * Gives a back-key press to at most one dialog per frame. TakeBackKeyFor checks the dialog and the
 * key, then records the frame number in the world's BackKeyOwner; BackKeyTaken compares that
 * number with the current frame, so nothing has to be reset between frames.
 */
#include "game/state/back_key.h"

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/platform/pointer_input.h"

namespace qr {
namespace {

// The frame whose back-key press a dialog took.
class BackKeyOwner : public WorldSystem {
  public:
    explicit BackKeyOwner(World&) {}
    // The largest value stands for no press taken yet; starting from 0 would make frame 0 look
    // taken.
    std::uint64_t takenOnFrame = ~std::uint64_t{0};
};

bool IsTopmostShown(const GameObject& dialog) {
    const Transform* parent = dialog.transform()->parent();
    // A dialog without a parent has no siblings to cover it.
    if (!parent) return true;
    bool after = false;
    for (const Transform* sibling : parent->children()) {
        if (sibling == dialog.transform()) {
            after = true;
        } else if (after && sibling->gameObject()->activeSelf() &&
                   !sibling->gameObject()->GetComponent<BackKeyPassesThrough>()) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool TakeBackKeyFor(GameObject& dialog) {
    World& world = dialog.world();
    if (!dialog.activeInHierarchy() || !world.System<PointerInput>().GetBackKeyDown()) return false;
    BackKeyOwner& owner = world.System<BackKeyOwner>();
    const std::uint64_t frame = world.time().frameCount();
    // The frame check matters when the first taker hides itself: the dialog under it then becomes
    // topmost within the same frame.
    if (owner.takenOnFrame == frame || !IsTopmostShown(dialog)) return false;
    owner.takenOnFrame = frame;
    return true;
}

bool BackKeyTaken(World& world) {
    return world.System<BackKeyOwner>().takenOnFrame == world.time().frameCount();
}

}  // namespace qr
