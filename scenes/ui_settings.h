// The settings box and the language box as the main scene builds them: their rows, buttons, slider and
// line template, bound to MessageSetting and MessageListLanguage, and the look they share with the other
// dialogs (the open and close animation, unscaled so they also work over the pause box).
#pragma once

namespace qr {

class World;
class GameObject;
class PageMainGame;

namespace dialogs {

// The template of one line of the language box (its flag or code badge "Avatar" and its name "Name").
void RegisterLanguageLineTemplate(World& world);

struct SettingBoxes {
    GameObject* settingBox = nullptr;
    GameObject* languageBox = nullptr;
};

// Builds both boxes under `parent` (the dialogs' container), the settings box first so the language box
// draws over it. `page` is the main screen (swipe thresholds, menu music, captions), `pauseBox` the pause
// box it can open over, `curvedWorld` the object of the world-bend controller.
SettingBoxes BuildSettingBoxes(World& world, GameObject* parent, PageMainGame& page, GameObject* pauseBox,
                               GameObject* curvedWorld);

}  // namespace dialogs
}  // namespace qr
