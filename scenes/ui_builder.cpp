/*
 * Builds UI objects in code and lays out the main game's canvas. The building blocks near the end
 * make objects and set their rectangles; StyleMainGameCanvas looks up parts of an existing canvas
 * by name and passes each to its Style function, which places it, colours it and adds icons and
 * backgrounds. Names are the only link: an object that is not found is passed over silently, so
 * renaming one drops its styling without an error. Sibling order is drawing order, hence the moves
 * to first place. Decorations are created anew on each call, so a canvas should be styled once.
 */
#include "scenes/ui_builder.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/button_status.h"
#include "game/core/gradient.h"
#include "game/core/page_main_game.h"
#include "game/state/pointer_blocker.h"
#include "scenes/safe_area.h"

namespace qr::scene {

namespace {

// The palette of the canvas.
constexpr Color kPanel = Color::Hex(0x14203B, 0.84f);
constexpr Color kPanelLight = Color::Hex(0x2B3F6C, 0.95f);
constexpr Color kAccent = Color::Hex(0xFF8A1F);
constexpr Color kGreen = Color::Hex(0x33C05A);
constexpr Color kGold = Color::Hex(0xFFD34D);
constexpr Color kShadow = Color(0, 0, 0, 0.6f);
// How far a dialog's veil reaches past the screen on every side.
constexpr float kVeilReach = 2000;

// Shows a dialog's veil while the dialog shows.
class DialogVeil : public Component {
  public:
    Ref<GameObject> veil;
    // The veil is the box's sibling, so it does not follow the box's active state by itself; these
    // two handlers keep them in step. A veil that no longer exists is skipped.
    void OnEnable() override {
        if (GameObject* v = veil.Get()) v->SetActive(true);
    }
    void OnDisable() override {
        if (GameObject* v = veil.Get()) v->SetActive(false);
    }
};

// Tries the direct path first and searches deeper only when that fails, so a direct child wins
// over a deeper one of the same name. A null parent gives null, which lets lookups be nested.
GameObject* Child(GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    Transform* t = parent->transform()->Find(path);
    if (!t) t = parent->transform()->FindDeep(path);
    return t ? t->gameObject() : nullptr;
}

// Reuses the rectangle an object already has, so placing something twice moves it and does not add
// a second component.
ui::RectTransform* RectOf(GameObject* object) {
    auto* rect = object->GetComponent<ui::RectTransform>();
    return rect ? rect : object->AddComponent<ui::RectTransform>();
}

// Returns the text it was given so that callers can go on to set minFontSize. No shadow means a
// fully transparent shadow colour.
ui::Text* Look(ui::Text* text, int size, Color color = Color::White(),
               ui::TextAlign align = ui::TextAlign::MiddleCenter, char role = 'A', bool shadow = true) {
    if (!text) return nullptr;
    text->fontSize = size;
    text->color = color;
    text->alignment = align;
    text->fontRole = role;
    text->shadowColor = shadow ? kShadow : Color::Clear();
    return text;
}

// An Image already on the object is reused and its sprite and colour replaced, so a default
// picture can be restyled in place.
ui::Image* Picture(GameObject* object, std::string sprite, Color color = Color::White()) {
    if (!object) return nullptr;
    auto* image = object->GetComponent<ui::Image>();
    if (!image) image = object->AddComponent<ui::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    return image;
}

// A picture behind everything else of `parent`: it becomes the parent's first child.
ui::Image* Backdrop(World& w, GameObject* parent, std::string name, std::string sprite, Color color,
                    Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    ui::Image* image = Image(w, std::move(name), parent, std::move(sprite));
    image->color = color;
    Place(image->gameObject(), anchor, offset, size, pivot);
    // New objects join at the end and would cover their siblings. With several backdrops on one
    // parent, the one added last ends up rearmost.
    image->transform()->SetAsFirstSibling();
    return image;
}

ui::Image* Icon(World& w, GameObject* parent, std::string name, std::string sprite, Vec2 anchor, Vec2 offset,
                float size) {
    ui::Image* image = Image(w, std::move(name), parent, std::move(sprite));
    // The box is square; this keeps a sprite of another shape from being stretched to fit it.
    image->preserveAspect = true;
    Place(image->gameObject(), anchor, offset, {size, size});
    return image;
}

// A round-cornered button with an icon and an optional caption under it.
ui::Button* MenuButton(World& w, GameObject* parent, const std::string& name, std::string icon,
                       std::string caption, Vec2 anchor, Vec2 offset, Color color,
                       std::function<void()> onClick) {
    ui::Button* button = Button(w, name, parent, std::move(onClick));
    Place(button->gameObject(), anchor, offset, {84, 84});
    Picture(button->gameObject(), "RoundedRect", color);
    // The icon moves up 8 when there is a caption: its 50 units then end 17 below the button's
    // centre, exactly where the 24-high label begins. The caption is tested here before it is
    // moved into the label below.
    Icon(w, button->gameObject(), "Icon", std::move(icon), {0.5f, 0.5f}, {0, caption.empty() ? 0.0f : 8.0f},
         50);
    // An empty caption makes no "Text" child at all.
    if (!caption.empty()) {
        ui::Text* label = Text(w, "Text", button->gameObject(), std::move(caption));
        Place(label->gameObject(), {0.5f, 0}, {0, 13}, {100, 24});
        Look(label, 15);
    }
    return button;
}

ui::Text* Caption(World& w, GameObject* parent, std::string name, std::string text, Vec2 offset, Vec2 size,
                  int fontSize, Color color = Color::White(), Vec2 anchor = {0.5f, 0.5f}) {
    ui::Text* label = Text(w, std::move(name), parent, std::move(text));
    Place(label->gameObject(), anchor, offset, size);
    return Look(label, fontSize, color);
}

// Adds a new Gradient each time, so it should be called once per text.
Gradient* AddGradient(GameObject* object, Color start, Color end) {
    auto* g = object->AddComponent<Gradient>();
    g->StartColor = ui::Color32::From(start);
    g->EndColor = ui::Color32::From(end);
    return g;
}

// ---- the main scene's parts ----

void StyleMenu(World& w, GameObject* menu, PageMainGame* page) {
    // The click handlers outlive this call, so they hold a Ref and test it; a click after the page
    // is gone does nothing. The page pointer itself is written through further down and must not
    // be null.
    Ref<PageMainGame> pageRef(page);
    if (GameObject* tap = Child(menu, "ButtonTapToPlay")) {
        // The button covers the whole menu, while its text sits near the bottom edge.
        Fill(tap);
        if (auto* text = Child(tap, "TextTapToPlay")) {
            Place(text, {0.5f, 0}, {0, 190}, {440, 60});
            Look(text->GetComponent<ui::Text>(), 38, kGold)->minFontSize = 28;
            AddGradient(text, Color::Hex(0xFFF3B0), kAccent);
        }
    }
    // Below the stock counters and clear of the corner buttons on the right.
    Caption(w, menu, "TextTitle", "QUILLRUN", {0, -184}, {340, 80}, 56, Color::White(), {0.5f, 1});
    // Fetches the caption made on the previous line back by its name.
    AddGradient(Child(menu, "TextTitle"), Color::Hex(0xFFE066), Color::Hex(0xFF5A1F));

    if (GameObject* setting = Child(menu, "ButtonSetting")) {
        Place(setting, {1, 1}, {-42, -42}, {60, 60});
        Picture(setting, "RoundedRectSmall", kPanel);
        Icon(w, setting, "Icon", "IconSetting", {0.5f, 0.5f}, {}, 40);
    }
    if (GameObject* share = Child(menu, "ButShareVideo")) {
        // Directly under the settings button: that one reaches down to 72 below the top edge and
        // this one starts at 80.
        Place(share, {1, 1}, {-42, -110}, {60, 60});
        Picture(share, "RoundedRectSmall", kPanel);
        Icon(w, share, "Icon", "IconVideo", {0.5f, 0.5f}, {}, 38);
    }
    // The stock counters: a pill with the icon; the popups of new stock appear on the pill.
    struct Counter {
        const char* parent;
        const char* popupText;
        const char* totalText;
        const char* icon;
        // Centre of the pill, measured from the left edge. With a width of 108 the pills cover 22
        // to 130 and 142 to 250, leaving 12 between them.
        float x;
    };
    for (const Counter& c : {Counter{"ParentSkis", "TextSkis", "TextTotalSkis", "IconHoverboard", 76},
                             Counter{"ParentKey", "TextKey", "TextTotalKeys", "IconKey", 196}}) {
        GameObject* holder = Child(menu, c.parent);
        // Without the holder the pill, icon and total of this counter are skipped too.
        if (!holder) continue;
        // The pill and the icon are the holder's siblings: the holder's own children are the popups.
        Backdrop(w, menu, std::string(c.parent) + "Pill", "Pill", kPanel, {0, 1}, {c.x, -42}, {108, 44});
        Icon(w, Child(menu, (std::string(c.parent) + "Pill").c_str()), "Icon", c.icon, {0, 0.5f}, {20, 0},
             40);
        // Takes the pill's exact rectangle, so popups placed relative to the holder land on the
        // pill.
        Place(holder, {0, 1}, {c.x, -42}, {108, 44});
        if (GameObject* popup = Child(holder, c.popupText)) {
            Place(popup, {0.5f, 0.5f}, {14, 0}, {70, 40});
            // Written by the two-second counter step; the pill shows the total below, so this one stays
            // clear.
            Look(popup->GetComponent<ui::Text>(), 24, Color::Clear(), ui::TextAlign::MiddleCenter, 'A',
                 false);
        }
        // The total is looked up from the menu, not from the holder, and shifted 14 to the right
        // to make room for the icon.
        if (GameObject* total = Child(menu, c.totalText)) {
            Place(total, {0, 1}, {c.x + 14, -42}, {70, 40});
            Look(total->GetComponent<ui::Text>(), 24);
        }
    }
    // The menu's page buttons along the bottom and the mission and challenge buttons at the side.
    // Their captions are the main screen's, set in the current language when it starts.
    auto caption = [](ui::Button* button) {
        // Finds the "Text" child that MenuButton makes for a caption; a button without one gives
        // an empty Ref.
        GameObject* label = Child(button->gameObject(), "Text");
        return Ref<ui::Text>(label ? label->GetComponent<ui::Text>() : nullptr);
    };
    // Four buttons of 84 at steps of 100 leave gaps of 16 and span -192 to 192 around the centre.
    // They get no click handler here: a null function makes Button add no listener.
    page->textButShop = caption(
        MenuButton(w, menu, "ButtonShop", "IconShop", "SHOP", {0.5f, 0}, {-150, 70}, kAccent, nullptr));
    page->textButHero = caption(MenuButton(w, menu, "ButtonHero", "IconHero", "HEROES", {0.5f, 0}, {-50, 70},
                                           Color::Hex(0x3F8CFF), nullptr));
    page->textButTopRun = caption(MenuButton(w, menu, "ButtonRanking", "IconTrophy", "RANKING", {0.5f, 0},
                                             {50, 70}, Color::Hex(0x8E5CFF), nullptr));
    page->textButOnline = caption(
        MenuButton(w, menu, "ButtonOnline", "IconOnline", "ONLINE", {0.5f, 0}, {150, 70}, kGreen, nullptr));
    // The side buttons have no caption, so their icons sit in the middle, and their clicks go to
    // the page through the Ref.
    MenuButton(w, menu, "ButtonMissions", "IconMissions", "", {0, 0.5f}, {46, 60}, kPanelLight, [pageRef] {
        if (pageRef) pageRef->ButtonMissionsClick();
    });
    MenuButton(w, menu, "ButtonChallenge", "IconChallenge", "", {0, 0.5f}, {46, -36}, kPanelLight, [pageRef] {
        if (pageRef) pageRef->ButtonChallengeClick();
    });
    MenuButton(w, menu, "ButtonRate", "IconStar", "", {1, 0.5f}, {-46, 60}, kPanelLight, [pageRef] {
        if (pageRef) pageRef->ButtonRateClick();
    });
}

void StyleHud(World& w, GameObject* hud) {
    // Backgrounds first, so the counters draw over them.
    GameObject* backdrop = Object(w, "HudBackdrop", hud);
    // The backdrop is created after the counters exist, so without this move its pills would cover
    // them.
    backdrop->transform()->SetAsFirstSibling();
    // A pivot of {1, 1} makes the offset that of the top right corner. The score pill covers 12 to
    // 216 from the right edge, and the multiplier's pill starts at 222.
    Backdrop(w, backdrop, "BGScore", "Pill", kPanel, {1, 1}, {-12, -12}, {204, 48}, {1, 1});
    Backdrop(w, backdrop, "BGCoin", "Pill", kPanel, {1, 1}, {-12, -66}, {150, 42}, {1, 1});
    // Placed by its centre, unlike the pills: the coin pill's top is at 66 and it is 42 high, so
    // its middle is at 87. The icon is appended last and stays above the pills, which move to the
    // front of the list.
    Icon(w, backdrop, "IconCoin", "IconCoin", {1, 1}, {-140, -87}, 34);
    Backdrop(w, backdrop, "BGXPoint", "Pill", Color::Hex(0x33C05A, 0.95f), {1, 1}, {-222, -12}, {62, 48},
             {1, 1});

    if (GameObject* score = Child(hud, "TextScorePlay")) {
        Place(score, {1, 1}, {-22, -12}, {184, 48}, {1, 1});
        Look(score->GetComponent<ui::Text>(), 34, Color::White(), ui::TextAlign::MiddleRight);
        // Shows seven zeros until a score is written.
        score->GetComponent<ui::Text>()->SetText("0000000");
    }
    if (GameObject* coins = Child(hud, "TextCoinPlay")) {
        Place(coins, {1, 1}, {-24, -66}, {100, 42}, {1, 1});
        Look(coins->GetComponent<ui::Text>(), 28, kGold, ui::TextAlign::MiddleRight);
    }
    if (GameObject* x = Child(hud, "TextXPointPlay")) {
        Place(x, {1, 1}, {-222, -12}, {62, 48}, {1, 1});
        Look(x->GetComponent<ui::Text>(), 28);
    }
    if (GameObject* pause = Child(hud, "ButtonPause")) {
        Place(pause, {0, 1}, {40, -40}, {56, 56});
        ui::Image* bg = Picture(pause, "RoundedRectSmall", kPanel);
        ui::Image* icon = Icon(w, pause, "IconPause", "IconPause", {0.5f, 0.5f}, {}, 32);
        // ButtonStatus gets the two images made just above. Its enabled background is the colour
        // the picture already has, so the button looks the same before and after its first enabled
        // update.
        auto* status = pause->AddComponent<ButtonStatus>();
        status->myBackground = bg;
        status->myIcon = icon;
        status->enableColorBackground = kPanel;
        status->disableColorBackground = Color(0.3f, 0.3f, 0.3f, 0.6f);
        status->disableColorText = Color(0.6f, 0.6f, 0.6f, 0.7f);
    }
    // Consumable buttons stack up from the bottom-left corner; timer panels sit in two columns above.
    if (GameObject* buy = Child(hud, "ContainButtonBuy")) Place(buy, {0, 0}, {62, 150}, {0, 0});
    // A size of zero makes the container a mere point from which its children are laid out.
    if (GameObject* items = Child(hud, "ContainMesItems")) Place(items, {0.5f, 0}, {0, 200}, {0, 0});
    if (GameObject* points = Child(hud, "ContainEffectAddPoint"))
        Place(points, {0.5f, 0.5f}, {0, 120}, {0, 0});
}

void StylePanels(World& w, GameObject* panels) {
    if (GameObject* p = Child(panels, "PanelHighScoreNow")) {
        Place(p, {0, 1}, {86, -104}, {150, 52});
        Picture(p, "Pill", kPanel);
        if (GameObject* avatar = Child(p, "Avatar")) Place(avatar, {0, 0.5f}, {26, 0}, {44, 44});
        if (GameObject* name = Child(p, "TextHighScore")) {
            // The name's box starts at 48, where the 44-wide avatar centred on 26 ends.
            Place(name, {0, 0.5f}, {96, 0}, {96, 40});
            Look(name->GetComponent<ui::Text>(), 16, Color::White(), ui::TextAlign::MiddleLeft, 'B');
        }
        // The distance to the score to beat, under the panel.
        if (GameObject* next = Child(p, "TextScoreToBeat")) {
            // Hangs from the panel's bottom edge: 30 high and centred 18 below it, it starts 3
            // under the pill.
            Place(next, {0.5f, 0}, {0, -18}, {150, 30});
            Look(next->GetComponent<ui::Text>(), 22, kGold);
        }
    }
    if (GameObject* p = Child(panels, "PanelViewEnemy")) {
        // The same rectangle as PanelHighScoreNow: shown together, the two would cover each other.
        Place(p, {0, 1}, {86, -104}, {150, 52});
        Picture(p, "Pill", kPanel);
        if (GameObject* avatar = Child(p, "Avatar")) Place(avatar, {0, 0.5f}, {26, 0}, {44, 44});
        if (GameObject* name = Child(p, "TextHighScore")) {
            Place(name, {0, 0.5f}, {96, 0}, {96, 40});
            Look(name->GetComponent<ui::Text>(), 16, Color::White(), ui::TextAlign::MiddleLeft, 'B');
        }
    }
    if (GameObject* guide = Child(panels, "PanelGameGuide")) {
        Fill(guide);
        if (GameObject* text = Child(guide, "TextGuide")) {
            // Two lines fit, three in the longer languages: some prompts ("To use HOVERBIKE\nTap the button
            // with the icon") are long.
            Place(text, {0.5f, 0.5f}, {0, 150}, {440, 124});
            ui::Text* label = text->GetComponent<ui::Text>();
            Look(label, 28, Color::White())->minFontSize = 21;
            // Wrapping works with the smaller minimum size above: a long prompt can break into
            // more lines as well as shrink.
            label->wrap = true;
            // Shares the text's centre and is slightly larger, 10 wider on each side and 4 higher
            // and lower. As the guide's first child it stays behind the text.
            Backdrop(w, guide, "BGGuide", "RoundedRect", Color(0, 0, 0, 0.45f), {0.5f, 0.5f}, {0, 150},
                     {460, 132});
        }
        if (GameObject* arrow = Child(guide, "ArrowGuide")) Place(arrow, {0.5f, 0.5f}, {0, 40}, {130, 130});
        if (GameObject* hint = Child(guide, "IconItemBuy")) Place(hint, {0, 0}, {104, 196}, {96, 96});
    }
    for (const char* name : {"PanelMissions", "PanelChallenge"}) {
        if (GameObject* p = Child(panels, name)) {
            // "Panel" has five letters, so name[5] is the first one that differs: M for missions,
            // C for challenge. The offsets are 58 apart and the panels 52 high, so both can show
            // at once with 6 between them.
            Place(p, {0.5f, 1}, {0, name[5] == 'M' ? -204.0f : -262.0f}, {400, 52});
            Picture(p, "RoundedRect", kPanel);
        }
    }
    // The reward panel: its second child holds the icon, the amount and the title.
    if (GameObject* bonus = Child(panels, "PanelBonus")) {
        Place(bonus, {0.5f, 0.5f}, {0, 140}, {300, 110});
        // This part dresses existing children and adds none. A Backdrop here would become the
        // first child and push "Content" out of second place.
        if (GameObject* bg = Child(bonus, "Background")) {
            // Negative insets reach past the parent: the glow is 340 by 150 around a panel of 300
            // by 110.
            Fill(bg, -20, -20, -20, -20);
            Picture(bg, "RadialGlow", Color::Hex(0xFFE28A, 0.6f));
        }
        if (GameObject* content = Child(bonus, "Content")) {
            Fill(content);
            Picture(content, "RoundedRect", kPanel);
            if (GameObject* icon = Child(content, "Icon")) {
                Place(icon, {0, 0.5f}, {60, 0}, {72, 72});
                icon->GetComponent<ui::Image>()->preserveAspect = true;
            }
            if (GameObject* amount = Child(content, "TextAmount")) {
                Place(amount, {0.5f, 0.5f}, {60, -12}, {170, 50});
                Look(amount->GetComponent<ui::Text>(), 38, kGold);
            }
            if (GameObject* title = Child(content, "TextTitle")) {
                Place(title, {0.5f, 0.5f}, {60, 28}, {170, 30});
                Look(title->GetComponent<ui::Text>(), 20);
            }
        }
    }
    if (GameObject* crack = Child(panels, "PanelCrackGlass")) {
        Fill(crack);
        Picture(crack, "CrackGlass", Color(1, 1, 1, 0.85f));
    }
    // The banners: a glow behind, the texts (with their gradients) in the second child.
    auto banner = [&](const char* name, float y, std::initializer_list<std::pair<const char*, int>> texts,
                      Color end) {
        GameObject* panel = Child(panels, name);
        if (!panel) return;
        Place(panel, {0.5f, 0.5f}, {0, y}, {440, 220});
        if (GameObject* glow = Child(panel, "Glow")) {
            Fill(glow, -30, -40, -30, -40);
            Picture(glow, "RadialGlow", Color(1, 0.85f, 0.5f, 0.5f));
        }
        GameObject* holder = Child(panel, "Texts");
        if (!holder) return;
        Fill(holder);
        // Centre height of the next text. Each text found moves it down by its size plus 16, so
        // 70, 26 and 30 stand at 50, -36 and -78. A missing text takes no room, because the loop
        // continues before the step.
        float at = 50;
        bool first = true;
        for (const auto& [textName, size] : texts) {
            GameObject* t = Child(holder, textName);
            if (!t) continue;
            Place(t, {0.5f, 0.5f}, {0, at}, {440, static_cast<float>(size) + 20});
            // Long words ("ПОРАЖЕНИЕ", "VOCÊ VENCEU") shrink a little to stay on the screen.
            Look(t->GetComponent<ui::Text>(), size, Color::White(), ui::TextAlign::MiddleCenter, 'A', true)
                ->minFontSize = size * 3 / 4;
            // The bonus banner colours both of its lines; the win or lose banner colours only the
            // first text found. The name is wrapped in a string_view so that characters are
            // compared, not pointers.
            if (first || std::string_view(name) == "PanelTextEffectBonus")
                AddGradient(t, Color::White(), end);
            at -= static_cast<float>(size) + 16;
            first = false;
        }
    };
    banner("PanelTextEffectBonus", 180, {{"TextUpper", 66}, {"TextLower", 66}}, Color(1, 0.59f, 0, 1));
    banner("PanelTextEffectWinLose", 160, {{"TextMain", 70}, {"TextTitle", 26}, {"TextBonus", 30}},
           Color(0, 1, 0, 1));
}

// A caption button of a dialog: a pill with its label filling it.
void StyleDialogButton(GameObject* button, Vec2 offset, Vec2 size, Color color, const char* label,
                       int fontSize) {
    // Null is accepted, so callers can pass the result of a lookup straight in.
    if (!button) return;
    Place(button, {0.5f, 0.5f}, offset, size);
    Picture(button, "Pill", color);
    if (GameObject* text = Child(button, label)) {
        Fill(text);
        Look(text->GetComponent<ui::Text>(), fontSize);
    }
}

void StyleSaveMe(World& w, GameObject* box) {
    Place(box, {0.5f, 0.5f}, {0, 30}, {340, 420});
    if (GameObject* title = Child(box, "TextSaveMe")) {
        Place(title, {0.5f, 0.5f}, {0, 160}, {300, 56});
        Look(title->GetComponent<ui::Text>(), 42, kGold);
        AddGradient(title, Color::Hex(0xFFF3B0), kAccent);
    }
    // The countdown ring around the key button: full at the start, empty when the offer runs out.
    ui::Image* track = Icon(w, box, "RingTrack", "Ring", {0.5f, 0.5f}, {0, 30}, 200);
    track->color = Color(1, 1, 1, 0.15f);
    // Icon appends the track as the last child, which would put it over the ring and the key
    // button; index 1 moves it behind them.
    track->transform()->SetSiblingIndex(1);
    if (GameObject* ring = Child(box, "IconCooldown")) {
        // Same centre and size as the track, so the faint track shows wherever the ring is no
        // longer filled.
        Place(ring, {0.5f, 0.5f}, {0, 30}, {200, 200});
        auto* image = ring->GetComponent<ui::Image>();
        image->color = kGreen;
        image->fillMethod = ui::FillMethod::Radial360;
        image->fillOrigin = 2;
    }
    if (GameObject* pay = Child(box, "ButtonSaveMe")) {
        Place(pay, {0.5f, 0.5f}, {0, 30}, {146, 146});
        Picture(pay, "Circle", Color::Hex(0x3F8CFF));
        // The key on the left, the price to its right: two digits (16, 32) still clear the key.
        Icon(w, pay, "IconKey", "IconKey", {0.5f, 0.5f}, {-30, 0}, 58)->transform()->SetAsFirstSibling();
        if (GameObject* price = Child(pay, "TextKey")) {
            // The key covers -59 to -1 and the price starts at 8. Aligned left, a second digit
            // grows away from the key.
            Place(price, {0.5f, 0.5f}, {40, 0}, {64, 60});
            Look(price->GetComponent<ui::Text>(), 42, Color::White(), ui::TextAlign::MiddleLeft);
        }
    }
    if (GameObject* owned = Child(box, "TotalTextKey")) {
        // The keys owned, to the right of their icon, however many digits.
        Place(owned, {0.5f, 0.5f}, {36, -100}, {100, 40});
        Look(owned->GetComponent<ui::Text>(), 26, kGold, ui::TextAlign::MiddleLeft);
        // Ends at -19, just left of the number's box, which begins at -14.
        Icon(w, box, "IconKeyOwned", "IconKey", {0.5f, 0.5f}, {-36, -100}, 34);
    }
    StyleDialogButton(Child(box, "ButtonUpVideo"), {0, -160}, {240, 54}, Color::Hex(0x8E5CFF),
                      "TextButUpVideo", 22);
}

// Not enough keys for the revival: the keys needed, the keys owned, then try again or end the run.
void StyleNotEnoughKeys(GameObject* box) {
    // Needs no World because it creates nothing: the texts, icon and buttons must already be in
    // the box.
    Place(box, {0.5f, 0.5f}, {0, 30}, {360, 330});
    if (GameObject* title = Child(box, "TextTitle")) {
        Place(title, {0.5f, 0.5f}, {0, 110}, {300, 50});
        Look(title->GetComponent<ui::Text>(), 34, kGold);
        AddGradient(title, Color::Hex(0xFFF3B0), kAccent);
    }
    if (GameObject* need = Child(box, "TextNeedKeys")) {
        Place(need, {0.5f, 0.5f}, {0, 50}, {320, 44});
        Look(need->GetComponent<ui::Text>(), 28)->minFontSize = 20;
    }
    if (GameObject* icon = Child(box, "IconKey")) {
        // The icon ends at -6 and the count beside it starts at -1, so the pair reads as one group
        // around the box's centre.
        Place(icon, {0.5f, 0.5f}, {-26, -6}, {40, 40});
        icon->GetComponent<ui::Image>()->preserveAspect = true;
    }
    if (GameObject* owned = Child(box, "TextTotalKeySave")) {
        Place(owned, {0.5f, 0.5f}, {44, -6}, {90, 40});
        Look(owned->GetComponent<ui::Text>(), 28, kGold, ui::TextAlign::MiddleLeft);
    }
    // Two buttons of 140 centred on -80 and 80 leave 20 between them and 30 to each side of the
    // 360-wide box.
    StyleDialogButton(Child(box, "ButtonApply"), {-80, -100}, {140, 60}, kGreen, "Text", 28);
    StyleDialogButton(Child(box, "ButtonCancel"), {80, -100}, {140, 60}, Color::Hex(0xE5484D), "Text", 28);
}

// The first-time bonus: the title inside the box, the gift in words and pictures, one button.
void StyleBonusFirst(GameObject* box) {
    Place(box, {0.5f, 0.5f}, {0, 30}, {380, 400});
    if (GameObject* title = Child(box, "TextTitle")) {
        Place(title, {0.5f, 0.5f}, {0, 148}, {300, 56});
        Look(title->GetComponent<ui::Text>(), 42, kGold);
        AddGradient(title, Color::Hex(0xFFF3B0), kAccent);
    }
    if (GameObject* content = Child(box, "TextContent")) {
        Place(content, {0.5f, 0.5f}, {0, 50}, {330, 120});
        // Four lines in the longer languages: the note may shrink a little to keep them in the box.
        Look(content->GetComponent<ui::Text>(), 24, Color::White(), ui::TextAlign::MiddleCenter, 'B')
            ->minFontSize = 18;
    }
    // The first pair spells out its type and the second takes it from there; a bare brace list in
    // a loop has no type of its own to deduce.
    for (const auto& [name, x] : {std::pair<const char*, float>{"IconCoin", -60}, {"IconBoard", 60}})
        if (GameObject* icon = Child(box, name)) {
            Place(icon, {0.5f, 0.5f}, {x, -56}, {80, 80});
            icon->GetComponent<ui::Image>()->preserveAspect = true;
        }
    StyleDialogButton(Child(box, "ButtonOk"), {0, -148}, {200, 64}, kGreen, "Text", 30);
}

void StylePause(World& w, GameObject* box) {
    Place(box, {0.5f, 0.5f}, {0, 20}, {340, 440});
    // The title and the resume button are pictures: the same in every language.
    Icon(w, box, "IconPaused", "IconPause", {0.5f, 0.5f}, {0, 168}, 56);
    // The resume button's label is still styled like the others, and the play icon is then added
    // on top of it as the last child.
    StyleDialogButton(Child(box, "ButtonResume"), {0, 80}, {250, 70}, kGreen, "Text", 32);
    if (GameObject* resume = Child(box, "ButtonResume"))
        Icon(w, resume, "Icon", "IconPlay", {0.5f, 0.5f}, {}, 44);
    // The heights of the four buttons are spaced by hand, with gaps of 15, 14 and 19. Changing one
    // height or offset means moving those below it.
    StyleDialogButton(Child(box, "ButtonHome"), {0, 0}, {250, 60}, kAccent, "TextGoHome", 28);
    StyleDialogButton(Child(box, "ButtonSetting"), {0, -74}, {250, 60}, Color::Hex(0x3F8CFF), "TextSetting",
                      28);
    StyleDialogButton(Child(box, "ButtonUpVideo"), {0, -150}, {250, 54}, Color::Hex(0x8E5CFF),
                      "TextButUpVideo", 22);
}

void StyleCountdown(World& w, GameObject* box) {
    Place(box, {0.5f, 0.5f}, {0, 40}, {260, 260});
    // Replaces whatever picture the box has with a half-transparent one, so the track stays
    // visible during the count.
    Picture(box, "RoundedRect", Color(0, 0, 0, 0.55f));
    if (GameObject* caption = Child(box, "TextStartIn")) {
        Place(caption, {0.5f, 0.5f}, {0, 90}, {248, 44});
        // The smaller minimum size lets a long caption shrink to stay inside the 260-wide box.
        Look(caption->GetComponent<ui::Text>(), 30)->minFontSize = 22;
    }
    // A still number for pictures of the box; the running countdown is its own number copy.
    Caption(w, box, "TextCount", "3", {0, -20}, {200, 150}, 120, kGold)->gameObject()->SetActive(false);
}

}  // namespace

// ---- building blocks ----

ui::Canvas* Canvas(World& world, std::string name) {
    return Object(world, std::move(name), nullptr)->AddComponent<ui::Canvas>();
}

// A null parent makes a root object. The position is set first and the object is switched off
// last, so an inactive object already stands in its place when it is shown.
GameObject* Object(World& world, std::string name, GameObject* parent, Vec3 localPosition, bool active) {
    GameObject* object = world.CreateObject(std::move(name), parent ? parent->transform() : nullptr);
    object->transform()->SetLocalPosition(localPosition);
    if (!active) object->SetActive(false);
    return object;
}

// Adds no rectangle itself; Place or Fill gives the label one when it is laid out.
ui::Text* Text(World& world, std::string name, GameObject* parent, std::string text, Vec3 localPosition,
               int fontSize) {
    auto* label = Object(world, std::move(name), parent, localPosition)->AddComponent<ui::Text>();
    label->SetText(std::move(text));
    label->fontSize = fontSize;
    return label;
}

ui::Image* Image(World& world, std::string name, GameObject* parent, std::string sprite, Vec3 localPosition) {
    GameObject* object = Object(world, std::move(name), parent, localPosition);
    // 64 by 64 is only a starting size, which Place or Fill overrides.
    object->AddComponent<ui::RectTransform>()->sizeDelta = {64, 64};
    auto* image = object->AddComponent<ui::Image>();
    image->sprite = std::move(sprite);
    return image;
}

ui::Button* Button(World& world, const std::string& name, GameObject* parent, std::function<void()> onClick,
                   std::string caption, Vec3 localPosition) {
    GameObject* object = Object(world, name, parent, localPosition);
    object->AddComponent<ui::RectTransform>()->sizeDelta = {160, 64};
    // The sprite is looked up under the button's own name until Picture replaces it.
    object->AddComponent<ui::Image>()->sprite = name;
    auto* button = object->AddComponent<ui::Button>();
    // An empty function is not registered, since calling an empty std::function throws.
    if (onClick) button->AddListener(std::move(onClick));
    // The label is named "Text", the name the styling functions look up when they restyle a
    // button's caption.
    if (!caption.empty()) Look(Text(world, "Text", object, std::move(caption)), 28);
    return button;
}

// Returns the box hidden, with its veil hidden too. To open the dialog, activate the box alone:
// DialogVeil shows and hides the veil along with it.
GameObject* Dialog(World& world, const std::string& name, GameObject* parent) {
    GameObject* box = Object(world, name, parent);
    auto* rect = box->AddComponent<ui::RectTransform>();
    rect->sizeDelta = {380, 320};
    Picture(box, "DialogBackground", Color::Hex(0x14203B, 0.96f));
    // A veil over the rest of the screen, just under the box: while the box shows, nothing behind it can
    // be pressed.
    GameObject* veil = Object(world, name + "Veil", parent, {}, false);
    // The negative insets carry the veil far beyond its parent. Where the parent is held to a safe
    // area, a veil that merely filled it would leave strips at the screen's edges uncovered.
    Fill(veil, -kVeilReach, -kVeilReach, -kVeilReach, -kVeilReach);
    Picture(veil, "White", Color(0, 0, 0, 0.35f));
    veil->AddComponent<PointerBlocker>();
    // Taking over the box's index pushes the box up by one: with the box at 3 the veil becomes 3
    // and the box 4. The box then draws over its veil, and the veil over everything before it.
    veil->transform()->SetSiblingIndex(box->transform()->GetSiblingIndex());
    box->AddComponent<DialogVeil>()->veil = veil;
    // The handler keeps a Ref, so a click that comes after the box is destroyed does nothing.
    Ref<GameObject> self(box);
    ui::Button* close = Button(world, "ButtonClose", box, [self] {
        if (self) self->SetActive(false);
    });
    // Centred 10 inside the corner and 52 wide, the button sticks out 16 past the top and right
    // edges.
    Place(close->gameObject(), {1, 1}, {-10, -10}, {52, 52});
    Picture(close->gameObject(), "Circle", Color::Hex(0xE5484D));
    Icon(world, close->gameObject(), "Icon", "IconClose", {0.5f, 0.5f}, {}, 26);
    box->SetActive(false);
    return box;
}

// Pins the object to one point of its parent, given as fractions from {0, 0} at bottom left to {1,
// 1} at top right. The offset runs from that point to the object's pivot: anchor {1, 1}, offset
// {-42, -42} and size 60 with a centred pivot cover 12 to 72 from both edges. A null object gives
// null.
ui::RectTransform* Place(GameObject* object, Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot) {
    if (!object) return nullptr;
    ui::RectTransform* rect = RectOf(object);
    rect->SetAnchorPoint(anchor, size);
    rect->pivot = pivot;
    // Set last, because the position is measured to the pivot and has to be read with the new
    // anchor and pivot.
    rect->SetAnchoredPosition(offset);
    return rect;
}

// Stretches the object with its parent, keeping the given distance to each edge. Positive values
// shrink it and negative ones reach outside; a null object gives null.
ui::RectTransform* Fill(GameObject* object, float left, float bottom, float right, float top) {
    if (!object) return nullptr;
    ui::RectTransform* rect = RectOf(object);
    rect->Stretch(left, bottom, right, top);
    return rect;
}

// ---- the main scene ----

void StyleMainGameCanvas(World& world, GameObject* canvas, PageMainGame* page) {
    // Expects the named objects to be in place already and the page to be valid if the menu
    // exists. A null canvas is ignored.
    if (!canvas) return;
    if (!canvas->GetComponent<ui::Canvas>()) canvas->AddComponent<ui::Canvas>();
    for (const char* root : {"TouchArea", "ContainUIMenu", "ContainUIPlay", "Panels", "Dialogs"})
        if (GameObject* o = Child(canvas, root)) {
            Fill(o);
            // The touch area covers the whole screen; the widgets keep off a tall phone's edges.
            if (std::string_view(root) != "TouchArea") o->AddComponent<SafeArea>();
        }
    if (GameObject* menu = Child(canvas, "ContainUIMenu")) StyleMenu(world, menu, page);
    if (GameObject* hud = Child(canvas, "ContainUIPlay")) StyleHud(world, hud);
    if (GameObject* panels = Child(canvas, "Panels")) {
        // Gives panels without a rectangle the whole area; those that have one keep it.
        // StylePanels runs afterwards, so its own placements win. The loop adds components but no
        // children, so the list it walks stays unchanged.
        for (Transform* child : panels->transform()->children())
            if (!child->gameObject()->GetComponent<ui::RectTransform>()) Fill(child->gameObject());
        StylePanels(world, panels);
    }
    if (GameObject* dialogs = Child(canvas, "Dialogs")) {
        if (GameObject* blocker = Child(dialogs, "DialogBlocker")) {
            Fill(blocker);
            // Picture would reset the colour to white, so the blocker's own colour is read and
            // handed back. The blocker must therefore already have an Image.
            Picture(blocker, "White", blocker->GetComponent<ui::Image>()->color);
        }
        // Boxes are styled only if they are named here; any other dialog keeps the size and
        // picture it was built with.
        if (GameObject* box = Child(dialogs, "MesSaveMeBox")) StyleSaveMe(world, box);
        if (GameObject* box = Child(dialogs, "MesPauseGame")) StylePause(world, box);
        if (GameObject* box = Child(dialogs, "MesCountTime")) StyleCountdown(world, box);
        if (GameObject* box = Child(dialogs, "MesNotEnoughKey")) StyleNotEnoughKeys(box);
        if (GameObject* box = Child(dialogs, "BonusFirstBox")) StyleBonusFirst(box);
    }
}

void StyleBuyButton(GameObject& root) {
    World& w = root.world();
    // Place overwrites the position, so the current one is read first and passed back as the
    // offset. With the pivot at {0, 0} the button's lower left corner sits on the spot it was
    // given.
    Place(&root, {0.5f, 0.5f}, {root.transform()->localPosition().x, root.transform()->localPosition().y},
          {96, 96}, {0, 0});
    Picture(&root, "ButtonItemBuy", Color::Hex(0xFF8A1F));
    if (GameObject* icon = Child(&root, "Icon")) {
        Place(icon, {0.5f, 0.5f}, {0, 4}, {66, 66});
        icon->GetComponent<ui::Image>()->preserveAspect = true;
    }
    if (GameObject* number = Child(&root, "Number")) {
        Place(number, {1, 0}, {-16, 14}, {38, 28});
        // Becomes the root's first child, so it lies behind the icon as well as the number.
        Backdrop(w, &root, "BGNumber", "Pill", kPanel, {1, 0}, {-16, 14}, {40, 28});
        Look(number->GetComponent<ui::Text>(), 20);
    }
    if (GameObject* lock = Child(&root, "IconLock")) {
        Place(lock, {0.5f, 0.5f}, {}, {96, 96});
        // This object is the dark shade over the whole 96 by 96 button; the padlock picture goes
        // on its child "Lock".
        lock->GetComponent<ui::Image>()->color = Color(0.08f, 0.1f, 0.16f, 0.6f);
        lock->GetComponent<ui::Image>()->sprite = "RoundedRect";
        if (GameObject* mark = Child(lock, "Lock")) {
            Place(mark, {0.5f, 0.5f}, {0, 2}, {52, 52});
            Picture(mark, "IconLock");
        }
    }
}

void StyleItemPanel(GameObject& root, bool leftColumn) {
    // The shared state places left panels at x = -490 and right ones at 250 in its own column units; the
    // pivot moves the drawn panel onto this canvas's columns (x = -150 and 150 around the centre).
    auto* rect = RectOf(&root);
    // Place is not used here because it would overwrite the position that the shared state sets.
    rect->SetAnchorPoint({0.5f, 0.5f}, {150, 52});
    const float target = leftColumn ? -150.0f : 150.0f, placed = leftColumn ? -490.0f : 250.0f;
    // Shifts the pivot by the distance to cover, in panel widths. Left: -150 minus -490 is 340,
    // and 340 / 150 is about 2.27, so the pivot is -1.77 and a panel placed at -490 is drawn
    // centred on -150. Right: -100 / 150 gives a pivot of 1.17, which brings 250 back to 150. The
    // divisor must stay equal to the panel's width set above.
    rect->pivot = {0.5f - (target - placed) / 150.0f, 0.5f};
    Picture(&root, "Pill", kPanel);
    if (GameObject* icon = Child(&root, "Icon")) {
        Place(icon, {0, 0.5f}, {28, 0}, {38, 38});
        icon->GetComponent<ui::Image>()->preserveAspect = true;
    }
    if (GameObject* ring = Child(&root, "RunTime")) {
        // Shares the icon's centre and is 12 wider, so the timer ring shows around it.
        Place(ring, {0, 0.5f}, {28, 0}, {50, 50});
        auto* image = ring->GetComponent<ui::Image>();
        image->color = kGreen;
        image->fillOrigin = 2;
    }
    if (GameObject* number = Child(&root, "Number")) {
        Place(number, {1, 0.5f}, {-20, 0}, {36, 30});
        Look(number->GetComponent<ui::Text>(), 18);
    }
}

// Only the text is laid out; the popup's root keeps the position its creator gives it.
void StyleAddPointPopup(GameObject& root) {
    if (GameObject* text = Child(&root, "TextXPoint")) {
        Place(text, {0.5f, 0.5f}, {}, {200, 50});
        Look(text->GetComponent<ui::Text>(), 34, kGold);
    }
}

}  // namespace qr::scene
