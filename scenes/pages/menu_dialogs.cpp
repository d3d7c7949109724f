/*
 * Builds the menu's popups as object trees under a shared parent. Each builder makes the frame,
 * adds the component that runs the popup, creates the labels and pictures and hands them to that
 * component through its fields. The buttons call back into the same component. Boxes made by Box
 * have the listener of their close button replaced, while the two cards make a close button of
 * their own. Each builder returns the root object.
 */
#include "scenes/pages/menu_dialogs.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/host/house_card.h"
#include "game/host/message_quit.h"
#include "game/host/message_rate.h"
#include "game/host/video_card.h"
#include "game/runner/get_free_item_box.h"
#include "game/state/back_key.h"
#include "game/state/modules.h"
#include "game/state/pointer_blocker.h"
#include "scenes/pages/page_kit.h"
#include "scenes/ui_builder.h"
#include "scenes/ui_dialogs.h"

namespace qr::pages {
namespace {

constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kMiddle{0.5f, 0.5f};

// Replaces whatever the close button did with the component's own handler. The old listeners are
// removed first, or one press would run both. A box without a ButtonClose, or one whose
// ButtonClose has no Button, is left as it is.
void RebindClose(GameObject* box, std::function<void()> onClick) {
    Transform* close = box->transform()->Find("ButtonClose");
    if (!close) return;
    if (auto* button = close->gameObject()->GetComponent<ui::Button>()) {
        button->RemoveAllListeners();
        button->AddListener(std::move(onClick));
    }
}

// A dialog of the main canvas with its opening and closing animation.
GameObject* Box(World& w, GameObject* dialogs, const char* name, Vec2 size, bool unscaled = true) {
    GameObject* box = scene::Dialog(w, name, dialogs);
    scene::Place(box, kMiddle, {0, 20}, size);
    dialogs::AttachDialogAnimator(*box, unscaled);
    return box;
}

// Meant for buttons from PillButton, which keeps the caption in a child named Text. The lookup is
// not checked, so the button must have that child.
ui::Text* CaptionOf(ui::Button* button) {
    return button->transform()->Find("Text")->gameObject()->GetComponent<ui::Text>();
}

}  // namespace

GameObject* BuildRateBox(World& w, GameObject* dialogs) {
    GameObject* box = Box(w, dialogs, "RateBox", {400, 330});
    auto* rate = box->AddComponent<MessageRate>();
    rate->textTitle = Label(w, box, "TextTitle", "REVIEW", kTop, {0, -50}, {320, 48}, 36, kGold);
    // The stars stand 48 apart around the middle: x is -96 for the first, 0 for the third and 96
    // for the fifth. Being 44 wide, they leave 4 between neighbours.
    for (int i = 0; i < 5; ++i)
        Picture(w, box, "Star" + std::to_string(i), "IconStar", kMiddle,
                {-96.0f + 48.0f * static_cast<float>(i), 44}, {44, 44});
    rate->textNote = Label(w, box, "TextNote", "", kMiddle, {0, -18}, {340, 50}, 22, Color::White(), 'B');
    ui::Button* button = PillButton(w, box, "ButtonRate", "RATE", {0.5f, 0}, {0, 52}, {200, 58}, kGreen,
                                    pages::Call(rate, &MessageRate::ButtonRateClick));
    rate->textButton = CaptionOf(button);
    RebindClose(box, pages::Call(rate, &MessageRate::ButtonCloseClick));
    return box;
}

// The Cancel button and the box's close button both run ButtonCancelClick, so closing the box
// counts as cancelling; ButtonQuitClick is reached from the red button.
GameObject* BuildQuitBox(World& w, GameObject* dialogs) {
    GameObject* box = Box(w, dialogs, "MesQuitGame", {400, 280});
    auto* quit = box->AddComponent<MessageQuit>();
    Picture(w, box, "Icon", "IconQuit", kTop, {0, -56}, {56, 56}, kRed);
    quit->textTitle = Label(w, box, "TextTitle", "", kMiddle, {0, 10}, {340, 50}, 28);
    // Centres 184 apart with a width of 168 leave 16 between the two buttons.
    ui::Button* yes = PillButton(w, box, "ButtonQuit", "QUIT GAME", {0.5f, 0}, {-92, 50}, {168, 56}, kRed,
                                 pages::Call(quit, &MessageQuit::ButtonQuitClick));
    ui::Button* no = PillButton(w, box, "ButtonCancel", "Cancel", {0.5f, 0}, {92, 50}, {168, 56}, kPanelLight,
                                pages::Call(quit, &MessageQuit::ButtonCancelClick));
    quit->textQuit = CaptionOf(yes);
    quit->textCancel = CaptionOf(no);
    RebindClose(box, pages::Call(quit, &MessageQuit::ButtonCancelClick));
    return box;
}

GameObject* BuildHouseCard(World& w, GameObject* dialogs) {
    // Not a dialog: a card along the top that covers none of the buttons below it, and leaves the back key
    // to the dialog under it.
    GameObject* card = scene::Object(w, "HouseCard", dialogs, {}, false);
    card->AddComponent<BackKeyPassesThrough>();
    scene::Place(card, kTop, {0, -150}, {440, 104});
    auto* image = card->AddComponent<ui::Image>();
    image->sprite = "RoundedRect";
    image->color = Color::Hex(0xFFF4D6, 0.97f);
    dialogs::AttachDialogAnimator(*card, true);
    auto* house = card->AddComponent<HouseCard>();
    Picture(w, card, "Icon", "IconHoverboard", {0, 0.5f}, {56, 0}, {72, 72});
    house->textTitle =
        Label(w, card, "TextTitle", "", {0, 1}, {232, -28}, {280, 30}, 22, Color::Hex(0xD84315));
    // Label puts a dark shadow under text of font role 'A'; on this pale card it is cleared. The
    // note has role 'B', which gets no shadow.
    house->textTitle->shadowColor = Color::Clear();
    ui::Text* note =
        Label(w, card, "TextNote", "", {0, 0}, {232, 34}, {290, 44}, 15, Color::Hex(0x14203B), 'B');
    note->wrap = true;
    house->textNote = note;
    ui::Button* close = IconButton(w, card, "ButtonClose", "IconClose", {1, 1}, {-18, -18}, 32, kRed,
                                   pages::Call(house, &HouseCard::ButtonCloseClick));
    (void)close;
    return card;
}

// The card itself is the dark layer over the whole canvas and the panel is its child, so both go
// when the card is hidden. VideoCard and the animator sit on the card.
GameObject* BuildVideoCard(World& w, GameObject* dialogs) {
    GameObject* card = scene::Object(w, "VideoCard", dialogs, {}, false);
    scene::Fill(card);
    // Everything beneath waits while the video runs.
    card->AddComponent<PointerBlocker>();
    card->AddComponent<ui::Image>()->color = Color(0.02f, 0.03f, 0.08f, 0.92f);
    GameObject* panel = scene::Object(w, "Panel", card);
    scene::Place(panel, kMiddle, {0, 20}, {420, 420});
    panel->AddComponent<ui::Image>()->sprite = "RoundedRect";
    panel->GetComponent<ui::Image>()->color = Color::Hex(0x14203B);
    dialogs::AttachDialogAnimator(*card, true);
    auto* video = card->AddComponent<VideoCard>();
    video->textTitle = Label(w, panel, "TextTitle", "", kTop, {0, -42}, {360, 40}, 30, kGold);
    // The "video": the game's own picture of a board in flight.
    GameObject* screen = scene::Object(w, "Screen", panel);
    scene::Place(screen, kMiddle, {0, 40}, {360, 180});
    screen->AddComponent<ui::Image>()->sprite = "RoundedRect";
    screen->GetComponent<ui::Image>()->color = Color::Hex(0x3F8CFF);
    Picture(w, screen, "Glow", "RadialGlow", kMiddle, {}, {300, 170}, Color(1, 1, 1, 0.45f));
    Picture(w, screen, "Board", "IconHoverboard", kMiddle, {-40, 0}, {120, 120});
    Picture(w, screen, "Coin", "IconCoin", kMiddle, {80, 30}, {56, 56});
    video->textCount = Label(w, screen, "TextCount", "", {1, 0}, {-30, 26}, {50, 40}, 30);
    GameObject* bar = scene::Object(w, "Bar", panel);
    scene::Place(bar, kMiddle, {0, -78}, {360, 16});
    Picture(w, bar, "Track", "Pill", kMiddle, {}, {360, 16}, Color(1, 1, 1, 0.15f));
    ui::Image* fill = Picture(w, bar, "Fill", "Pill", kMiddle, {}, {360, 16}, kGreen);
    // Track and Fill share one rect, so where the fill is cut off horizontally the faint track
    // shows. VideoCard receives the fill as its progress bar.
    fill->fillMethod = ui::FillMethod::Horizontal;
    video->progress = fill;
    ui::Text* note = Label(w, panel, "TextNote", "", kMiddle, {0, -128}, {360, 60}, 17, Color::White(), 'B');
    note->wrap = true;
    video->textNote = note;
    IconButton(w, panel, "ButtonClose", "IconClose", {1, 1}, {-26, -26}, 44, kRed,
               pages::Call(video, &VideoCard::ButtonCloseClick));
    return card;
}

// Both boxes share this builder: skis picks the component, the object name and the icon, and the
// rest of the wiring goes through the base class CooldownBox.
GameObject* BuildCooldownBox(World& w, GameObject* dialogs, bool skis, ui::Text* menuCount) {
    GameObject* box = Box(w, dialogs, skis ? "GetSkisBox" : "GetKeysBox", {400, 420}, false);
    // The casts give both branches the type CooldownBox*; two pointers to different derived
    // classes have no common type, and the expression would not compile.
    CooldownBox* cooldown = skis ? static_cast<CooldownBox*>(box->AddComponent<CooldownSkis>())
                                 : static_cast<CooldownBox*>(box->AddComponent<CooldownKey>());
    cooldown->messageBox = box;
    cooldown->textNumMenu = menuCount;
    cooldown->textTitle = Label(w, box, "TextTitle", "", kTop, {0, -48}, {320, 44}, 30, kGold);
    Picture(w, box, "Track", "Ring", kMiddle, {0, 48}, {150, 150}, Color(1, 1, 1, 0.15f));
    // Lies exactly over the Track ring, so the part not yet filled shows as a faint circle.
    ui::Image* ring = Picture(w, box, "RunProgress", "Ring", kMiddle, {0, 48}, {150, 150}, kGreen);
    ring->fillMethod = ui::FillMethod::Radial360;
    ring->fillOrigin = 2;
    cooldown->runProgress = ring;
    Picture(w, box, "Icon", skis ? "IconHoverboard" : "IconKey", kMiddle, {0, 48}, {84, 84});
    ui::Text* info = Label(w, box, "TextInfo", "", kMiddle, {0, -60}, {340, 50}, 17, Color::White(), 'B');
    info->wrap = true;
    cooldown->textInfo = info;
    ui::Button* view = PillButton(w, box, "ButtonViewAds", "", {0.5f, 0}, {0, 52}, {240, 58}, kPurple,
                                  pages::Call(cooldown, &CooldownBox::ButtonViewAdsClick), "IconVideo");
    // The caption is created empty and serves as the box's status text.
    cooldown->textStatus = CaptionOf(view);
    RebindClose(box, pages::Call(cooldown, &CooldownBox::ButtonCloseClick));
    return box;
}

}  // namespace qr::pages
