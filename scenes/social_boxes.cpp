/*
 * Builds the main scene's social widgets as object trees and wires them to the components that run
 * them. BuildSocial registers sprites and services first, then adds the controller and the
 * portrait studio, because some boxes receive pointers to these. A box builder creates the dialog
 * shell, adds its message component, stores the widgets it makes in that component's fields, and
 * points the close button and the back key at the same ButtonCloseClick. Presses reach the
 * components through Call. The page ends up with references to the four boxes, and the menu
 * component with three of them.
 */
#include "scenes/social_boxes.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/message_friends.h"
#include "game/core/message_invite_fb.h"
#include "game/core/message_profile.h"
#include "game/core/message_share_fb.h"
#include "game/core/page_achievement.h"
#include "game/core/page_main_game.h"
#include "game/core/portrait_studio.h"
#include "game/core/social_menu.h"
#include "game/services/friends_list.h"
#include "game/services/server_social.h"
#include "game/services/social_controller.h"
#include "game/state/back_key.h"
#include "game/state/modules.h"
#include "game/state/pointer_blocker.h"
#include "game/state/services.h"
#include "game/state/share_target.h"
#include "scenes/art/social_art.h"
#include "scenes/leaderboard_lists.h"
#include "scenes/ui_builder.h"
#include "scenes/ui_dialogs.h"

