// The characters page: the characters tab and the boards tab, each with its row of entries over their small
// models, the chosen item large on the stage, its description, and the buy or select button.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/change_image_click.h"
#include "game/economy/page_construct_hero.h"
#include "scenes/pages/page_kit.h"
#include "scenes/pages/pages.h"
#include "scenes/ui_builder.h"

namespace qr::pages {
namespace {

constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kMiddle{0.5f, 0.5f};
// Canvas places (from the centre, y up): the floor the large model stands on, and the row of entries with
// their small models, which stand nearer the camera than the floor's front edge.
constexpr float kFloorY = -178;
// Left of the centre, which leaves the right side to the card: centred at 122 and 212 wide, it
// spans x 16 to 228.
constexpr float kModelX = -108;
constexpr float kRowY = -250;
// Canvas distance between neighbouring small models. The entry frames are 100 wide, so at this
// pitch 12 units stay free between two of them.
constexpr float kRowSpacing = 112;
constexpr float kThumbZ = -4;

// Neither lookup is checked, so the button must have a child named "Text" that holds a ui::Text.
ui::Text* CaptionOf(ui::Button* button) {
    return button->transform()->Find("Text")->gameObject()->GetComponent<ui::Text>();
}

// Carries the pointers from BuildColumn to the page's fields; it owns nothing, as the objects hang
// under the panel.
struct Column {
    ui::Text* header = nullptr;
    ui::Text* note = nullptr;
    ui::Text* value = nullptr;
    GameObject* coin = nullptr;
    ui::Image* sale = nullptr;
    GameObject* content = nullptr;
};

// Runs once per tab with that tab's panel and buy handler, so both tabs get the same layout and a
// change here moves both.
Column BuildColumn(World& w, GameObject* panel, const char* header, std::function<void()> buy) {
    Column c;
    GameObject* card = scene::Object(w, "Card", panel);
    scene::Place(card, kMiddle, {122, 58}, {212, 262});
    card->AddComponent<ui::Image>()->sprite = "RoundedRect";
    card->GetComponent<ui::Image>()->color = kPanel;
    c.header = Label(w, card, "TextHeader", header, kTop, {0, -24}, {200, 30}, 20, kGold);
    // Anchored to the card's top: the note runs from 42 to 242 below it, just under the header's
    // lower edge at 39 and inside the card's height of 262.
    c.note = Label(w, card, "TextNote", "", kTop, {0, -142}, {188, 200}, 15, Color::White(), 'B');
    c.note->alignment = ui::TextAlign::UpperLeft;
    c.note->wrap = true;
    c.sale = Picture(w, panel, "IconSale", "IconSale", kMiddle, {-170, 130}, {64, 64});
    ui::Button* button = PillButton(w, panel, "ButtonCoin", "0", kMiddle, {122, -118}, {212, 60}, kGreen,
                                    std::move(buy), "IconCoin");
    c.value = CaptionOf(button);
    c.value->fontSize = 24;
    // Relies on the button having a child named "Icon"; the page keeps it apart from the price
    // text so the two can be changed separately.
    c.coin = button->transform()->Find("Icon")->gameObject();
    c.content = scene::Object(w, "Content", panel);
    // A zero-sized object acts as a point: entries anchored to its middle measure their offsets
    // straight from the centre of the row.
    scene::Place(c.content, kMiddle, {0, kRowY}, {0, 0});
    return c;
}

}  // namespace

void BuildCharactersPage(World& w, GameObject& container) {
    // kFloorY is negative because the floor lies below the canvas centre; the sign is flipped and
    // the 178 canvas units are converted to world units.
    PageFrame frame = BuildPageFrame(w, container, {kPageSpacing * 2, 0, 0}, Color::Hex(0x4A80C8),
                                     Color::Hex(0x18284D), true, -kFloorY * PageFrame::UnitsPerCanvasUnit());
    auto* page = frame.mainCamera->AddComponent<PageConstructHero>();
    GameObject* canvas = frame.canvas;
    CounterBar bar = BuildCounterBar(w, canvas, true);
    page->textCoin = bar.coins;
    page->textKey = bar.keys;
    page->textHighScore = bar.best;

    // The handler takes an argument, hence a lambda; its Ref check turns the click into a no-op
    // once the page is gone. The tabs, 224 wide at x -116 and 116, leave a gap of 8.
    ui::Button* tabHero = PillButton(w, canvas, "ButtonBuyHero", "CHARACTERS", kTop, {-116, -98}, {224, 52},
                                     kAccent, [ref = Ref<PageConstructHero>(page)] {
                                         if (ref) ref->ButtonBuyHeroClick(true);
                                     });
    ui::Button* tabSkis = PillButton(w, canvas, "ButtonBuySkis", "HOVERBOARD", kTop, {116, -98}, {224, 52},
                                     kPanelLight, [ref = Ref<PageConstructHero>(page)] {
                                         if (ref) ref->ButtonBuySkisClick(true);
                                     });
    // The page gets the tab images as well as the captions. The starting colours, accent for
    // characters and plain for boards, mark the characters tab as the open one.
    page->tabHero = tabHero->GetComponent<ui::Image>();
    page->tabSkis = tabSkis->GetComponent<ui::Image>();
    page->textCharactersA = CaptionOf(tabHero);
    page->textHoverboardA = CaptionOf(tabSkis);

    // Both panels fill the same canvas, so showing the two at once would draw one column over the
    // other.
    GameObject* heroes = scene::Object(w, "PanelBuyHero", canvas);
    scene::Fill(heroes);
    GameObject* boards = scene::Object(w, "PanelBuySkis", canvas, {}, false);
    scene::Fill(boards);
    page->panelBuyHero = heroes;
    page->panelBuySkis = boards;
    Column heroColumn =
        BuildColumn(w, heroes, "CHARACTERS", Call(page, &PageConstructHero::ButtonCoinHeroClick));
    Column boardColumn =
        BuildColumn(w, boards, "HOVERBOARD", Call(page, &PageConstructHero::ButtonCoinSkisClick));
    page->textCharactersB = heroColumn.header;
    page->textHoverboardB = boardColumn.header;
    page->textNoteHero = heroColumn.note;
    page->textNoteSkis = boardColumn.note;
    page->textValueHero = heroColumn.value;
    page->textValueSkis = boardColumn.value;
    page->iconPriceHero = heroColumn.coin;
    page->iconPriceSkis = boardColumn.coin;
    page->iconHeroSale = heroColumn.sale;
    page->iconSkisSale = boardColumn.sale;
    page->contentHero = heroColumn.content;
    page->contentSkis = boardColumn.content;
    // These must match the names registered in RegisterEntryTemplates.
    page->itemTempHero = "HeroEntry";
    page->itemTempSkis = "BoardEntry";

    // The stage: the large model and the small ones standing where the page shows them.
    page->stage = frame.stage;
    // Only x is taken from the canvas position; y is set to 0, the height the model stands at, and
    // z to 0.
    page->pointShowHero = {frame.StagePointFor({kModelX, kFloorY}).x, 0, 0};
    page->pointShowSkis = page->pointShowHero + Vec3{0, 0.3f, 0};  // the board hovers over the floor
    page->scaleShowHero = {1.0f, 1.0f, 1.0f};
    page->scaleShowSkis = {0.9f, 0.9f, 0.9f};
    // Heroes are placed at canvas y -296 and boards at -256. With a 100 high frame centred on the
    // row at -250, the hero's point is 4 above the frame's lower edge and the board's is near its
    // middle.
    page->pointShowThumHero = frame.StagePointFor({0, kRowY - 46}, kThumbZ);
    page->pointShowThumSkis = frame.StagePointFor({0, kRowY - 6}, kThumbZ);
    // The spacing is converted at the small models' own depth, like their start points. A factor
    // for another depth would shift each further model a little more away from its frame.
    page->stepThumHero = page->stepThumSkis = {kRowSpacing * PageFrame::UnitsPerCanvasUnit(kThumbZ), 0, 0};
    page->scaleShowThumHero = {0.15f, 0.15f, 0.15f};
    page->scaleShowThumSkis = {0.17f, 0.17f, 0.17f};

    NavigationRow nav = BuildNavigationRow(w, canvas, Call(page, &PageConstructHero::ButtonGoHomeClick),
                                           Call(page, &PageConstructHero::ButtonPlayClick), "ButtonRank",
                                           "IconTrophy", Call(page, &PageConstructHero::ButtonRankClick));
    page->textPlay = nav.playText;
}

// The list entries: a frame over the item's small model, with a sale badge.
void RegisterEntryTemplates(World& world) {
    // Both names get the same template; what tells a hero entry from a board entry is set after it
    // is created.
    for (const char* name : {"HeroEntry", "BoardEntry"}) {
        world.RegisterPrefab(name, [](GameObject& root) {
            World& w = root.world();
            scene::Place(&root, {0.5f, 0.5f}, {}, {100, 100});
            // Lit: a bright outline around the model; otherwise a veil that dims it.
            auto* frame = root.AddComponent<ui::Image>();
            auto* click = root.AddComponent<ChangeImageClick>();
            // The click component switches this frame between the lit and the unlit look, so it
            // needs the image added just above.
            click->frame = frame;
            click->spriteFrontButton = "RoundedOutline";
            click->colorFontButton = Color::Hex(0xFF8A1F);
            click->spriteOriginButton = "RoundedRect";
            click->colorOriginButton = Color(0.02f, 0.05f, 0.12f, 0.5f);
            // A separate, half-transparent outline of the same size as the frame, which keeps the
            // entry's edge visible while the frame is just a veil.
            Picture(w, &root, "Outline", "RoundedOutline", {0.5f, 0.5f}, {}, {100, 100},
                    Color(1, 1, 1, 0.5f));
            // Fully transparent at first, so no badge is seen until both a picture and a visible
            // colour are set.
            Picture(w, &root, "Sale", "", {1, 1}, {-14, -14}, {34, 34}, Color::Clear());
            auto* button = root.AddComponent<ui::Button>();
            button->normalColor = Color::White();
            button->AddListener(Call(click, &ChangeImageClick::ButtonClick));
        });
    }
}

}  // namespace qr::pages
