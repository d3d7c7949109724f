/*
 * Builds a grid of language lines and carries out the choice of one. StartShowMessage keeps the
 * line named Item, destroys the other lines and makes fresh ones, handing each button its language
 * index and this box. ChangeLanguage writes the choice to the shared settings, saves it, switches
 * the canvas and only then has the other boxes rewrite their captions. Both ways of closing fire
 * the same trigger and click sound.
 */
#include "game/l10n/message_list_language.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/l10n/button_language.h"
#include "game/l10n/language_looks.h"
#include "game/state/back_key.h"
#include "game/state/languages.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"
#include "game/state/settings_api.h"

namespace qr {
namespace {

GameObject* Child(GameObject* parent, std::string_view name) {
    Transform* t = parent ? parent->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void Recaption(const Ref<GameObject>& object) {
    if (GameObject* o = object.Get())
        if (auto* captions = o->GetComponent<ILanguageCaptions>()) captions->UpdateLanguages();
}

}  // namespace

// Index 0 must keep the plain name Item, because StartShowMessage looks the template up by that
// name at the next opening.
std::string MessageListLanguage::LineName(int indexLang) {
    return indexLang == 0 ? "Item" : "Item" + std::string(Languages::Code(indexLang));
}

void MessageListLanguage::StartShowMessage() {
    openedFrame_ = time().frameCount();
    if (ui::Text* title = textTitle.Get()) {
        title->fontRole = 'A';
        title->SetText(Modules::GetText("menuLanguage"));
    }
    GameObject* content = contentList.Get();
    GameObject* item = Child(content, "Item");
    if (!item) return;
    // Lines of an earlier opening go (the template stays), so opening twice leaves one line per language.
    std::vector<Transform*> children = content->transform()->children();
    // The list walked here is a copy, so destroying lines cannot disturb the loop.
    for (Transform* child : children)
        if (child->gameObject() != item) world().Destroy(child->gameObject());

    // This advances only for lines really made, so a skipped language leaves no hole in the grid.
    int place = 0;
    for (int i = 0; i < Languages::kCount; ++i) {
        if (!Languages::Supported(i)) continue;
        GameObject* line = i == 0 ? item : world().Instantiate(lineTemplate, content->transform());
        if (!line) continue;
        line->SetName(LineName(i));
        if (auto* rect = line->GetComponent<ui::RectTransform>()) {
            // With the default 2 columns, 200 by 60 cells and a gap of 8, place 3 is column 1, row
            // 1: a 192 by 52 line at x 204, y -64. A column count below 1 is taken as 1, which
            // avoids dividing by zero.
            const int column = place % std::max(columns, 1), row = place / std::max(columns, 1);
            rect->anchorMin = rect->anchorMax = {0, 1};
            rect->pivot = {0, 1};
            rect->sizeDelta = {cellSize.x - cellGap, cellSize.y - cellGap};
            rect->SetAnchoredPosition({static_cast<float>(column) * cellSize.x + cellGap * 0.5f,
                                       -static_cast<float>(row) * cellSize.y - cellGap * 0.5f});
        }
        ++place;
        if (GameObject* avatar = Child(line, "Avatar")) {
            if (auto* image = avatar->GetComponent<ui::Image>();
                image && static_cast<std::size_t>(i) < listIconLang.size())
                image->sprite = listIconLang[static_cast<std::size_t>(i)];
            if (GameObject* code = Child(avatar, "Code"))
                if (auto* text = code->GetComponent<ui::Text>())
                    text->SetText(std::string(Languages::Code(i)));
        }
        // Each name in its own language's font A, whatever the language of the game is now.
        if (GameObject* name = Child(line, "Name"))
            if (auto* text = name->GetComponent<ui::Text>()) {
                text->fontRole = 'A';
                text->language = std::string(LookOf(i).tag);
                text->SetText(std::string(Languages::listLanguage[static_cast<std::size_t>(i)]));
            }
        if (auto* button = line->GetComponent<ButtonLanguage>()) {
            button->indexLang = i;
            button->listLanguageBox = gameObject();
        }
    }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    if (!Languages::Supported(indexLang)) return;
    // The index is set first because saving, the canvas and the captions below all work from it.
    Modules::settings.indexLanguage = indexLang;
    // A language picked here wins over the device's from now on, like one adopted from the device.
    Modules::settings.autoCheckLang = 0;
    Modules::SaveSettingValue();
    Modules::Save(Modules::settings.autoCheckLang);
    ApplyLanguageToCanvas(world());
    // For a MessageSetting this runs StartShowMessage again, which also refreshes its flag, values
    // and row direction.
    Recaption(settingBox);
    Recaption(pauseBox);
    Recaption(mainScreen);
    FireTrigger(*gameObject(), "TriClose");
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

void MessageListLanguage::CloseListLanguage() {
    FireTrigger(*gameObject(), "TriClose");
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

// In the opening frame the first test fails and the back key is not even asked for.
void MessageListLanguage::Update() {
    if (time().frameCount() != openedFrame_ && TakeBackKeyFor(*gameObject())) CloseListLanguage();
}

}  // namespace qr
