/*
 * Fills a shelf with one button per matching pack and refreshes those buttons when the language
 * changes. Start creates them as children of this object, and UpdateLanguage finds them there
 * again, pairing button and pack by product ID.
 */
#include "game/host/initialize_purchaser_button.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/host/product_button.h"

namespace qr {

void InitializePurchaserButton::Start() {
    Purchaser* packs = purchaser.Get();
    if (!packs || itemButton.empty()) return;
    int placed = 0;
    for (const ProductIAP& product : packs->productIAP) {
        // Skipped packs don't advance `placed`, so the shelf has no gaps: at spacing 120 the third
        // matching pack sits at -240.
        if (product.Type != Type) continue;
        GameObject* button = world().Instantiate(itemButton, transform());
        if (!button) return;
        button->SetName("Pack" + std::to_string(placed));
        button->transform()->SetLocalPosition({0, -spacing * static_cast<float>(placed), 0});
        if (auto* pack = button->GetComponent<ProductButton>()) pack->Fill(product);
        ++placed;
    }
}

void InitializePurchaserButton::UpdateLanguage() {
    Purchaser* packs = purchaser.Get();
    if (!packs) return;
    std::vector<ProductButton*> buttons;
    gameObject()->GetComponentsInChildren(buttons, true);
    // Fill sets the same ID again, so if two packs share an ID, the later one is what the button
    // shows.
    for (ProductButton* button : buttons)
        for (const ProductIAP& product : packs->productIAP)
            if (product.ID == button->productID) button->Fill(product);
}

}  // namespace qr
