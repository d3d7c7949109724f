// The templates the pages instantiate, and the video-pack button of the shop's shelves.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/host/product_button.h"
#include "scenes/pages/page_kit.h"
#include "scenes/pages/pages.h"
#include "scenes/ui_builder.h"

namespace qr::pages {

void RegisterPackTemplates(World& world) {
    world.RegisterPrefab("VideoPackButton", [](GameObject& root) {
        World& w = root.world();
        scene::Place(&root, {0.5f, 0.5f}, {}, {224, 66});
        auto* image = root.AddComponent<ui::Image>();
        image->sprite = "RoundedRect";
        image->color = kBlue;
        auto* pack = root.AddComponent<ProductButton>();
        pack->image = Picture(w, &root, "Image", "IconCoin", {0, 0.5f}, {36, 0}, {48, 48});
        // Three lines one under the other, clear of each other in every script: the pack's name, the
        // amount, the price.
        pack->textTitle =
            Label(w, &root, "TextTitle", "", {0, 1}, {126, -14}, {150, 20}, 13, Color(1, 1, 1, 0.85f));
        pack->textCount = Label(w, &root, "TextCount", "", {0, 0.5f}, {126, 0}, {150, 22}, 19, kGold);
        GameObject* price = scene::Object(w, "Price", &root);
        scene::Place(price, {0, 0}, {126, 12}, {120, 20});
        Picture(w, price, "IconVideo", "IconVideo", {0, 0.5f}, {12, 0}, {22, 22});
        pack->textPrice = Label(w, price, "TextPrice", "FREE", {0, 0.5f}, {70, 0}, {90, 22}, 15);
        pack->iconSale = Picture(w, &root, "Sale", "", {1, 1}, {-10, -10}, {30, 30});
        auto* button = root.AddComponent<ui::Button>();
        button->AddListener(Call(pack, &ProductButton::OnClick));
    });
}

void RegisterPageTemplates(World& world) {
    RegisterEntryTemplates(world);
    RegisterBoxTemplates(world);
    RegisterPackTemplates(world);
}

}  // namespace qr::pages
