/*
 * Builds the mission box, the challenge box and their in-run panels from nested UI objects, and
 * hands the pieces to the controllers that fill them in later. Both boxes come from one shared
 * builder, which also creates the content area that the two content builders then fill, so the
 * shared step has to run first. Template registration and the catalogue lists take their token
 * names from the same art functions, which keeps a list entry and its model in step. The last
 * function ties this together: controllers, boxes, contents, panels, then the service that links
 * both controllers and is provided as IMissions.
 */
#include "scenes/mission_boxes.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/page_main_game.h"
#include "game/economy/missions_controller.h"
#include "game/economy/missions_service.h"
#include "game/state/mission_records.h"
#include "game/state/modules.h"
#include "game/state/services.h"
#include "scenes/art/mission_art.h"
#include "scenes/art/track_art.h"
#include "scenes/ui_builder.h"
#include "scenes/ui_dialogs.h"

namespace qr::missions_scene {

namespace {

constexpr Color kGold = Color::Hex(0xFFD34D);
constexpr Color kNote = Color::Hex(0xC9D3EA);
// Shared by the template registration and the service's letterTemplate, so the two names can't
// drift apart.
constexpr const char* kPanelLetter = "PanelChallengeLetter";

// Places a centred text with the boxes' common dark shadow; offset and size are relative to the
// middle of the parent.
ui::Text* Label(World& w, GameObject* parent, const char* name, const char* text, Vec2 offset, Vec2 size,
                int fontSize, Color color = Color::White(), char role = 'A') {
    ui::Text* label = scene::Text(w, name, parent, text);
    scene::Place(label->gameObject(), {0.5f, 0.5f}, offset, size);
    label->fontSize = fontSize;
    label->color = color;
    label->fontRole = role;
    label->shadowColor = Color(0, 0, 0, 0.6f);
    return label;
}

ui::Image* Picture(World& w, GameObject* parent, const char* name, const std::string& sprite, Vec2 offset,
                   float size) {
    ui::Image* image = scene::Image(w, name, parent, sprite);
    image->preserveAspect = true;
    scene::Place(image->gameObject(), {0.5f, 0.5f}, offset, {size, size});
    return image;
}

// Wraps a member function as a click handler holding a Ref instead of a raw pointer. The target is
// looked up at each click, and the click does nothing if Get returns null.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    Ref<T> ref(component);
    return [ref, method] {
        if (T* c = ref.Get()) (c->*method)();
    };
}

// What both boxes have: the title, the line under it, the note, the no-content text and the button.
GameObject* BuildBox(World& w, GameObject& dialogs, const char* name, DailyRecordBox& controller) {
    // The rows are stacked to fit the 500 high box: the content spans y 115 down to -35 (40 plus
    // or minus 75) and the note starts at -35, so growing either one makes them overlap.
    GameObject* box = scene::Dialog(w, name, &dialogs);
    dialogs::AttachDialogAnimator(*box, false);
    scene::Place(box, {0.5f, 0.5f}, {0, 30}, {420, 500});
    controller.messageBox = box;
    controller.textTitle = Label(w, box, "TextTitle", "", {0, 200}, {360, 56}, 40, kGold);
    controller.textInfo = Label(w, box, "TextInfo", "", {0, 148}, {360, 36}, 24, Color::White(), 'B');
    GameObject* content = scene::Object(w, "ParentContent", box);
    scene::Place(content, {0.5f, 0.5f}, {0, 40}, {380, 150});
    // The content and the no-content text share the centre (0, 40), so the content starts hidden
    // to keep them from being drawn over each other.
    content->SetActive(false);
    controller.parentContent = content;
    controller.textNoContent = Label(w, box, "TextNoContent", "", {0, 40}, {360, 60}, 32);
    ui::Text* note = Label(w, box, "TextNote", "", {0, -90}, {370, 110}, 17, kNote, 'B');
    note->wrap = true;
    controller.textNote = note;
    ui::Button* button = scene::Button(w, "ButtonApplyCancel", box,
                                       Call(&controller, &DailyRecordBox::ButtonApplyCancelClick));
    scene::Place(button->gameObject(), {0.5f, 0.5f}, {0, -195}, {220, 64});
    // The button's own image is its background; the controller gets this pointer as well as the
    // caption's, so it can change both.
    ui::Image* background = button->GetComponent<ui::Image>();
    background->sprite = "Pill";
    controller.imageButApplyCancel = background;
    ui::Text* caption = scene::Text(w, "TextApplyCancel", button->gameObject(), "");
    scene::Fill(caption->gameObject());
    caption->fontSize = 30;
    caption->shadowColor = Color(0, 0, 0, 0.6f);
    controller.textApplyCancel = caption;
    // The dialog may come with a close button. Its existing listeners are dropped first, so that a
    // click goes to the controller's close method alone and not to the earlier handlers too.
    // Without such a button this step is skipped.
    if (Transform* close = box->transform()->Find("ButtonClose"))
        if (auto* b = close->gameObject()->GetComponent<ui::Button>()) {
            b->RemoveAllListeners();
            b->AddListener(Call(&controller, &DailyRecordBox::ButtonCloseClick));
        }
    return box;
}

// Needs parentContent, which BuildBox sets. Lays out "item, arrow, reward" from left to right at x
// -100, 0 and 100, with a number under each picture; item 0 and the coin are just the starting
// pictures.
void BuildMissionContent(World& w, MissionsController& missions) {
    GameObject* content = missions.parentContent.Get();
    missions.iconRequire = Picture(w, content, "IconRequire", art::MissionIconName(0), {-100, 12}, 96);
    missions.numRequire = Label(w, content, "NumRequire", "", {-100, -58}, {140, 40}, 30, kGold);
    Picture(w, content, "Arrow", "IconPlay", {0, 12}, 44);
    missions.iconResult = Picture(w, content, "IconResult", "IconCoin", {100, 12}, 96);
    missions.numResult = Label(w, content, "NumResult", "", {100, -58}, {140, 40}, 30, kGold);
}

void BuildChallengeContent(World& w, ChallengeController& challenge) {
    GameObject* content = challenge.parentContent.Get();
    ui::Image* tile = scene::Image(w, "WordBackground", content, "RoundedRect");
    scene::Place(tile->gameObject(), {0.5f, 0.5f}, {0, 0}, {340, 90});
    tile->color = Color::Hex(0xF7F5F0);
    challenge.textValueText =
        Label(w, content, "TextValueText", "", {0, 0}, {330, 80}, 52, Color::Hex(0xBF360C));
    // Label gives each text a dark shadow; the word stands on a light tile, so it is cleared again
    // here.
    challenge.textValueText->shadowColor = Color::Clear();
}

// The in-run panels' contents: the item's picture and the count; the letters of the word.
void BuildPanels(World& w, PageMainGame& page) {
    // Each panel is optional and checked separately, so a page with just one of them still gets
    // that one's contents.
    if (GameObject* panel = page.panelMissions.Get()) {
        ui::Image* icon = scene::Image(w, "IconMissions", panel, art::MissionIconName(0));
        icon->preserveAspect = true;
        scene::Place(icon->gameObject(), {0, 0.5f}, {34, 0}, {44, 44});
        // The holder and the text inside it carry the same name, one level apart, so a lookup by
        // name depends on where it starts.
        GameObject* holder = scene::Object(w, "TextMissions", panel);
        scene::Place(holder, {0.5f, 0.5f}, {20, 0}, {300, 44});
        ui::Text* count = scene::Text(w, "TextMissions", holder, "0/0");
        scene::Fill(count->gameObject());
        count->fontSize = 30;
        count->color = kGold;
        count->shadowColor = Color(0, 0, 0, 0.6f);
    }
    if (GameObject* panel = page.panelChallenge.Get()) {
        GameObject* content = scene::Object(w, "Content", panel);
        scene::Fill(content);
        // A light strip under the letters: the letter colours (yellow taken, dark blue to take) need it.
        ui::Image* strip = scene::Image(w, "LettersBackground", content, "RoundedRect");
        scene::Fill(strip->gameObject(), 6, 6, 6, 6);
        strip->color = Color::Hex(0xF7F5F0, 0.92f);
        // The first letter of the word. Its 34 by 44 size and font size 32 repeat those of the
        // PanelChallengeLetter template, so change both together or the letters will differ.
        ui::Text* first = scene::Text(w, "Text", content, "");
        scene::Place(first->gameObject(), {0.5f, 0.5f}, {0, 0}, {34, 44});
        first->fontSize = 32;
    }
}

}  // namespace

