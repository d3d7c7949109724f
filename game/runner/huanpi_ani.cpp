/*
 * Finds its animator on waking unless one was assigned, then plays states by name.
 */
#include "game/runner/huanpi_ani.h"

namespace qr {

void HuanpiAni::Awake() {
    if (!ani) ani = GetComponent<Animator>();
}

void HuanpiAni::ChangeAni(std::string_view name) {
    if (Animator* animator = ani.Get()) animator->Play(name);
}

}  // namespace qr
