/*
 * Reads the localized texts on first use and registers them as the text service of the world that
 * asks, so all scenes share one set of tables.
 */
#include "scenes/scene_services.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/io/paths.h"
#include "game/l10n/language_tables.h"
#include "game/state/modules.h"
#include "game/state/services.h"

namespace qr {

LanguageTables& GameTexts() {
    static LanguageTables tables = [] {
        LanguageTables loaded;
        std::vector<TextTableError> errors;
        loaded.Load(Paths::AssetsDir() / "l10n", errors);
        for (const TextTableError& error : errors)
            Log::Error("texts: ", error.ToString());
        // The bonus is put into the texts on the first call only, so tuning has to be set before
        // then.
        loaded.FillPlaceholders(Modules::tuning.coinBonusInvite, "Quillrun");
        return loaded;
    }();
    return tables;
}

GameServices& ProvideCommonServices(World& world) {
    GameServices& services = GameServices::Of(world);
    services.Provide<ITexts>(GameTexts());
    return services;
}

}  // namespace qr
