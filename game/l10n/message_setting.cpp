/*
 * Shows the player's settings and changes them through the shared Modules::settings.
 * StartShowMessage writes the captions and values, places the slider and flips the rows where the
 * language's direction calls for it; a language change runs it again through UpdateLanguages. The
 * toggles follow one pattern: change the field, rewrite its value text, apply any side effect,
 * save, then play the click. Quitting first sends an active paused run home, then calls the host.
 * MissingWiring reports unset references by name.
 */
#include "game/l10n/message_setting.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/l10n/language_looks.h"
#include "game/l10n/message_list_language.h"
#include "game/state/back_key.h"
#include "game/state/host_calls.h"
#include "game/state/languages.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {
namespace {

// A caption in the current language: font A first, then its text.
void Caption(const Ref<ui::Text>& text, std::string_view key) {
    if (ui::Text* t = text.Get()) {
        t->fontRole = 'A';
        t->SetText(Modules::GetText(key));
    }
}

void Value(const Ref<ui::Text>& text, std::string value) {
    if (ui::Text* t = text.Get()) {
        t->fontRole = 'A';
        t->SetText(std::move(value));
    }
}

std::string OnOff(int value) {
    return Modules::GetText(value == 1 ? "menuOn" : "menuOff");
}

// The scale counts reductions, so 2 is the low level, 1 medium, and 0 or any other number high.
std::string EffectLevel(int value) {
    return Modules::GetText(value == 2 ? "menuLow" : value == 1 ? "menuMedium" : "menuHigh");
}

// Swaps a rect to the other side of its parent: anchors, pivot and position mirrored left to right.
void MirrorRect(ui::RectTransform& rect) {
    // The old anchors are copied first because the new minimum comes from the old maximum and the
    // other way round. Anchors 0 to 0.25 with pivot 0 and x 10 become 0.75 to 1 with pivot 1 and x
    // -10; a second call restores them.
    const Vec2 position = rect.anchoredPosition();
    const Vec2 min = rect.anchorMin, max = rect.anchorMax;
    rect.anchorMin.x = 1 - max.x;
    rect.anchorMax.x = 1 - min.x;
    rect.pivot.x = 1 - rect.pivot.x;
    rect.SetAnchoredPosition({-position.x, position.y});
}

// Left and right swap while the height stays; centred alignments come back unchanged. Applying it
// twice gives the first alignment again, so one function serves both directions.
ui::TextAlign MirrorAlign(ui::TextAlign align) {
    switch (align) {
        case ui::TextAlign::UpperLeft:
            return ui::TextAlign::UpperRight;
        case ui::TextAlign::UpperRight:
            return ui::TextAlign::UpperLeft;
        case ui::TextAlign::MiddleLeft:
            return ui::TextAlign::MiddleRight;
        case ui::TextAlign::MiddleRight:
            return ui::TextAlign::MiddleLeft;
        case ui::TextAlign::LowerLeft:
            return ui::TextAlign::LowerRight;
        case ui::TextAlign::LowerRight:
            return ui::TextAlign::LowerLeft;
        default:
            return align;
    }
}

}  // namespace

void MessageSetting::StartShowMessage() {
    // Also reached on a language change, so the back key is ignored for that frame too.
    openedFrame_ = time().frameCount();
    const int i = Modules::settings.indexLanguage;
    if (ui::Image* flag = iconFlag.Get(); flag && i >= 0 && static_cast<std::size_t>(i) < listIconLang.size())
        flag->sprite = listIconLang[static_cast<std::size_t>(i)];
    Caption(textTitle, "menuSetting");
    Caption(textLanguage, "menuLanguage");
    Caption(textBGMusic, "menuBGMusic");
    Caption(textAGMusic, "menuActionSound");
    Caption(textLevelEffect, "menuLevelEffect");
    Caption(textSkyEffect, "menuSkyEffect");
    Caption(textSensitivity, "menuSensitivity");
    Caption(textCompetitor, "menuCompititor");
    Caption(textCurvedWorld, "menuCurvedWorld");
    Caption(textButtonPrivacyPolicy, "menuPrivacyPolicy");
    Caption(textButtonQuitGame, "menuQuitGame");
    Caption(textButtonCustomerService, "menuCustomerService");
    WriteValues();
    ApplyDirection();
    if (ui::Slider* slider = sliderSensitivity.Get()) {
        // A stored 45 puts the slider at 0.45. The flag makes SliderSensitivity return at once
        // should setting the value call it, so showing the box neither changes nor saves the
        // setting.
        showingSlider_ = true;
        slider->SetValueWithoutNotify(static_cast<float>(Modules::settings.valueSensitivity) / 100.0f);
        showingSlider_ = false;
    }
}