namespace qr::social_scene {

namespace {

constexpr Color kGold = Color::Hex(0xFFD34D);
constexpr Color kNote = Color::Hex(0xC9D3EA);
constexpr Color kPanelLight = Color::Hex(0x2B3F6C, 0.95f);
constexpr Color kAccent = Color::Hex(0xFF8A1F);
constexpr Color kGreen = Color::Hex(0x33C05A);
constexpr Color kBlue = Color::Hex(0x3F8CFF);
constexpr Color kField = Color::Hex(0xF7F5F0);
constexpr Color kInk = Color::Hex(0x1D2433);

// A session without a window system: no clipboard and no browser, and it says so.
class NoShareTarget final : public IShareTarget {
  public:
    bool CopyToClipboard(std::string_view) override { return false; }
    bool OpenInBrowser(std::string_view) override { return false; }
};

// The back key closes a box while it is the topmost one shown.
template <class Box>
class CloseOnBack : public Component {
  public:
    // The box component is looked up on this same object when the key is taken, so the two must be
    // added to one object.
    void Update() override {
        if (TakeBackKeyFor(*gameObject()))
            if (auto* box = GetComponent<Box>()) box->ButtonCloseClick();
    }
};

// Turns a component and one of its methods into a button handler. The handler keeps a Ref and
// looks the component up on each press, so once the Ref yields null a press does nothing instead
// of calling through a stale pointer.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    Ref<T> ref(component);
    return [ref, method] {
        if (T* c = ref.Get()) (c->*method)();
    };
}

// Makes an empty text placed from its parent's centre and returns it, so the caller can store it
// in a message component. Integer division sets the minimum size to two thirds: size 38 gives 25
// and size 20 gives 13.
ui::Text* Label(World& w, GameObject* parent, const char* name, Vec2 offset, Vec2 size, int fontSize,
                Color color = Color::White(), char role = 'A') {
    ui::Text* label = scene::Text(w, name, parent, "");
    scene::Place(label->gameObject(), {0.5f, 0.5f}, offset, size);
    label->fontSize = fontSize;
    label->minFontSize = fontSize * 2 / 3;
    label->color = color;
    label->fontRole = role;
    label->shadowColor = Color(0, 0, 0, 0.6f);
    return label;
}

// A pill button with a caption; returns the caption.
ui::Text* PillButton(World& w, GameObject* parent, const char* name, Vec2 offset, Vec2 size, Color color,
                     std::function<void()> onClick) {
    ui::Button* button = scene::Button(w, name, parent, std::move(onClick));
    scene::Place(button->gameObject(), {0.5f, 0.5f}, offset, size);
    ui::Image* background = button->GetComponent<ui::Image>();
    background->sprite = "Pill";
    background->color = color;
    // The caption is a child laid over the pill. Only the caption is returned, so code that needs
    // the button itself has to find it by name, as BuildFriendsBox does.
    ui::Text* caption = scene::Text(w, "Text", button->gameObject(), "");
    scene::Fill(caption->gameObject(), 10, 0, 10, 0);
    caption->fontSize = 26;
    caption->minFontSize = 16;
    caption->shadowColor = Color(0, 0, 0, 0.6f);
    return caption;
}

// The anchor picks the point of the parent that the offset counts from, {0, 1} being the top left
// corner. The icon takes 60 percent of the button, so an 84-unit button shows its picture in a
// 50.4-unit square with the proportions kept.
ui::Button* IconButton(World& w, GameObject* parent, const char* name, const char* icon, Vec2 anchor,
                       Vec2 offset, float size, Color color, std::function<void()> onClick) {
    ui::Button* button = scene::Button(w, name, parent, std::move(onClick));
    scene::Place(button->gameObject(), anchor, offset, {size, size});
    ui::Image* background = button->GetComponent<ui::Image>();
    background->sprite = "RoundedRect";
    background->color = color;
    ui::Image* picture = scene::Image(w, "Icon", button->gameObject(), icon);
    picture->preserveAspect = true;
    scene::Place(picture->gameObject(), {0.5f, 0.5f}, {}, {size * 0.6f, size * 0.6f});
    return button;
}

// A one-line text field: a light box, the typed text, and a greyed hint while it is empty.
ui::InputField* Field(World& w, GameObject* parent, const char* name, Vec2 offset, Vec2 size, int limit,
                      const char* hintKey) {
    GameObject* object = scene::Object(w, name, parent);
    scene::Place(object, {0.5f, 0.5f}, offset, size);
    auto* background = object->AddComponent<ui::Image>();
    background->sprite = "FieldBackground";
    background->color = kField;
    auto* field = object->AddComponent<ui::InputField>();
    field->characterLimit = limit;
    field->caretColor = kInk;
    ui::Text* text = scene::Text(w, "Text", object, "");
    scene::Fill(text->gameObject(), 12, 0, 12, 0);
    text->fontSize = 24;
    text->minFontSize = 14;
    text->color = kInk;
    text->fontRole = 'B';
    text->richText = false;  // what the player types, as typed
    text->alignment = ui::TextAlign::MiddleLeft;
    field->textComponent = text;
    ui::Text* hint = scene::Text(w, "Placeholder", object, Modules::GetText(hintKey));
    scene::Fill(hint->gameObject(), 12, 0, 12, 0);
    hint->fontSize = 22;
    hint->minFontSize = 14;
    hint->color = Color(0.11f, 0.14f, 0.2f, 0.45f);
    hint->fontRole = 'B';
    hint->alignment = ui::TextAlign::MiddleLeft;
    field->placeholder = hint;
    return field;
}

// A dialog box of `size` with the shared animation; a press on it that misses its buttons stays on it.
GameObject* Box(World& w, GameObject& dialogs, const char* name, Vec2 size) {
    GameObject* box = scene::Dialog(w, name, &dialogs);
    dialogs::AttachDialogAnimator(*box, false);
    scene::Place(box, {0.5f, 0.5f}, {0, 20}, size);
    GameObject* blocker = scene::Object(w, "Blocker", box);
    scene::Fill(blocker);
    // Fully transparent yet still a widget of the box's size, so it gives the blocker an area to
    // take presses on without changing the look.
    blocker->AddComponent<ui::Image>()->color = Color::Clear();
    blocker->AddComponent<PointerBlocker>();
    // The shell may already have children such as the close button. The blocker goes before them,
    // so that they stay on top of it and still get their presses.
    blocker->transform()->SetAsFirstSibling();
    return box;
}

// Points the shell's close button at the message component. The old listeners are removed first,
// otherwise one press would run them as well as the new one. A box without a ButtonClose child, or
// whose child has no button, is left as it is.
void RebindClose(GameObject* box, std::function<void()> close) {
    if (Transform* t = box->transform()->Find("ButtonClose"))
        if (auto* button = t->gameObject()->GetComponent<ui::Button>()) {
            button->RemoveAllListeners();
            button->AddListener(std::move(close));
        }
}

GameObject* BuildShareBox(World& w, GameObject& dialogs) {
    GameObject* box = Box(w, dialogs, "ShareFBBox", {400, 380});
    auto* share = box->AddComponent<MessageShareFB>();
    box->AddComponent<CloseOnBack<MessageShareFB>>();
    ui::Image* icon = scene::Image(w, "IconShare", box, "IconShare");
    scene::Place(icon->gameObject(), {0.5f, 0.5f}, {0, 120}, {70, 70});
    share->textTitle = Label(w, box, "TextTitle", {0, 60}, {340, 50}, 38, kGold);
    ui::Text* note = Label(w, box, "TextNote", {0, -30}, {350, 110}, 20, kNote, 'B');
    note->wrap = true;
    share->textNote = note;
    share->textButton = PillButton(w, box, "ButtonShare", {0, -130}, {240, 64}, kBlue,
                                   Call(share, &MessageShareFB::ButtonShareClick));
    RebindClose(box, Call(share, &MessageShareFB::ButtonCloseClick));
    // Runs after the title, note and caption are assigned; called earlier it would find these
    // fields unset.
    share->StartShowMessage();
    return box;
}

// Same layout and order as the share box. The component also gets the controller, which therefore
// has to exist before this call.
GameObject* BuildInviteBox(World& w, GameObject& dialogs, SocialController& social) {
    GameObject* box = Box(w, dialogs, "InviteFBBox", {400, 380});
    auto* invite = box->AddComponent<MessageInviteFB>();
    box->AddComponent<CloseOnBack<MessageInviteFB>>();
    invite->socialController = &social;
    ui::Image* icon = scene::Image(w, "IconInvite", box, "IconInvite");
    scene::Place(icon->gameObject(), {0.5f, 0.5f}, {0, 120}, {70, 70});
    invite->textTitle = Label(w, box, "TextTitle", {0, 60}, {340, 50}, 38, kGold);
    ui::Text* note = Label(w, box, "TextNote", {0, -30}, {350, 110}, 20, kNote, 'B');
    note->wrap = true;
    invite->textNote = note;
    invite->textButton = PillButton(w, box, "ButtonInvite", {0, -130}, {240, 64}, kGreen,
                                    Call(invite, &MessageInviteFB::ButtonInviteClick));
    RebindClose(box, Call(invite, &MessageInviteFB::ButtonCloseClick));
    invite->StartShowMessage();
    return box;
}

// Builds the profile box around the controller and the studio, both of which must be created
// first. Unlike the share and invite builders it does not start the message here; it only hands
// the widgets to MessageProfile.
GameObject* BuildProfileBox(World& w, GameObject& dialogs, SocialController& social, PortraitStudio& studio) {
    GameObject* box = Box(w, dialogs, "ProfileBox", {460, 700});
    box->GetComponent<ui::Image>()->color.a = 1;  // it opens over the friends box: nothing shows through
    auto* profile = box->AddComponent<MessageProfile>();
    box->AddComponent<CloseOnBack<MessageProfile>>();
    profile->socialController = &social;
    profile->portraitStudio = &studio;
    profile->textTitle = Label(w, box, "TextTitle", {0, 270}, {360, 50}, 38, kGold);
    profile->textPicture = Label(w, box, "TextPicture", {0, 222}, {360, 32}, 22, kNote, 'B');
    // The picture in a frame, with the arrows through the characters' portraits beside it.
    ui::Image* frame = scene::Image(w, "PictureFrame", box, "RoundedRect");
    // Frame and picture share a centre: 172 against 160 leaves a white rim 6 units wide. The frame
    // is made first, as later siblings lie over earlier ones.
    scene::Place(frame->gameObject(), {0.5f, 0.5f}, {0, 120}, {172, 172});
    frame->color = Color::White();
    ui::Image* picture = scene::Image(w, "ImagePicture", box, Modules::scene.iconAvatarNull);
    scene::Place(picture->gameObject(), {0.5f, 0.5f}, {0, 120}, {160, 160});
    profile->imagePicture = picture;
    IconButton(w, box, "ButtonPrevious", "IconArrowLeft", {0.5f, 0.5f}, {-140, 120}, 64, kPanelLight,
               Call(profile, &MessageProfile::ButtonPreviousClick));
    IconButton(w, box, "ButtonNext", "IconArrowRight", {0.5f, 0.5f}, {140, 120}, 64, kPanelLight,
               Call(profile, &MessageProfile::ButtonNextClick));
    profile->inputFile = Field(w, box, "InputFile", {-64, 0}, {272, 52}, 0, "socialFileHint");
    profile->textUseFile = PillButton(w, box, "ButtonUseFile", {142, 0}, {120, 52}, kPanelLight,
                                      Call(profile, &MessageProfile::ButtonUseFileClick));
    profile->textName = Label(w, box, "TextName", {0, -62}, {360, 32}, 22, kNote, 'B');
    profile->inputName = Field(w, box, "InputName", {0, -110}, {360, 56}, 20, "socialNameHint");
    profile->textSave = PillButton(w, box, "ButtonSave", {0, -195}, {240, 64}, kAccent,
                                   Call(profile, &MessageProfile::ButtonSaveClick));
    ui::Text* status = Label(w, box, "TextStatus", {0, -262}, {380, 40}, 20, Color::White(), 'B');
    status->wrap = true;
    profile->textStatus = status;
    RebindClose(box, Call(profile, &MessageProfile::ButtonCloseClick));
    return box;
}

// Takes the finished profile box because MessageFriends keeps a reference to it. From top to
// bottom the box holds the title with the profile button, the list, the invitation widgets and the
// status line.
GameObject* BuildFriendsBox(World& w, GameObject& dialogs, SocialController& social, GameObject& profileBox) {
    GameObject* box = Box(w, dialogs, "FriendsBox", {460, 700});
    auto* friends = box->AddComponent<MessageFriends>();
    box->AddComponent<CloseOnBack<MessageFriends>>();
    friends->socialController = &social;
    friends->profileBox = &profileBox;
    friends->textTitle = Label(w, box, "TextTitle", {0, 300}, {300, 50}, 38, kGold);
    IconButton(w, box, "ButtonProfile", "IconHero", {0, 1}, {46, -46}, 60, kBlue,
               Call(friends, &MessageFriends::ButtonProfileClick));

    // The list of the player and the friends, and what shows instead of it.
    FriendsList* list = nullptr;
    {
        // The list, its loading caption and the log-in panel share the centre {0, 60}, so moving
        // one means moving all three. The list is 380 high, from -130 to 250, which leaves 27
        // units above the invite button's top edge at -157.
        GameObject* holder = scene::Object(w, "ListFriend", box);
        scene::Place(holder, {0.5f, 0.5f}, {0, 60}, {leaderboard_scene::kListRowWidth, 380});
        list = holder->AddComponent<FriendsList>();
        list->blockTemplate = leaderboard_scene::kListBlock;
        list->rowTemplate = leaderboard_scene::kListRow;
        list->rowHeight = leaderboard_scene::kRowHeight;
        GameObject* loading = scene::Object(w, "ListFriendLoading", box);
        scene::Place(loading, {0.5f, 0.5f}, {0, 60}, {400, 60});
        ui::Text* caption = scene::Text(w, "TextLoading", loading, Modules::GetText("topLoading"));
        scene::Fill(caption->gameObject());
        caption->fontSize = 30;
        list->panelLoading = loading;
        GameObject* login = scene::Object(w, "PanelLogin", box);
        scene::Place(login, {0.5f, 0.5f}, {0, 60}, {400, 240});
        ui::Text* prompt = Label(w, login, "TextLogin", {0, 50}, {380, 90}, 24, Color::White(), 'B');
        prompt->wrap = true;
        friends->textLogin = prompt;
        // This button runs the same handler as the profile icon in the corner. Its caption and the
        // prompt go to MessageFriends, while the panel holding them is handed to the list.
        friends->textProfile = PillButton(w, login, "ButtonLogin", {0, -50}, {240, 64}, kAccent,
                                          Call(friends, &MessageFriends::ButtonProfileClick));
        list->panelLogin = login;
    }
    friends->friendsList = list;

    friends->textInvite = PillButton(w, box, "ButtonInvite", {-110, -185}, {200, 56}, kGreen,
                                     Call(friends, &MessageFriends::ButtonInviteClick));
    ui::Text* code = Label(w, box, "TextCode", {100, -185}, {220, 56}, 20, kGold, 'B');
    code->wrap = true;
    friends->textCode = code;
    friends->inputCode = Field(w, box, "InputCode", {-60, -255}, {280, 56}, 12, "socialCodeHint");
    friends->textAccept = PillButton(w, box, "ButtonAccept", {150, -255}, {120, 56}, kAccent,
                                     Call(friends, &MessageFriends::ButtonAcceptClick));
    ui::Text* status = Label(w, box, "TextStatus", {0, -312}, {420, 36}, 20, Color::White(), 'B');
    friends->textStatus = status;
    // PillButton returns a caption and Field an input field, so the objects themselves are
    // collected by name. The strings must match the names used above: one that matches nothing is
    // skipped without a message. The status line is not in the group.
    for (const char* part : {"ButtonInvite", "TextCode", "InputCode", "ButtonAccept"})
        if (Transform* t = box->transform()->Find(part))
            friends->invitationParts.emplace_back(t->gameObject());
    RebindClose(box, Call(friends, &MessageFriends::ButtonCloseClick));
    return box;
}

// Share and invite hang on the menu's right side, friends on the left at the height of invite.
// Steps of 96 units between centres leave 12 between the 84-unit buttons, and the 46-unit inset
// leaves 4 to the edge.
void BuildMenuButtons(World& w, GameObject& menu, SocialMenu& social) {
    constexpr Color kButton = Color::Hex(0x2B3F6C, 0.95f);
    IconButton(w, &menu, "ButtonShare", "IconShare", {1, 0.5f}, {-46, -36}, 84, kButton,
               Call(&social, &SocialMenu::ButtonShareFacebook));
    IconButton(w, &menu, "ButtonInvite", "IconInvite", {1, 0.5f}, {-46, -132}, 84, kButton,
               Call(&social, &SocialMenu::ButtonInviteFacebook));
    IconButton(w, &menu, "ButtonFriends", "IconFriends", {0, 0.5f}, {46, -132}, 84, kButton,
               Call(&social, &SocialMenu::ButtonFriendsClick));
}

// The results page's friends tab: the friends' scores in the leaderboard's look, its log-in panel while the
// player has no profile, and the profile box its log-in button opens.
void BuildResultsFriendsTab(PageMainGame& page, GameObject& profileBox) {
    GameObject* container = page.containAchievement.Get();
    auto* results = container ? container->GetComponentInChildren<PageAchievement>(true) : nullptr;
    // A missing step gives null to the next, so the one test below covers an absent container,
    // results component or list parent. In that case the tab stays without a list and BuildSocial
    // carries on.
    GameObject* area = results ? results->parentListFriend.Get() : nullptr;
    if (!area) {
        Log::Error("the results page has no friends tab to fill");
        return;
    }
    auto* list = area->AddComponent<FriendsList>();
    list->blockTemplate = leaderboard_scene::kListBlock;
    list->rowTemplate = leaderboard_scene::kListRow;
    list->rowHeight = leaderboard_scene::kRowHeight;
    list->panelLogin = results->panelFBLogin;
    list->panelLoading = results->panelLoadingA;
    results->friendsList = list;
    results->profileBox = &profileBox;
}

// Gives the studio's layer a number once. A name already defined is kept, so building the scene
// again reuses it. Otherwise the first unnamed index from 20 up is taken: with 20 and 21 named it
// becomes 22. With none free it logs an error and the scene goes on without the layer.
void EnsurePortraitLayer() {
    if (Layers::NameToLayer(PortraitStudio::kLayer) >= 0) return;
    for (int index = 20; index < Layers::kCount; ++index)
        if (Layers::LayerToName(index).empty()) {
            Layers::Define(index, PortraitStudio::kLayer);
            return;
        }
    Log::Error("no free layer for the portrait studio");
}

}  // namespace

