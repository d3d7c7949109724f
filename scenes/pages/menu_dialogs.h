// The dialogs the menu and the host calls open: the rate dialog, the quit dialog, the house card, the
// rewarded-video card, the free hoverboard and free keys boxes, the missions and challenge boxes, and the
// boxes of features that come later (sharing, inviting, the online race), which say so plainly.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/pages_api.h"

namespace qr {

class World;
class GameObject;
class PageMainGame;
namespace ui {
class Text;
}

namespace pages {

// A box of a feature that is not there yet: its title and the line that says so, in the current language.
class NoticeBox : public Component {
  public:
    Ref<ui::Text> textTitle, textNote;
    const char* titleKey = "";
    const char* noteKey = "";
    void Fill();
};
class NoticeShareBox : public IMessageShareFB {
  public:
    void StartShowMessage() override;
};
class NoticeInviteBox : public IMessageInviteFB {
  public:
    void StartShowMessage() override;
};
class NoticeFindOpponents : public IMessageFindOpponent {
  public:
    void CallStart() override;
};

GameObject* BuildRateBox(World& world, GameObject* dialogs);
GameObject* BuildQuitBox(World& world, GameObject* dialogs);
GameObject* BuildHouseCard(World& world, GameObject* dialogs);
GameObject* BuildVideoCard(World& world, GameObject* dialogs);
// The free hoverboard (skis true) or free keys box; `menuCount` is the menu's counter of that stock.
GameObject* BuildCooldownBox(World& world, GameObject* dialogs, bool skis, ui::Text* menuCount);
// The boxes that only carry a title and a line: sharing, inviting, the opponent search, missions and
// challenge (their contents come with their features).
GameObject* BuildShareBox(World& world, GameObject* dialogs);
GameObject* BuildInviteBox(World& world, GameObject* dialogs);
GameObject* BuildFindOpponentsBox(World& world, GameObject* dialogs);
GameObject* BuildTextBox(World& world, GameObject* dialogs, const char* name, const char* titleKey,
                         const char* noteKey);
// Gives the settings box its quit, privacy-policy and customer-service buttons (the host calls QuitM, and
// the main screen's Yinsi and kefu).
void AddSettingHostButtons(World& world, GameObject& settingBox, PageMainGame& page);

}  // namespace pages
}  // namespace qr
