/*
 * Assembles the online race from game objects at run time: the network manager, an off-screen
 * camera, the race panel's widgets, a tint for the result screen and four dialogs. BuildRace
 * drives the helpers above it, which create widgets, attach the game's components and fill their
 * fields; the behaviour itself lives in those components. Clicks and the back key reach them
 * through the callbacks that Call makes. At the end the boxes are handed to the page and the
 * manager, so both work on the same objects. The lobby is built before the find-opponent box,
 * which stores a pointer to it.
 */
#include "scenes/race/race_scene.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/page_main_game.h"
#include "game/core/race_screen_link.h"
#include "game/platform/pointer_input.h"
#include "game/race/button_room.h"
#include "game/race/live_frame.h"
#include "game/race/message_find_opponent.h"
#include "game/race/message_network.h"
#include "game/race/message_result_online.h"
#include "game/race/message_room.h"
#include "game/race/network_magnager.h"
#include "game/race/run_effect_view_enemy.h"
#include "game/race/send_view_enemy_new.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"
#include "game/state/services.h"
#include "scenes/ui_builder.h"
#include "scenes/ui_dialogs.h"

namespace qr::race_scene {
namespace {

constexpr Color kPanel = Color::Hex(0x14203B, 0.9f);
constexpr Color kPanelLight = Color::Hex(0x2B3F6C, 0.95f);
constexpr Color kGreen = Color::Hex(0x33C05A);
constexpr Color kAccent = Color::Hex(0xFF8A1F);
constexpr Color kBlue = Color::Hex(0x3F8CFF);
constexpr Color kGold = Color::Hex(0xFFD34D);
constexpr Color kShadow = Color(0, 0, 0, 0.6f);
constexpr Vec3 kOne{1, 1, 1};
constexpr Vec3 kZero{0, 0, 0};
// The live picture on the canvas: 60 x 80 pixels shown one and a half times as large.
constexpr Vec2 kLiveSize{kLiveFrameWidth * 1.5f, kLiveFrameHeight * 1.5f};
// Length of the race panel's win and lose animations; their end builds the result screen.
constexpr float kResultSeconds = 1.6f;

// Turns a component's method into a callback that may outlive the component. The Ref is resolved
// at the time of the call, and a null result makes the call do nothing; a captured raw pointer
// would dangle once the component was destroyed.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    Ref<T> ref(component);
    return [ref, method] {
        if (T* c = ref.Get()) (c->*method)();
    };
}

// Creates a text and gives it the race's common look, shadow included. Settings beyond the
// parameters, such as wrap, alignment or minFontSize, are changed by the callers on the returned
// text.
ui::Text* Label(World& w, GameObject* parent, const char* name, std::string text, Vec2 anchor, Vec2 offset,
                Vec2 size, int fontSize, Color color = Color::White(), char role = 'A') {
    ui::Text* label = scene::Text(w, name, parent, std::move(text));
    scene::Place(label->gameObject(), anchor, offset, size);
    label->fontSize = fontSize;
    label->color = color;
    label->fontRole = role;
    label->shadowColor = kShadow;
    return label;
}

ui::Image* Picture(World& w, GameObject* parent, const char* name, std::string sprite, Vec2 anchor,
                   Vec2 offset, Vec2 size, Color color = Color::White()) {
    ui::Image* image = scene::Image(w, name, parent, std::move(sprite));
    scene::Place(image->gameObject(), anchor, offset, size);
    image->color = color;
    return image;
}

// Places a captioned button relative to the centre of its parent. The caption's object must keep
// the name "Text", because BuildResultBox looks it up by that name.
ui::Button* PillButton(World& w, GameObject* parent, const char* name, std::string caption, Vec2 offset,
                       Vec2 size, Color color, std::function<void()> onClick, int fontSize = 24) {
    ui::Button* button = scene::Button(w, name, parent, std::move(onClick));
    scene::Place(button->gameObject(), {0.5f, 0.5f}, offset, size);
    // The Image is used without a null check, so this relies on scene::Button putting one on the
    // button's own object.
    button->gameObject()->GetComponent<ui::Image>()->sprite = "Pill";
    button->gameObject()->GetComponent<ui::Image>()->color = color;
    ui::Text* text = scene::Text(w, "Text", button->gameObject(), std::move(caption));
    scene::Fill(text->gameObject());
    text->fontSize = fontSize;
    text->shadowColor = kShadow;
    return button;
}

// Points the dialog's close button at `onClick` instead of plain hiding.
void RebindClose(GameObject* box, std::function<void()> onClick) {
    // A box without a "ButtonClose" child, or whose child has no Button, is left as it is.
    Transform* close = box->transform()->Find("ButtonClose");
    if (!close) return;
    if (auto* button = close->gameObject()->GetComponent<ui::Button>()) {
        // AddListener adds to the listeners already there, so without this the old handler would
        // run along with the new one.
        button->RemoveAllListeners();
        button->AddListener(std::move(onClick));
    }
}

// Common base of the four race dialogs: a box 20 units above the centre with a dialog animator.
// BuildResultBox moves its box afterwards.
GameObject* RaceDialog(World& w, GameObject* dialogs, const char* name, Vec2 size) {
    GameObject* box = scene::Dialog(w, name, dialogs);
    scene::Place(box, {0.5f, 0.5f}, {0, 20}, size);
    dialogs::AttachDialogAnimator(*box, false);
    return box;
}

// Builds an input field on a pill-shaped background. The typed text and the hint are two texts
// with the same 18-unit side margins, font size and alignment, so the hint stands exactly where
// the typing will appear.
ui::InputField* NameField(World& w, GameObject* parent, const char* name, const char* hint, Vec2 offset) {
    ui::Image* back = Picture(w, parent, name, "Pill", {0.5f, 0.5f}, offset, {300, 50}, kPanelLight);
    GameObject* field = back->gameObject();
    auto* input = field->AddComponent<ui::InputField>();
    input->characterLimit = 24;  // the room service keeps names to 24 bytes
    ui::Text* text = scene::Text(w, "Text", field, "");
    scene::Fill(text->gameObject(), 18, 0, 18, 0);
    text->fontSize = 22;
    text->fontRole = 'B';
    // Typed characters are shown as they are; with rich text on, a name containing tags could be
    // read as markup.
    text->richText = false;
    text->alignment = ui::TextAlign::MiddleLeft;
    ui::Text* placeholder = scene::Text(w, "Placeholder", field, hint);
    scene::Fill(placeholder->gameObject(), 18, 0, 18, 0);
    placeholder->fontSize = 22;
    placeholder->fontRole = 'B';
    placeholder->alignment = ui::TextAlign::MiddleLeft;
    placeholder->color = Color(1, 1, 1, 0.45f);
    // The input works through these two pointers, so both texts have to exist before they are
    // assigned here.
    input->textComponent = text;
    input->placeholder = placeholder;
    return input;
}

// ---- the live-picture objects and the room rows ----

void BuildLivePicture(GameObject& root) {
    auto* view = root.AddComponent<SendViewEnemyNew>();
    // The same two constants size the race camera's render texture in BuildRace, so the picture
    // and the texture agree in pixels.
    view->widthImage = kLiveFrameWidth;
    view->heighImage = kLiveFrameHeight;
}

// Fills the root of a "RoomRow" instance. The placement repeats that of the lobby's "Item" model
// in BuildLobby, so a change of row size or offset belongs in both places.
void BuildRoomRow(GameObject& root) {
    World& w = root.world();
    scene::Place(&root, {0.5f, 1}, {0, -24}, {320, 40});
    auto* image = root.AddComponent<ui::Image>();
    image->sprite = "Pill";
    image->color = kPanelLight;
    auto* row = root.AddComponent<ButtonRoom>();
    // The row's own ButtonRoom handles the click, so each instance answers for itself and needs no
    // wiring by whoever creates it.
    root.AddComponent<ui::Button>()->AddListener(Call(row, &ButtonRoom::ClickButton));
    Label(w, &root, "Name", "", {0, 0.5f}, {120, 0}, {210, 36}, 20, Color::White(), 'B')->alignment =
        ui::TextAlign::MiddleLeft;
    Label(w, &root, "Member", "", {1, 0.5f}, {-40, 0}, {70, 36}, 20, kGold);
}

// ---- the race panel ----

ControllerPtr RacePanelController() {
    // Three states, each entered from any state by its own trigger, and all of them animating just
    // the scale of "TextMessage". Close sets that scale to zero, which hides the message without
    // deactivating its object.
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger(RunEffectViewEnemy::kTriWin);
    controller->AddTrigger(RunEffectViewEnemy::kTriLose);
    controller->AddTrigger(RunEffectViewEnemy::kTriClose);
    controller->AddState("Close", MakeClip("RacePanelClose", WrapMode::Once, [](AnimationClip& c) {
                             c.Scale("TextMessage", {{0, kZero}});
                         }));
    // Win and Lose share this motion and differ in clip name. The message grows from 0 to 1.25 in
    // the first 0.25 s, then shrinks to 1 in 0.15 s, which ends at 0.4 s. The two equal keys at
    // 0.4 s and 1.6 s hold it at full size and stretch the clip to kResultSeconds.
    auto result = [](const char* name) {
        return MakeClip(name, WrapMode::Once, [](AnimationClip& c) {
            c.TweenScale("TextMessage", kZero, Vec3{1.25f, 1.25f, 1}, 0.25f, Ease::OutQuad)
                .TweenScale("TextMessage", Vec3{1.25f, 1.25f, 1}, kOne, 0.15f, Ease::InQuad, 0.25f)
                .Scale("TextMessage", {{0.4f, kOne}, {kResultSeconds, kOne}});
        });
    };
    // HideEffect is called from the animation state, not from a timer, so the result continues by
    // this path when the Win or Lose state plays.
    controller->AddState("Win", result("RacePanelWin")).Event(1, &RunEffectViewEnemy::HideEffect);
    controller->AddState("Lose", result("RacePanelLose")).Event(1, &RunEffectViewEnemy::HideEffect);
    controller->AddAnyStateTransition("Win").When(RunEffectViewEnemy::kTriWin);
    controller->AddAnyStateTransition("Lose").When(RunEffectViewEnemy::kTriLose);
    controller->AddAnyStateTransition("Close").When(RunEffectViewEnemy::kTriClose);
    return controller;
}

// Adds the race component and its widgets to a panel that already exists, and returns the live
// image, which BuildRace passes to the manager. The avatar and the name are looked up among the
// panel's children; if one is missing, its field keeps its default value.
ui::Image* BuildRacePanel(World& w, GameObject& panel) {
    auto* effect = panel.AddComponent<RunEffectViewEnemy>();
    if (Transform* avatar = panel.transform()->Find("Avatar"))
        effect->avatarEnemy = avatar->gameObject()->GetComponent<ui::Image>();
    if (Transform* name = panel.transform()->Find("TextHighScore"))
        effect->textNameEnemy = name->gameObject()->GetComponent<ui::Text>();
    // The opponent's live picture under the panel, in a frame.
    ui::Image* frame = Picture(w, &panel, "LiveFrame", "RoundedRectSmall", {0, 0}, {52, -72},
                               {kLiveSize.x + 8, kLiveSize.y + 8}, kPanel);
    // With a 60 x 80 picture this is 90 x 120 units. The frame is 8 units larger each way, 98 x
    // 128, which leaves a border of 4 units on each side.
    ui::Image* live = Picture(w, frame->gameObject(), "ImageLive", "", {0.5f, 0.5f}, {0, 0}, kLiveSize);
    effect->imageLoading =
        Picture(w, frame->gameObject(), "ImageLoading", "Ring", {0.5f, 0.5f}, {0, 0}, {40, 40}, kGold)
            ->gameObject();
    effect->imageCheck = Picture(w, &panel, "ImageCheck", "", {1, 0.5f}, {-12, 0}, {24, 24});
    // The clips of RacePanelController address this object by its name, so renaming it here alone
    // would cut the result animation off from its target.
    ui::Text* message = Label(w, frame->gameObject(), "TextMessage", "", {0.5f, 0.5f}, {0, 0}, {140, 90}, 30);
    message->fontRole = 'A';
    effect->textMessage = message;
    effect->audioEffect = Modules::sounds.audioShowMessage;
    auto* animator = panel.AddComponent<Animator>();
    // Built on the first call and kept for the life of the program; a panel built later gets the
    // same controller instead of a new copy of the clips.
    static const ControllerPtr controller = RacePanelController();
    animator->SetController(controller);
    return live;
}

// ---- the dialogs ----

GameObject* BuildFindOpponentBox(World& w, GameObject* dialogs, PageMainGame& page, GameObject* lobby) {
    GameObject* box = RaceDialog(w, dialogs, "FindOpponentsBox", {400, 360});
    auto* find = box->AddComponent<MessageFindOpponent>();
    // The title is stored in the page, while the other widgets that change go into the dialog's
    // own component.
    page.textFindOpponents = Label(w, box, "TextTitle", Modules::GetText("menuFindOpponents"), {0.5f, 1},
                                   {0, -46}, {330, 46}, 32, kGold);
    page.textFindOpponents->minFontSize = 24;  // longer in some languages
    // The disc is 112 units wide against the avatar's 96 and is created before it, so it lies
    // behind and shows as a ring of 8 units.
    Picture(w, box, "MyFrame", "Circle", {0.5f, 0.5f}, {-100, 30}, {112, 112}, kPanelLight);
    find->myAvatar = Picture(w, box, "MyAvatar", "IconAvatarNull", {0.5f, 0.5f}, {-100, 30}, {96, 96});
    Picture(w, box, "EnemyFrame", "Circle", {0.5f, 0.5f}, {100, 30}, {112, 112}, kPanelLight);
    find->enemyAvatar = Picture(w, box, "EnemyAvatar", "IconAvatarNull", {0.5f, 0.5f}, {100, 30}, {96, 96});
    Label(w, box, "TextVs", "VS", {0.5f, 0.5f}, {0, 30}, {60, 50}, 34, kAccent);
    // The spinning ring's picture and its text share one parent, so the component can show or hide
    // both through iconLoading.
    GameObject* searching = scene::Object(w, "IconLoading", box);
    scene::Place(searching, {0.5f, 0.5f}, {0, -70}, {300, 40});
    Picture(w, searching, "Ring", "Ring", {0.5f, 0.5f}, {-110, 0}, {30, 30}, kGold);
    Label(w, searching, "TextSearching", Modules::GetText("menuWaitMoment"), {0.5f, 0.5f}, {20, 0}, {240, 36},
          22, Color::White(), 'B');
    find->iconLoading = searching;
    // The number sits at the same offset as the searching group, so the two would overlap if both
    // were visible. It therefore starts hidden while the group starts visible.
    find->numLoading = Label(w, box, "NumLoading", "3", {0.5f, 0.5f}, {0, -70}, {120, 70}, 56, kGold);
    find->numLoading->gameObject()->SetActive(false);
    PillButton(w, box, "ButtonRooms", "ROOMS", {0, -140}, {180, 50}, kBlue,
               Call(find, &MessageFindOpponent::ButtonRoomsClick), 22);
    find->networkBox = lobby;
    RebindClose(box, Call(find, &MessageFindOpponent::ButtonCloseBox));
    return box;
}

// Builds the room lobby. The component receives the two name inputs, the list container, the
// loading text and the message box; the two buttons need no fields, since they just call its
// methods.
GameObject* BuildLobby(World& w, GameObject* dialogs) {
    GameObject* box = RaceDialog(w, dialogs, "NetworkBox", {420, 620});
    auto* lobby = box->AddComponent<MessageNetwork>();
    Label(w, box, "TextTitle", "ONLINE ROOMS", {0.5f, 1}, {0, -44}, {330, 46}, 32, kGold);
    lobby->inputNamePlay = NameField(w, box, "InputNamePlay", "Your name", {0, 210});
    lobby->inputNameRoom = NameField(w, box, "InputNameRoom", "Room name", {0, 150});
    // The centres of the two buttons are 170 units apart and each is 160 wide, which leaves a gap
    // of 10 between them.
    PillButton(w, box, "ButtonCreateRoom", "CREATE", {-85, 88}, {160, 50}, kGreen,
               Call(lobby, &MessageNetwork::ButtonCreateRoom), 22);
    PillButton(w, box, "ButtonJoinRandom", "RANDOM", {85, 88}, {160, 50}, kBlue,
               Call(lobby, &MessageNetwork::ButtonJoinRandom), 22);
    GameObject* list = scene::Object(w, "ListRooms", box);
    scene::Place(list, {0.5f, 0.5f}, {0, -110}, {340, 330});
    GameObject* model = scene::Object(w, "Item", list, {}, false);  // the model row, never shown
    // A model has to have the size and place of a real row, hence the same numbers as in
    // BuildRoomRow.
    scene::Place(model, {0.5f, 1}, {0, -24}, {320, 40});
    lobby->listRooms = list;
    lobby->textLoading = Label(w, box, "TextLoading", Modules::GetText("menuWaitMoment"), {0.5f, 0.5f},
                               {0, -60}, {300, 40}, 22, Color::White(), 'B')
                             ->gameObject();
    // Created after the list and the loading text and placed across them, so that a message covers
    // both while it is shown.
    ui::Image* message = Picture(w, box, "MessageBox", "RoundedRect", {0.5f, 0.5f}, {0, -20}, {380, 90},
                                 Color::Hex(0x000000, 0.85f));
    ui::Text* text = Label(w, message->gameObject(), "TextMessage", "", {0.5f, 0.5f}, {}, {350, 80}, 20,
                           Color::White(), 'B');
    // The text area is 350 units wide; wrapping lets a longer message continue on a second line
    // within its 80 units of height.
    text->wrap = true;
    lobby->messageBox = message->gameObject();
    lobby->textMessage = text;
    message->gameObject()->SetActive(false);
    RebindClose(box, Call(lobby, &MessageNetwork::ButtonCloseBox));
    return box;
}

// Builds the panel of a single room. Both buttons are kept in the component's fields, so it can
// reach them later as well as receive their clicks.
GameObject* BuildRoomPanel(World& w, GameObject* dialogs) {
    GameObject* box = RaceDialog(w, dialogs, "RoomBox", {400, 340});
    auto* room = box->AddComponent<MessageRoom>();
    room->textTitle = Label(w, box, "TextTitle", "", {0.5f, 1}, {0, -46}, {330, 46}, 28, kGold);
    // Rich text is off for the title and the competitor label, so tags in whatever is written to
    // them appear as plain characters.
    room->textTitle->richText = false;
    Picture(w, box, "CompetitorFrame", "Circle", {0.5f, 0.5f}, {0, 40}, {100, 100}, kPanelLight);
    Picture(w, box, "CompetitorAvatar", "IconAvatarNull", {0.5f, 0.5f}, {0, 40}, {86, 86});
    room->textCompetitor =
        Label(w, box, "TextCompetitor", "COMPETITOR", {0.5f, 0.5f}, {0, -36}, {330, 40}, 24);
    room->textCompetitor->richText = false;
    room->buttonKick = PillButton(w, box, "ButtonKick", "KICK", {-85, -110}, {150, 50}, kAccent,
                                  Call(room, &MessageRoom::ButtonKickClick), 22);
    room->buttonStart = PillButton(w, box, "ButtonStart", "START", {85, -110}, {150, 50}, kGreen,
                                   Call(room, &MessageRoom::ButtonStartClick), 22);
    RebindClose(box, Call(room, &MessageRoom::ButtonCloseClick));
    return box;
}

GameObject* BuildResultBox(World& w, GameObject* dialogs) {
    GameObject* box = RaceDialog(w, dialogs, "ResultOnlineBox", {320, 120});
    // Overrides the place RaceDialog chose, 20 units above the centre, and puts the box 250 below
    // it, which leaves the middle of the screen free for the banner.
    scene::Place(box, {0.5f, 0.5f}, {0, -250}, {320, 120});
    // With the close button hidden, the box is left through OK, or through the back key, which
    // BuildRace binds to the same method.
    if (Transform* close = box->transform()->Find("ButtonClose")) close->gameObject()->SetActive(false);
    auto* result = box->AddComponent<MessageResultOnline>();
    ui::Button* ok = PillButton(w, box, "ButtonOk", "OK", {0, 0}, {220, 64}, kGreen,
                                Call(result, &MessageResultOnline::ButtonOkayClick), 30);
    // The lookup is chained without null checks, so it depends on PillButton naming its caption
    // "Text".
    result->textButOkay = ok->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<ui::Text>();
    return box;
}

// The back key closes the race's dialogs the way their close buttons do.
class RaceBackKey : public Component {
  public:
    std::function<void()> onBack;
    void Update() override {
        // onBack is tested first because OnBack adds the component before it sets the callback,
        // and calling an empty std::function throws std::bad_function_call.
        if (onBack && world().System<PointerInput>().GetBackKeyDown()) onBack();
    }
};

void OnBack(GameObject* box, std::function<void()> onBack) {
    box->AddComponent<RaceBackKey>()->onBack = std::move(onBack);
}

}  // namespace

