/*
 * Sets the canvas to the tag of the language in settings, or to English's for an unknown index.
 */
#include "game/l10n/language_looks.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "game/state/modules.h"

namespace qr {

void ApplyLanguageToCanvas(World& world) {
    world.System<ui::UiSystem>().SetLanguage(std::string(LookOf(Modules::settings.indexLanguage).tag));
}

}  // namespace qr
