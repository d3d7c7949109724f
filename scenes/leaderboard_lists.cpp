/*
 * Builds the parts of a scrolling leaderboard: two templates, and a holder whose LeaderboardList
 * knows them by name. BuildRow serves both the row template and the first row inside the block, so
 * the two look alike. Since the list carries only template names, the templates must be registered
 * on the same world before it instantiates them.
 */
#include "scenes/leaderboard_lists.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "game/core/text_loading.h"
#include "game/services/leaderboard_list.h"
#include "game/state/modules.h"
#include "scenes/ui_builder.h"

namespace qr::leaderboard_scene {

namespace {

constexpr Color kRow = Color::Hex(0xFFFFFF);
constexpr Color kInk = Color::Hex(0x1D2433);

// Anchor and pivot are both at the row's left middle, so offset.x is the gap from the row's left
// edge to the text box: "Index" at 12 with width 44 ends at 56, and the avatar starts at 64.
ui::Text* RowText(World& w, GameObject& row, const char* name, Vec2 offset, Vec2 size, ui::TextAlign align,
                  int fontSize) {
    ui::Text* text = scene::Text(w, name, &row, "");
    scene::Place(text->gameObject(), {0, 0.5f}, offset, size, {0, 0.5f});
    text->alignment = align;
    text->fontSize = fontSize;
    text->color = kInk;
    return text;
}

// A row is 60 high while the list steps by kRowHeight, 64, which leaves a gap of 4 between rows.
void BuildRow(GameObject& row) {
    World& w = row.world();
    row.SetName("Item");
    // Hung from the top of "Content"; the list moves each row down by its place.
    scene::Place(&row, {0.5f, 1}, {0, 0}, {kListRowWidth, kRowHeight - 4}, {0.5f, 1});
    auto* background = row.AddComponent<ui::Image>();
    background->sprite = "RoundedRectSmall";
    background->color = kRow;
    RowText(w, row, "Index", {12, 0}, {44, 40}, ui::TextAlign::MiddleCenter, 24)->fontRole = 'A';
    // The placeholder picture is read when the row is built, so the scene record must have it by
    // then.
    ui::Image* avatar = scene::Image(w, "Avatar", &row, Modules::scene.iconAvatarNull);
    scene::Place(avatar->gameObject(), {0, 0.5f}, {64, 0}, {48, 48}, {0, 0.5f});
    avatar->preserveAspect = true;
    RowText(w, row, "Name", {124, 0}, {190, 40}, ui::TextAlign::MiddleLeft, 22)->fontRole = 'B';
    // The box ends at 300 + 108 = 408, which leaves the same margin of 12 on the right of the 420
    // wide row as "Index" has on the left.
    RowText(w, row, "Score", {300, 0}, {108, 40}, ui::TextAlign::MiddleRight, 24);
}

}  // namespace

void RegisterLeaderboardTemplates(World& world) {
    world.RegisterPrefab(kListBlock, [](GameObject& root) {
        World& w = root.world();
        scene::Fill(&root);
        GameObject* content = scene::Object(w, "Content", &root);
        // A scroll list's content is anchored at the viewport's top-left, with its pivot there.
        auto* rect = scene::Place(content, {0, 1}, {0, 0}, {kListRowWidth, kRowHeight}, {0, 1});
        auto* scroll = root.AddComponent<ui::ScrollList>();
        scroll->content = Ref<ui::RectTransform>(rect);
        // The block starts with one row in place, matching the content's starting height of one
        // row.
        BuildRow(*w.CreateObject("Item", content->transform()));
    });
    world.RegisterPrefab(kListRow, BuildRow);
}

LeaderboardList* BuildLeaderboardList(World& w, GameObject& parent, const char* name, ScoreList list,
                                      Vec2 offset, Vec2 size) {
    GameObject* holder = scene::Object(w, name, &parent);
    scene::Place(holder, {0.5f, 0.5f}, offset, size);
    auto* component = holder->AddComponent<LeaderboardList>();
    component->list = list;
    component->blockTemplate = kListBlock;
    component->rowTemplate = kListRow;
    component->rowHeight = kRowHeight;

    // The loading panel is a sibling of the holder, not its child, so switching one on or off
    // leaves the other as it is. It shares the holder's offset and width.
    GameObject* loading = scene::Object(w, std::string(name) + "Loading", &parent);
    scene::Place(loading, {0.5f, 0.5f}, offset, {size.x, 60});
    ui::Text* caption = scene::Text(w, "TextLoading", loading, Modules::GetText("topLoading"));
    scene::Fill(caption->gameObject());
    caption->fontSize = 30;
    auto* dots = loading->AddComponent<TextLoading>();
    dots->textLoading = caption;
    component->panelLoading = loading;
    return component;
}

}  // namespace qr::leaderboard_scene