// Both live-picture names share one builder, so their objects differ in name and not in content.
// The names must be registered before anything instantiates them.
void RegisterRaceTemplates(World& world) {
    world.RegisterPrefab("PreSyncServer", BuildLivePicture);
    world.RegisterPrefab("PreSyncClient", BuildLivePicture);
    world.RegisterPrefab("RoomRow", BuildRoomRow);
}

void BuildRace(World& w, PageMainGame& page, GameObject& mainCamera, GameObject& dialogs) {
    GameServices& services = GameServices::Of(w);

    // The room's manager and the camera that draws what the opponent sees.
    GameObject* managerObject = scene::Object(w, "NetworkManager", nullptr);
    auto* manager = managerObject->AddComponent<NetworkMagnager>();
    services.Provide<IRaceRoom>(*manager);
    // As a child of the main camera it follows that camera's position and rotation. The object
    // starts inactive.
    GameObject* cameraObject = scene::Object(w, "CameraRender", &mainCamera, {}, false);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->farClipPlane = 220;
    camera->depth = -1;
    camera->targetTexture = RenderTexture::Create(kLiveFrameWidth, kLiveFrameHeight);
    // The component is switched off in addition to its object, so activating the object alone does
    // not make it render.
    camera->SetEnabled(false);
    manager->cameraRender = cameraObject;
    // The manager gets the very texture the camera draws into, next to the camera's object, so it
    // holds both ends of the live picture.
    manager->renderTexture = camera->targetTexture;

    // The main screen's side.
    auto* link = mainCamera.AddComponent<RaceScreenLink>();
    // The page is set before the link is provided, so a lookup of the service finds it in place.
    // resultBackground follows below and keeps its default when the page has no result parent.
    link->page = &page;
    services.Provide<IRaceScreen>(*link);

    // The race panel.
    if (GameObject* panel = page.panelViewEnemy.Get()) manager->imageShowLive = BuildRacePanel(w, *panel);

    // The result screen: a tint over the stopped game, the banner above it and the result dialog.
    if (GameObject* result = page.parentResultOnline.Get()) {
        ui::Image* tint = scene::Image(w, "ResultBackground", result, "White");
        scene::Fill(tint->gameObject());
        // Black at 35 percent opacity darkens the game but leaves it visible.
        tint->color = Color(0, 0, 0, 0.35f);
        link->resultBackground = tint;
    }

    // The dialogs.
    GameObject* lobby = BuildLobby(w, &dialogs);
    GameObject* find = BuildFindOpponentBox(w, &dialogs, page, lobby);
    GameObject* room = BuildRoomPanel(w, &dialogs);
    GameObject* result = BuildResultBox(w, &dialogs);
    // The back key gets the same methods as the close buttons, so any clean-up they do happens on
    // both ways out.
    OnBack(find, Call(find->GetComponent<MessageFindOpponent>(), &MessageFindOpponent::ButtonCloseBox));
    OnBack(lobby, Call(lobby->GetComponent<MessageNetwork>(), &MessageNetwork::ButtonCloseBox));
    OnBack(room, Call(room->GetComponent<MessageRoom>(), &MessageRoom::ButtonCloseClick));
    OnBack(result, Call(result->GetComponent<MessageResultOnline>(), &MessageResultOnline::ButtonOkayClick));
    page.findOpponentsBox = find;
    page.networkBox = lobby;
    page.roomBox = room;
    page.resultOnlineBox = result;
    // The result box also goes into the global Modules::scene, which after a rebuild holds the
    // newest box. The manager gets the other three boxes but not this one.
    Modules::scene.resultOnlineBox = result;
    manager->messageFindBox = find;
    manager->messageNetwork = lobby;
    manager->messageRoom = room;
}

}  // namespace qr::race_scene
