/*
 * Shows one pack on its button and asks for that pack's video when pressed. Fill must run first,
 * because OnClick knows the pack only by the ID stored there; calling Fill again redraws the texts
 * in the current language.
 */
#include "game/host/product_button.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/host/purchaser.h"
#include "game/state/modules.h"
#include "game/state/video_rewards.h"

namespace qr {
namespace {

void SetText(const Ref<ui::Text>& text, std::string value, char role) {
    if (ui::Text* t = text.Get()) {
        t->fontRole = role;
        t->SetText(std::move(value));
    }
}

}  // namespace

void ProductButton::Fill(const ProductIAP& product) {
    productID = product.ID;
    Name = product.Name;
    // The title is a row of a text table: indexTitle 2 looks up the key "shopPackage[2]".
    SetText(textTitle, Modules::GetText("shopPackage[" + std::to_string(product.indexTitle) + "]"), 'A');
    const bool coins = product.Type == ModificationType::Coin;
    // Picks the singular or plural word, so 1 reads as the singular and 2 or more as the plural.
    const bool many = product.Count >= 2;
    const char* kind = coins ? (many ? "shopCoins" : "shopCoin") : (many ? "shopKeys" : "shopKey");
    SetText(textCount, std::to_string(product.Count) + " " + Modules::GetText(kind), 'A');
    SetText(textPrice, Modules::GetText("shopFreeVideo"), 'A');
    SetText(textButton, Modules::GetText("shopButtonBuy"), 'A');
    if (ui::Image* picture = image.Get()) picture->sprite = product.Image;
    if (ui::Image* sale = iconSale.Get()) {
        sale->sprite = product.iconSale;
        // A pack without a sale sprite hides the badge, also on a button that showed one before.
        sale->SetEnabled(!product.iconSale.empty());
    }
}

void ProductButton::OnClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    // A button that was never filled clicks but asks for nothing.
    if (productID.empty()) return;
    Modules::Service<IVideoRewards>().GameVideo(productID);
}

}  // namespace qr
