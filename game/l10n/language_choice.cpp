/*
 * Looks up a language by its code and stores a chosen one in the settings. Both functions accept
 * only languages that Languages::Supported confirms.
 */
#include "game/l10n/language_choice.h"

#include <cctype>
#include <string>

#include "game/platform/device_info.h"
#include "game/state/languages.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"

namespace qr {

int LanguageIndexOfCode(std::string_view code) {
    std::string upper(code);
    // Upper-cased first, so "en" and "EN" find the same entry.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int index = Languages::IndexOfCode(upper);
    return Languages::Supported(index) ? index : -1;
}

void ChooseLanguage(int languageIndex) {
    // Also stops the -1 that LanguageIndexOfCode returns for an unknown code.
    if (!Languages::Supported(languageIndex)) return;
    // The same key start-up scrambles with, so the copies verify when the saved state is loaded.
    SaveLoadData::UseDeviceKey(DeviceInfo::Current().DeviceUniqueIdentifier());
    Modules::settings.indexLanguage = languageIndex;
    Modules::settings.autoCheckLang = 0;
    // Lives until the function returns and so spans both saves.
    SaveLoadData::Transaction together;
    Modules::Save(Modules::settings.indexLanguage);
    Modules::Save(Modules::settings.autoCheckLang);
}

}  // namespace qr
