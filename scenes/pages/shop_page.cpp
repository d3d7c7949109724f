// The shop page: the items tab (four consumables and the video packs) and the upgrades tab (six upgrades).
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/button_buy_item.h"
#include "game/economy/button_upgrades_item.h"
#include "game/economy/buy_item_controller.h"
#include "game/economy/page_shop_items.h"
#include "game/economy/shop_catalogue.h"
#include "game/economy/upgrades_controller.h"
#include "game/host/initialize_purchaser_button.h"
#include "scenes/pages/page_kit.h"
#include "scenes/pages/pages.h"
#include "scenes/ui_builder.h"

namespace qr::pages {
namespace {

// Builds the shop as a tree of widgets and wires them to game components; buying and paging happen
// in those components, not here. BuildShopPage makes the frame first, since the page controller
// sits on its camera and the widgets hang from its canvas. It then fills two panels of the same
// area, one per tab, passing the controller down so that the helpers can register their captions,
// buy buttons, shelves and upgrades with it. The buy buttons of both tabs share one coin counter
// text, so the counter bar must exist before the panels are filled.
constexpr float kEntryWidth = 456;
constexpr Vec2 kTop{0.5f, 1};

// One consumable's entry. `title` and `note` are caption keys, not finished text; `codeItem` is
// the code handed to both the stock line and the buy button, so the two stay on the same item.
struct ConsumableRow {
    int codeItem;
    const char* icon;
    const char* title;
    const char* note;
};
constexpr ConsumableRow kConsumables[] = {
    {shop::kHoverboard, "IconHoverboard", "shopHoverboard", "shopDetailHoverboard"},
    {shop::kChestBox, "IconMysteryBox", "shopChestBox", "shopDetailChestbox"},
    {shop::kHeadStart, "IconHeadStart", "shopHeadStart", "shopDetailHeadstart"},
    {shop::kScoreBooster, "IconScoreBooster", "shopScoreBooster", "shopDetailScoreBooster"},
};
// Indexed by upgrade code, so the order must match the codes given to shop::UpgradeTitleKey, and
// the length must match the loop in Upgrades.
constexpr const char* kUpgradeIcons[] = {"IconJetpack",    "IconSneaker",   "IconMagnet",
                                         "IconMultiplier", "IconHoverbike", "IconHoverboard"};

// `y` is the entry's top edge, measured from the panel's top (negative is down), because the entry
// hangs from its own top middle. Entries of different heights can therefore be stacked by
// subtracting height plus gap.
GameObject* Entry(World& w, GameObject* panel, std::string name, float y, float height) {
    GameObject* entry = scene::Object(w, std::move(name), panel);
    scene::Place(entry, kTop, {0, y}, {kEntryWidth, height}, {0.5f, 1});
    entry->AddComponent<ui::Image>()->sprite = "RoundedRect";
    entry->GetComponent<ui::Image>()->color = kPanel;
    return entry;
}

// The price with its coin, right of the entry's texts.
ui::Text* Price(World& w, GameObject* entry, float y) {
    // The coin spans 125 to 99 units left of the entry's right edge and the amount starts at 98.
    // With the amount aligned left, it stays next to the coin whatever its number of digits.
    Picture(w, entry, "IconPrice", "IconCoin", {1, 0.5f}, {-112, y}, {26, 26});
    ui::Text* cost = Label(w, entry, "TextCost", "0", {1, 0.5f}, {-50, y}, {96, 30}, 22, kGold);
    cost->alignment = ui::TextAlign::MiddleLeft;
    return cost;
}

void Consumables(World& w, GameObject* panel, PageShopItems& page, ui::Text* coins) {
    ui::Text* header = Label(w, panel, "TextSingleUse", "SINGLE USE", kTop, {0, -13}, {400, 26}, 19, kGold);
    page.captions.push_back({header, "shopSingleUse", "", 'A'});
    // The header takes the top 26 units, so the first entry starts 2 below it.
    float y = -28;
    for (const ConsumableRow& row : kConsumables) {
        GameObject* entry = Entry(w, panel, std::string("Item") + std::to_string(row.codeItem), y, 110);
        Picture(w, entry, "Icon", row.icon, {0, 0.5f}, {44, 4}, {64, 64});
        ui::Text* title = Label(w, entry, "TextTitle", row.title, {0, 1}, {206, -17}, {224, 26}, 20);
        title->alignment = ui::TextAlign::MiddleLeft;
        // Down to the stock line: three lines of the longer languages.
        ui::Text* note = Label(w, entry, "TextInfo", row.note, {0, 1}, {206, -59}, {224, 54}, 12,
                               Color(1, 1, 1, 0.85f), 'B');
        note->alignment = ui::TextAlign::UpperLeft;
        note->wrap = true;
        // One text with two users: the line's controller has it as its total and the buy button as
        // its note. It covers 2 to 22 units above the entry's bottom, just under the note, which
        // ends at 24.
        ui::Text* stock = Label(w, entry, "TextNote", "", {0, 0}, {206, 12}, {224, 20}, 14, kGold, 'B');
        stock->alignment = ui::TextAlign::MiddleLeft;
        page.captions.push_back({title, row.title, "", 'A'});
        page.captions.push_back({note, row.note, "", 'B'});

        auto* line = entry->AddComponent<BuyItemController>();
        line->codeItem = row.codeItem;
        line->textTotal = stock;
        page.listSingleItems.push_back(line);

        ui::Text* cost = Price(w, entry, 22);
        // Built without a click handler because the handler belongs to a component on the button
        // itself, which can only be added once the button exists; AddListener connects it below.
        ui::Button* buy =
            PillButton(w, entry, "ButtonBuy", "BUY", {1, 0.5f}, {-66, -20}, {104, 42}, kGreen, nullptr);
        auto* buyer = buy->gameObject()->AddComponent<ButtonBuyItem>();
        buyer->codeItem = row.codeItem;
        buyer->textCost = cost;
        buyer->textNote = stock;
        buyer->textCoin = coins;
        buy->AddListener(Call(buyer, &ButtonBuyItem::ButtonClick));
        page.buyButtons.push_back(buyer);
        if (GameObject* caption = buy->transform()->Find("Text")->gameObject())
            page.captions.push_back({caption->GetComponent<ui::Text>(), "shopButtonBuy", "", 'A'});
        // 110 of height and a gap of 3: the tops fall at -28, -141, -254 and -367, and the last
        // entry ends at -477.
        y -= 113;
    }
    // The video packs: coins and keys for a watched video.
    ui::Text* free = Label(w, panel, "TextFree", "FREE", {0.5f, 0}, {0, 82}, {400, 24}, 19, kGold);
    page.captions.push_back({free, "shopFreeVideo", "", 'A'});
}

void VideoShelves(World& w, GameObject* panel, PageShopItems& page, Purchaser& packs) {
    for (int kind = 0; kind < 2; ++kind) {
        GameObject* shelf = scene::Object(w, kind == 0 ? "ShelfCoins" : "ShelfKeys", panel);
        // The shelves span -228 to -4 and 4 to 228, together as wide as an entry. Each has the 224
        // by 66 size of the pack button's template.
        scene::Place(shelf, {0.5f, 0}, {kind == 0 ? -116.0f : 116.0f, 36}, {224, 66});
        auto* init = shelf->AddComponent<InitializePurchaserButton>();
        init->Type = kind == 0 ? ModificationType::Coin : ModificationType::Key;
        // Must equal the name under which RegisterPackTemplates registers the prefab.
        init->itemButton = "VideoPackButton";
        // Only the address is kept here, so the purchaser has to outlive the page.
        init->purchaser = &packs;
        page.videoShelves.push_back(init);
    }
}

void Upgrades(World& w, GameObject* panel, PageShopItems& page, ui::Text* coins) {
    float y = -8;
    // The code serves as icon index, title key selector and the item code of both components. A
    // new upgrade needs an icon and a title key as well as a higher bound.
    for (int code = 0; code < 6; ++code) {
        GameObject* entry = Entry(w, panel, "Upgrade" + std::to_string(code), y, 86);
        Picture(w, entry, "Icon", kUpgradeIcons[code], {0, 0.5f}, {42, 0}, {58, 58});
        const char* titleKey = shop::UpgradeTitleKey(code);
        // The texts run from the icon to the price; the line under the title may take two lines.
        ui::Text* title = Label(w, entry, "TextTitle", titleKey, {0, 1}, {212, -17}, {232, 24}, 20);
        title->alignment = ui::TextAlign::MiddleLeft;
        ui::Text* note =
            Label(w, entry, "TextInfo", "", {0, 1}, {212, -46}, {232, 34}, 13, Color(1, 1, 1, 0.85f), 'B');
        note->alignment = ui::TextAlign::MiddleLeft;
        note->wrap = true;
        page.captions.push_back({title, titleKey, "", 'A'});
        // All the upgrades share one detail key; the title key passed along with it tells them
        // apart.
        page.captions.push_back({note, "shopDetailUpgrades", titleKey, 'B'});

        // The level bar: a track and the fill over it.
        GameObject* bar = scene::Object(w, "ProgressBox", entry);
        scene::Place(bar, {0, 0}, {196, 14}, {200, 14});
        Picture(w, bar, "Track", "Pill", {0.5f, 0.5f}, {}, {200, 14}, Color(1, 1, 1, 0.15f));
        // Created after the track, so it draws over it. Horizontal filling shows part of the
        // picture while its rectangle keeps the full 200 units.
        ui::Image* fill = Picture(w, bar, "Fill", "Pill", {0.5f, 0.5f}, {}, {200, 14}, kGreen);
        fill->fillMethod = ui::FillMethod::Horizontal;
        // Occupies the same strip as the level bar, so the two are given separately to the
        // components below.
        ui::Text* message =
            Label(w, entry, "TextNote", "", {0, 0}, {212, 14}, {232, 22}, 15, Color::White(), 'B');
        message->alignment = ui::TextAlign::MiddleLeft;

        auto* controller = entry->AddComponent<UpgradesController>();
        controller->codeItem = code;
        // The controller gets the fill image alone, while the buy button below gets the whole bar
        // object, track included.
        controller->progressBox = fill;
        controller->textNote = message->gameObject();
        controller->textCost = Price(w, entry, 18);
        page.upgrades.push_back(controller);

        ui::Button* buy =
            PillButton(w, entry, "ButtonBuy", "BUY", {1, 0.5f}, {-66, -20}, {104, 40}, kGreen, nullptr);
        auto* buyer = buy->gameObject()->AddComponent<ButtonUpgradesItem>();
        buyer->codeItem = code;
        buyer->progressBox = bar;
        buyer->entry = controller;
        buyer->textNote = message;
        buyer->textCoin = coins;
        buy->AddListener(Call(buyer, &ButtonUpgradesItem::ButtonClick));
        if (GameObject* caption = buy->transform()->Find("Text")->gameObject())
            page.captions.push_back({caption->GetComponent<ui::Text>(), "shopButtonBuy", "", 'A'});
        // 86 of height and a gap of 6: the tops run from -8 to -468, and the last entry ends at
        // -554.
        y -= 92;
    }
}

}  // namespace

void BuildShopPage(World& w, GameObject& container, Purchaser& packs) {
    PageFrame frame = BuildPageFrame(w, container, {kPageSpacing * 1, 0, 0}, Color::Hex(0x24386B),
                                     Color::Hex(0x0F1A33), false);
    auto* page = frame.mainCamera->AddComponent<PageShopItems>();
    GameObject* canvas = frame.canvas;
    // Asks for the best score too; without it `bar.best` would be null and the page would have no
    // text for it.
    CounterBar bar = BuildCounterBar(w, canvas, true);
    page->textCoin = bar.coins;
    page->textKey = bar.keys;
    page->textHighScore = bar.best;

    // The accent colour marks the items tab as the open one, matching the panels below, where only
    // the upgrades start hidden.
    ui::Button* tabItems = PillButton(w, canvas, "ButtonBuyItem", "BUY ITEMS", kTop, {-116, -98}, {224, 52},
                                      kAccent, Call(page, &PageShopItems::ButtonBuyItemClick));
    ui::Button* tabUpgrades = PillButton(w, canvas, "ButtonUpgrades", "UPGRADES", kTop, {116, -98}, {224, 52},
                                         kPanelLight, Call(page, &PageShopItems::ButtonUpgradesClick));
    page->tabBuyItem = tabItems->GetComponent<ui::Image>();
    page->tabUpgrades = tabUpgrades->GetComponent<ui::Image>();
    page->captions.push_back({tabItems->transform()->Find("Text")->gameObject()->GetComponent<ui::Text>(),
                              "shopBuyItem", "", 'A'});
    page->captions.push_back({tabUpgrades->transform()->Find("Text")->gameObject()->GetComponent<ui::Text>(),
                              "shopUpgrades", "", 'A'});

    GameObject* items = scene::Object(w, "PanelBuyItem", canvas);
    // The tabs reach down to 124 (centre 98, half height 26), so the top inset of 126 clears them
    // by 2; the 100 at the bottom leaves room for the navigation row. Both panels need the same
    // insets, as they take each other's place.
    scene::Fill(items, 12, 100, 12, 126);
    GameObject* upgrades = scene::Object(w, "PanelUpgrades", canvas, {}, false);
    scene::Fill(upgrades, 12, 100, 12, 126);
    page->panelBuyItem = items;
    page->panelUpgrades = upgrades;
    Consumables(w, items, *page, bar.coins);
    VideoShelves(w, items, *page, packs);
    Upgrades(w, upgrades, *page, bar.coins);

    NavigationRow nav = BuildNavigationRow(w, canvas, Call(page, &PageShopItems::ButtonGoHomeClick),
                                           Call(page, &PageShopItems::ButtonPlayClick), "ButtonRank",
                                           "IconTrophy", Call(page, &PageShopItems::ButtonRankClick));
    page->captions.push_back({nav.playText, "menuPlay", "", 'A'});
}

}  // namespace qr::pages