void MessageSetting::WriteValues() {
    const Settings& s = Modules::settings;
    Value(valueLanguage, std::string(Languages::Code(s.indexLanguage)));
    Value(valueVolumeBG, OnOff(s.volumeBackground));
    Value(valueVolumeAT, OnOff(s.volumeAction));
    Value(valueReducedEffect, EffectLevel(s.reducedEffect));
    Value(valueSkyEffect, OnOff(s.skyEffect));
    Value(valueCountryEnemy, Modules::GetText(s.countryEnemy == 1 ? "menuCountry" : "menuFriend"));
    Value(valueCurvedWorld, OnOff(s.curvedWorld));
}

// A language written right to left reads its rows from the right: each caption goes to the right side
// (aligned right) and each value or control to the left; the slider fills from the right.
void MessageSetting::ApplyDirection() {
    const bool rightToLeft = LookOf(Modules::settings.indexLanguage).rightToLeft;
    GameObject* container = rows.Get();
    // Mirroring is a toggle, so it runs only when the wanted direction differs from the current
    // one. Going from English to Arabic flips the rows, opening the box again in Arabic leaves
    // them, and going back to English flips them back.
    if (!container || rightToLeft == mirrored_) return;
    mirrored_ = rightToLeft;
    for (Transform* row : container->transform()->children())
        for (Transform* part : row->children()) {
            if (auto* rect = part->gameObject()->GetComponent<ui::RectTransform>()) MirrorRect(*rect);
            if (auto* text = part->gameObject()->GetComponent<ui::Text>())
                text->alignment = MirrorAlign(text->alignment);
            // The fill direction is set outright rather than swapped, so it does not depend on the
            // slider's earlier direction.
            if (auto* slider = part->gameObject()->GetComponent<ui::Slider>())
                slider->direction =
                    rightToLeft ? ui::Slider::Direction::RightToLeft : ui::Slider::Direction::LeftToRight;
        }
}

void MessageSetting::PlayButtonSound() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

void MessageSetting::ButtonLanguageClick() {
    PlayButtonSound();
    GameObject* box = listLanguages.Get();
    if (!box) return;
    box->SetActive(true);
    FireTrigger(*box, "TriOpen");
    if (auto* languages = box->GetComponent<MessageListLanguage>()) languages->StartShowMessage();
}

void MessageSetting::ButtonVolumeBGClick() {
    Settings& s = Modules::settings;
    // Anything but 1 becomes 1, matching OnOff, which shows such numbers as off.
    s.volumeBackground = s.volumeBackground == 1 ? 0 : 1;
    Value(valueVolumeBG, OnOff(s.volumeBackground));
    // The music starts again at the new volume, on the object that plays it.
    if (GameObject* screen = mainScreen.Get())
        Modules::PlayAudioClipLoop(Modules::sounds.audioBackgrond, screen->transform());
    Modules::SaveSettingValue();
    PlayButtonSound();
}

void MessageSetting::ButtonVolumeATClick() {
    Settings& s = Modules::settings;
    s.volumeAction = s.volumeAction == 1 ? 0 : 1;
    Value(valueVolumeAT, OnOff(s.volumeAction));
    Modules::SaveSettingValue();
    PlayButtonSound();  // heard only when the sounds were just switched on
}

void MessageSetting::ButtonReducedEffects() {
    Settings& s = Modules::settings;
    // Each click goes one step down and wraps: 2, 1, 0, then 2 again, shown as low, medium, high,
    // low. A number outside the range becomes 2.
    s.reducedEffect = s.reducedEffect == 2 ? 1 : s.reducedEffect == 1 ? 0 : 2;
    Value(valueReducedEffect, EffectLevel(s.reducedEffect));
    Modules::SaveSettingValue();  // the track and the sky read it when they next reset or draw
    PlayButtonSound();
}

void MessageSetting::ButtonCountryEnemy() {
    Settings& s = Modules::settings;
    s.countryEnemy = s.countryEnemy == 0 ? 1 : 0;
    Value(valueCountryEnemy, Modules::GetText(s.countryEnemy == 1 ? "menuCountry" : "menuFriend"));
    Modules::SaveSettingValue();
    PlayButtonSound();
}

