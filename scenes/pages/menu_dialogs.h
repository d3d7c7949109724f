// The dialogs the menu and the host calls open: the rate dialog, the quit dialog, the house card, the
// rewarded-video card, the free hoverboard and free keys boxes, and the boxes of features that come later
// (sharing and inviting), which say so plainly. (The missions and challenge boxes are the
// scores side's, scenes/mission_boxes.h; the settings box is scenes/ui_settings.h.)
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/pages_api.h"
#include "game/state/settings_api.h"

namespace qr {

class World;
class GameObject;
namespace ui {
class Text;
}

namespace pages {

// A box of a feature that is not there yet: its title and the line that says so, in the current language.
class NoticeBox : public Component, public ILanguageCaptions {
  public:
    Ref<ui::Text> textTitle, textNote;
    const char* titleKey = "";
    const char* noteKey = "";
    void Fill();
    void UpdateLanguages() override { Fill(); }
    // The back key closes the box when it is the topmost dialog, as its OK button does.
    void Update() override;
};
class NoticeShareBox : public IMessageShareFB {
  public:
    void StartShowMessage() override;
};
class NoticeInviteBox : public IMessageInviteFB {
  public:
    void StartShowMessage() override;
};

GameObject* BuildRateBox(World& world, GameObject* dialogs);
GameObject* BuildQuitBox(World& world, GameObject* dialogs);
GameObject* BuildHouseCard(World& world, GameObject* dialogs);
GameObject* BuildVideoCard(World& world, GameObject* dialogs);
// The free hoverboard (skis true) or free keys box; `menuCount` is the menu's counter of that stock.
GameObject* BuildCooldownBox(World& world, GameObject* dialogs, bool skis, ui::Text* menuCount);
// The boxes that only carry a title and a line: sharing, inviting and the opponent search (their contents
// come with their features).
GameObject* BuildShareBox(World& world, GameObject* dialogs);
GameObject* BuildInviteBox(World& world, GameObject* dialogs);
GameObject* BuildTextBox(World& world, GameObject* dialogs, const char* name, const char* titleKey,
                         const char* noteKey);

}  // namespace pages
}  // namespace qr
