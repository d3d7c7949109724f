/*
 * Registers an enabled canvas with its world's UiSystem and takes it out when disabled.
 */
#include "engine/ui/canvas.h"

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace qr::ui {

void Canvas::OnEnable() {
    world().System<UiSystem>().Add(this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = world().FindSystem<UiSystem>()) ui->Remove(this);
}

}  // namespace qr::ui