void RegisterMissionTemplates(World& world) {
    // The loop variable is captured by value because the lambda is stored and runs after the loop
    // has ended; a reference would dangle.
    for (int kind = 0; kind < kMissionItemKinds; ++kind)
        world.RegisterPrefab(art::MissionTokenName(kind), [kind](GameObject& root) {
            root.AddComponent<MeshRenderer>(art::MissionTokenMesh(kind), art::LitMaterial());
        });
    for (char letter : kChallengeLetters)
        world.RegisterPrefab(art::LetterTokenName(letter), [letter](GameObject& root) {
            root.AddComponent<MeshRenderer>(art::LetterTokenMesh(letter), art::LitMaterial());
        });
    world.RegisterPrefab(kPanelLetter, [](GameObject& root) {
        root.AddComponent<ui::RectTransform>()->SetAnchorPoint({0.5f, 0.5f}, {34, 44});
        root.AddComponent<ui::Text>()->fontSize = 32;
    });
}

// Fills just the lists that are still empty, so entries set elsewhere are kept and a second call
// adds no duplicates. In a list filled here, an item's position equals its kind, or its letter's
// place in kChallengeLetters.
void FillMissionCatalogue(SceneRefs& scene) {
    if (scene.listMissions.empty())
        for (int kind = 0; kind < kMissionItemKinds; ++kind)
            scene.listMissions.emplace_back(art::MissionIconName(kind), art::MissionTokenName(kind));
    // std::string(1, letter) makes a one-character string, so 'A' becomes "A".
    if (scene.listChallenge.empty())
        for (char letter : kChallengeLetters)
            scene.listChallenge.emplace_back(std::string(1, letter), art::LetterTokenName(letter));
    if (scene.listIconBonus.empty())
        scene.listIconBonus = {"IconCoin", "IconKey", "IconHoverboard", "IconHeadStart", "IconScoreBooster"};
}

MissionsService* BuildMissionsAndChallenges(World& w, PageMainGame& page, GameObject& mainScreen,
                                            GameObject& dialogs) {
    // Both controllers must exist before BuildBox, which writes the new objects into their fields
    // and binds the buttons to them.
    auto* missions = mainScreen.AddComponent<MissionsController>();
    auto* challenge = mainScreen.AddComponent<ChallengeController>();
    page.missionsBox = BuildBox(w, dialogs, "MissionsBox", *missions);
    BuildMissionContent(w, *missions);
    page.challengeBox = BuildBox(w, dialogs, "ChallengeBox", *challenge);
    BuildChallengeContent(w, *challenge);
    BuildPanels(w, page);

    auto* service = mainScreen.AddComponent<MissionsService>();
    // The links are set before the service is provided, so whoever fetches IMissions finds both
    // controllers in place.
    service->missions = missions;
    service->challenge = challenge;
    service->letterTemplate = kPanelLetter;
    GameServices::Of(w).Provide<IMissions>(*service);
    // Called last, once the controllers' text fields point at built labels; most of those labels
    // were created blank.
    missions->UpdateLanguage();
    challenge->UpdateLanguage();
    return service;
}

}  // namespace qr::missions_scene
