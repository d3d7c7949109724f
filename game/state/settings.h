// Settings: the player's choices in the settings and language boxes. Loaded at start-up from the saved-values
// table and saved together (Modules::SaveSettingValue) whenever one changes.
#pragma once

namespace qr {

struct Settings {
    int indexLanguage = 0;
    int autoCheckLang = 1;  // 1 until the system language has been adopted once
    int volumeBackground = 1;
    int volumeAction = 1;
    int reducedEffect = 0;  // 0 high, 1 medium, 2 low
    int skyEffect = 0;
    int valueSensitivity = 60;
    int countryEnemy = 1;  // rivals from the player's country (1) or from friends (0)
    int curvedWorld = 1;
};

}  // namespace qr
