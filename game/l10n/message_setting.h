// MessageSetting: the settings box. It shows each setting with its caption and value in the current
// language and changes them: music and game sounds on and off, the level of effects, the sky effect (shown
// only), the swipe sensitivity, the rival source, the world bend, the privacy and customer-service pages
// (through the host calls) and quitting (through the host's quit dialog). Every change takes effect and is
// saved at once (Modules::SaveSettingValue). It opens from the main screen and from the pause box; quitting
// over a paused run banks the run first, as the pause box's Home does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/state/settings_api.h"

namespace qr {

namespace ui {
class Image;
class Slider;
class Text;
}  // namespace ui

class MessageSetting : public IMessageSetting, public ILanguageCaptions {
  public:
    // ---- scene references ----
    Ref<ui::Text> valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect,
        valueCountryEnemy, valueCurvedWorld;
    Ref<ui::Image> iconFlag;  // the current language's flag or badge
    // Flag pictures by language; a language past the end keeps the badge's own picture.
    std::vector<std::string> listIconLang;
    Ref<ui::Slider> sliderSensitivity;
    Ref<GameObject> listLanguages;  // the language box
    Ref<GameObject> curvedWorld;    // carries the world-bend controller; shown while the bend is on
    Ref<ui::Text> textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect,
        textSensitivity, textCompetitor, textCurvedWorld, textButtonPrivacyPolicy, textButtonQuitGame,
        textButtonCustomerService;
    // The main screen: its swipe thresholds follow the sensitivity and its object plays the menu music.
    Ref<GameObject> mainScreen;
    // The pause box: a run paused under this box ends through its Home before the game quits.
    Ref<GameObject> pauseBox;
    // The rows of caption and value; they swap sides for a language written right to left.
    Ref<GameObject> rows;

    // ---- operations bound to the box's controls ----
    void StartShowMessage() override;
    void UpdateLanguages() override { StartShowMessage(); }
    void ButtonLanguageClick();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    void ButtonCountryEnemy();
    void ButtonCurvedWorld();
    void SliderSensitivity();
    void ButtonPrivacyPolicy();
    // The customer-service page, through the host (KeFu), as the main screen's own button opens it.
    void ButtonCustomerService();
    // Quits at once (the desktop's own quit); not bound by the scene, which asks the host (QuitGAME).
    void ButtonQuitGame();
    // Asks the host application for its quit dialog, after banking a run paused under the box.
    void QuitGAME();
    void ButtonCloseMessage();

    void Update() override;

    // The scene references the box needs that the scene did not set, by field name.
    std::vector<std::string> MissingWiring() const;

  private:
    void WriteValues();
    void ApplyDirection();
    void PlayButtonSound();

    bool showingSlider_ = false;  // StartShowMessage is setting the slider: not the player moving it
    std::uint64_t openedFrame_ = ~std::uint64_t{0};  // the back key that opened the box must not close it
    bool mirrored_ = false;                          // the rows stand right to left
};

}  // namespace qr