void BuildSocial(World& w, PageMainGame& page, GameObject& mainCamera, GameObject& dialogs,
                 GameObject& menu) {
    // Registered before the widgets that name their sprites by string.
    art::RegisterSocialSprites(w.System<ui::UiSystem>().sprites());
    GameServices& services = GameServices::Of(w);
    services.Provide<ISocial>(w.System<ServerSocial>());
    // Static, so it outlives the worlds it is provided to. It is only a fallback: the app has to
    // provide its own target before BuildSocial runs for the check below to find it.
    static NoShareTarget noShareTarget;
    if (!services.Has<IShareTarget>()) services.Provide<IShareTarget>(noShareTarget);

    auto* social = mainCamera.AddComponent<SocialController>();
    EnsurePortraitLayer();
    GameObject* studioObject = scene::Object(w, "PortraitStudio", nullptr, {0, -500, 0});
    auto* studio = studioObject->AddComponent<PortraitStudio>();

    page.shareFBBox = BuildShareBox(w, dialogs);
    page.inviteFBBox = BuildInviteBox(w, dialogs, *social);
    // Made before the friends box, which needs a pointer to it. The creation order therefore
    // differs from the order on screen, which is put right below.
    GameObject* profileBox = BuildProfileBox(w, dialogs, *social, *studio);
    GameObject* friendsBox = BuildFriendsBox(w, dialogs, *social, *profileBox);
    // The profile box opens over the friends box: it comes later among the dialogs.
    profileBox->transform()->SetAsLastSibling();
    page.profileBox = profileBox;
    page.friendsBox = friendsBox;

    BuildResultsFriendsTab(page, *profileBox);

    // The menu component copies the share and invite boxes from the page, so it is filled after
    // the page's fields are set.
    auto* buttons = mainCamera.AddComponent<SocialMenu>();
    buttons->socialController = social;
    buttons->shareFBBox = page.shareFBBox;
    buttons->inviteFBBox = page.inviteFBBox;
    buttons->friendsBox = friendsBox;
    BuildMenuButtons(w, menu, *buttons);
}

}  // namespace qr::social_scene