void MessageSetting::ButtonCurvedWorld() {
    Settings& s = Modules::settings;
    // The field changed here is the saved number; the member curvedWorld, used below, is the scene
    // object it shows or hides.
    s.curvedWorld = s.curvedWorld == 1 ? 0 : 1;
    Value(valueCurvedWorld, OnOff(s.curvedWorld));
    // The bend controller switches the renderer's bend off when it is hidden, and on when it is shown.
    if (GameObject* bend = curvedWorld.Get()) bend->SetActive(s.curvedWorld == 1);
    Modules::SaveSettingValue();
    PlayButtonSound();
}

void MessageSetting::SliderSensitivity() {
    const ui::Slider* slider = sliderSensitivity.Get();
    if (!slider || showingSlider_) return;
    // The setting is a whole percentage. Rounding matters: 0.29 as a float times 100 is just under
    // 29, and truncating would store 28.
    Modules::settings.valueSensitivity = Mathf::RoundToInt(static_cast<double>(slider->value()) * 100.0);
    if (GameObject* screen = mainScreen.Get())
        if (auto* thresholds = screen->GetComponent<ISwipeThresholds>()) thresholds->UpdateValueSensitivity();
    Modules::SaveSettingValue();
}

void MessageSetting::ButtonPrivacyPolicy() {
    PlayButtonSound();
    Modules::Service<IHostCalls>().YinSi();
}

void MessageSetting::ButtonCustomerService() {
    PlayButtonSound();
    Modules::Service<IHostCalls>().KeFu();
}

// Goes the same way as QuitGAME, so a paused run is ended here too before the host is asked.
void MessageSetting::ButtonQuitGame() {
    PlayButtonSound();
    QuitGAME();
}

void MessageSetting::QuitGAME() {
    // Over a paused run the run ends as Home ends it, so its coins and best score are banked before the
    // host may end the process; a quit dialog the player cancels leaves them on the menu, banked once.
    if (GameObject* pause = pauseBox.Get(); pause && pause->activeInHierarchy())
        if (auto* home = pause->GetComponent<IRunHome>()) home->ButtonHomeClick();
    Log::Info("退出");
    Modules::Service<IHostCalls>().QuitM();
}

void MessageSetting::ButtonCloseMessage() {
    PlayButtonSound();
    FireTrigger(*gameObject(), "TriClose");
}

// Closes through ButtonCloseMessage, so the back key gives the same sound and trigger as the close
// button.
void MessageSetting::Update() {
    if (time().frameCount() != openedFrame_ && TakeBackKeyFor(*gameObject())) ButtonCloseMessage();
}

std::vector<std::string> MessageSetting::MissingWiring() const {
    std::vector<std::string> missing;
    // Names are collected in the order of the checks, and an empty list means nothing needed is
    // unset. iconFlag and rows are not asked for: the box works without them, merely skipping the
    // flag and the mirroring.
    auto need = [&missing](bool present, const char* name) {
        if (!present) missing.emplace_back(name);
    };
#define QR_NEED(field) need(static_cast<bool>(field), #field)
    QR_NEED(valueLanguage);
    QR_NEED(valueVolumeBG);
    QR_NEED(valueVolumeAT);
    QR_NEED(valueReducedEffect);
    QR_NEED(valueSkyEffect);
    QR_NEED(valueCountryEnemy);
    QR_NEED(valueCurvedWorld);
    QR_NEED(sliderSensitivity);
    QR_NEED(listLanguages);
    QR_NEED(curvedWorld);
    QR_NEED(textTitle);
    QR_NEED(textLanguage);
    QR_NEED(textBGMusic);
    QR_NEED(textAGMusic);
    QR_NEED(textLevelEffect);
    QR_NEED(textSkyEffect);
    QR_NEED(textSensitivity);
    QR_NEED(textCompetitor);
    QR_NEED(textCurvedWorld);
    QR_NEED(textButtonPrivacyPolicy);
    QR_NEED(textButtonQuitGame);
    QR_NEED(textButtonCustomerService);
    QR_NEED(mainScreen);
    QR_NEED(pauseBox);
#undef QR_NEED
    // These checks run only for references that are set, so an unset pauseBox is reported once, as
    // pauseBox, and one without the component as pauseBox: home.
    if (mainScreen && !mainScreen->GetComponent<ISwipeThresholds>())
        missing.emplace_back("mainScreen: swipe thresholds");
    if (pauseBox && !pauseBox->GetComponent<IRunHome>()) missing.emplace_back("pauseBox: home");
    if (listLanguages && !listLanguages->GetComponent<MessageListLanguage>())
        missing.emplace_back("listLanguages: MessageListLanguage");
    return missing;
}

}  // namespace qr
