/*
 * Builds the settings box and the language box as trees of game objects and hands their parts to
 * the components that run them. BuildSettingBoxes adds the MessageSetting first, then stacks the
 * rows, storing each caption and value text in one of its fields and wiring the tappable pills to
 * its methods. Small helpers make the repeated pieces, and Call turns a method into a click
 * handler. The language box comes last, and then the two boxes are linked to each other. Its line
 * template is registered separately, under the name the box instantiates.
 */
#include "scenes/ui_settings.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/page_main_game.h"
#include "game/l10n/button_language.h"
#include "game/l10n/message_list_language.h"
#include "game/l10n/message_setting.h"
#include "scenes/ui_builder.h"
#include "scenes/ui_dialogs.h"

namespace qr::dialogs {
namespace {

constexpr const char* kLanguageLine = "LanguageLine";

constexpr Color kGold = Color::Hex(0xFFD34D);
constexpr Color kRow = Color::Hex(0x2B3F6C, 0.55f);
constexpr Color kValue = Color::Hex(0x3F8CFF);
// For a value the player cannot change here; pills with a click handler get kValue or kBadge.
constexpr Color kValueFixed = Color::Hex(0x46505E);
constexpr Color kGreen = Color::Hex(0x33C05A);
constexpr Color kAccent = Color::Hex(0xFF8A1F);
constexpr Color kBadge = Color::Hex(0x8E5CFF);

constexpr float kBoxWidth = 440, kBoxHeight = 712;
// The three wide buttons under the rows (privacy, customer service, quit), from the box's bottom.
constexpr float kWideButtonHeight = 46, kWideButtonStep = 52, kWideButtonBottom = 34;
// Caption and value just fit side by side: the caption runs from 12 to 12 + 236 = 248, and the
// value starts at 404 - 8 - 148 = 248. Widening either one makes them overlap.
constexpr float kRowWidth = 404, kRowHeight = 50, kRowGap = 4;
constexpr float kTallRowHeight = 64;  // a caption of two lines (the rival source and its note)
constexpr float kCaptionWidth = 236, kValueWidth = 148;

// Holds the component through a Ref instead of a raw pointer, so a click that comes after the
// component is gone finds null and does nothing.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    Ref<T> ref(component);
    return [ref, method] {
        if (T* c = ref.Get()) (c->*method)();
    };
}

ui::Text* Label(World& w, const char* name, GameObject* parent, int size, int minSize, char role = 'A',
                ui::TextAlign align = ui::TextAlign::MiddleCenter, Color color = Color::White()) {
    ui::Text* text = scene::Text(w, name, parent, "");
    text->fontSize = size;
    text->minFontSize = minSize;
    text->fontRole = role;
    text->alignment = align;
    text->color = color;
    text->shadowColor = Color(0, 0, 0, 0.5f);
    return text;
}

GameObject* Picture(GameObject* object, const char* sprite, Color color) {
    auto* image = object->GetComponent<ui::Image>();
    // An Image the object already has is reused, so the object does not end up with two.
    if (!image) image = object->AddComponent<ui::Image>();
    image->sprite = sprite;
    image->color = color;
    return object;
}

// A row: a faint band with its caption on the left (start) side, below the rows above it (`top` grows).
GameObject* Row(World& w, GameObject* rows, const char* name, float& top, ui::Text*& caption,
                float height = kRowHeight) {
    GameObject* row = scene::Object(w, name, rows);
    scene::Place(row, {0.5f, 1}, {0, -top}, {kRowWidth, height}, {0.5f, 1});
    // Rows hang from the top edge, so `top` is the distance already used: the first row sits at 0,
    // the second at 54, and after the 64 high rival row at 324 the next one lands at 392.
    top += height + kRowGap;
    Picture(row, "RoundedRectSmall", kRow);
    caption = Label(w, "Caption", row, 18, 13, 'A', ui::TextAlign::MiddleLeft);
    // The height follows the row, so the tall row gives its two-line caption 60 units instead of
    // 46.
    scene::Place(caption->gameObject(), {0, 0.5f}, {12, 0}, {kCaptionWidth, height - 4}, {0, 0.5f});
    return row;
}

// The value of a row on its right (end) side: a pill button that changes it, or a plain pill.
ui::Text* RowValue(World& w, GameObject* row, std::function<void()> onClick, Color color) {
    GameObject* value = onClick ? scene::Button(w, "ButtonValue", row, std::move(onClick))->gameObject()
                                : scene::Object(w, "Value", row);
    // Sized from kRowHeight, not from the row itself: the pill stays 38 high and centred even in
    // the tall row.
    scene::Place(value, {1, 0.5f}, {-8, 0}, {kValueWidth, kRowHeight - 12}, {1, 0.5f});
    Picture(value, "Pill", color);
    ui::Text* text = Label(w, "Value", value, 18, 13);
    scene::Fill(text->gameObject(), 8, 0, 8, 0);
    return text;
}

// The handle is created after the fill so that it draws over it, and at 30 by 30 it is larger than
// the 14 high track. The slider only gets its two rects here; its range and value are not set in
// this function.
ui::Slider* RowSlider(World& w, GameObject* row) {
    GameObject* track = scene::Object(w, "Slider", row);
    scene::Place(track, {1, 0.5f}, {-14, 0}, {kValueWidth - 12, 14}, {1, 0.5f});
    Picture(track, "Pill", Color::Hex(0x0B1226, 0.9f));
    auto* slider = track->AddComponent<ui::Slider>();
    GameObject* fill = scene::Object(w, "Fill", track);
    slider->fillRect = scene::Fill(fill);
    Picture(fill, "Pill", kGreen);
    GameObject* handle = scene::Object(w, "Handle", track);
    slider->handleRect = scene::Place(handle, {0, 0.5f}, {}, {30, 30});
    Picture(handle, "Circle", Color::White());
    return slider;
}

// The language box's line: a badge with the language's code (or its flag) and the language's own name.
void BuildLanguageLine(GameObject& root) {
    World& w = root.world();
    root.AddComponent<ui::RectTransform>()->sizeDelta = {200, 60};
    auto* choose = root.AddComponent<ButtonLanguage>();
    auto* button = root.AddComponent<ui::Button>();
    button->AddListener(Call(choose, &ButtonLanguage::ClickButton));
    Picture(&root, "RoundedRectSmall", Color::Hex(0x2B3F6C, 0.9f));
    // The line fills its cell with a small gap all round.
    GameObject* avatar = scene::Object(w, "Avatar", &root);
    scene::Place(avatar, {0, 0.5f}, {10, 0}, {46, 36}, {0, 0.5f});
    Picture(avatar, "RoundedRectSmall", kBadge);
    ui::Text* code = Label(w, "Code", avatar, 17, 17);
    scene::Fill(code->gameObject());
    ui::Text* name = Label(w, "Name", &root, 22, 16, 'A', ui::TextAlign::MiddleLeft);
    // Starts 8 units after the badge, which ends at 10 + 46 = 56, and stops at 188 of the line's
    // 200.
    scene::Place(name->gameObject(), {0, 0.5f}, {64, 0}, {124, 44}, {0, 0.5f});
}

// The link back to the settings box is not made here; BuildSettingBoxes sets it on the returned
// box.
GameObject* BuildLanguageBox(World& w, GameObject* parent, PageMainGame& page, GameObject* pauseBox) {
    GameObject* box = scene::Dialog(w, "ListLanguageBox", parent);
    AttachDialogAnimator(*box, true);
    scene::Place(box, {0.5f, 0.5f}, {0, 10}, {440, 500});
    auto* languages = box->AddComponent<MessageListLanguage>();
    languages->textTitle = Label(w, "TextTitle", box, 32, 22, 'A', ui::TextAlign::MiddleCenter, kGold);
    scene::Place(languages->textTitle->gameObject(), {0.5f, 1}, {0, -40}, {320, 50});
    GameObject* content = scene::Object(w, "Content", box);
    // Room for six rows of 64 high cells, so twelve lines in two columns of 200. It ends 464 below
    // the box's top, 36 short of the bottom.
    scene::Place(content, {0.5f, 1}, {0, -80}, {400, 6 * 64.0f}, {0.5f, 1});
    languages->contentList = content;
    languages->lineTemplate = kLanguageLine;
    languages->columns = 2;
    languages->cellSize = {200, 64};
    languages->mainScreen = page.gameObject();
    languages->pauseBox = pauseBox;
    // One line is made from the template right away, so RegisterLanguageLineTemplate has to run
    // before this.
    if (GameObject* item = w.Instantiate(kLanguageLine, content->transform())) item->SetName("Item");
    if (Transform* close = box->transform()->Find("ButtonClose"))
        if (auto* button = close->gameObject()->GetComponent<ui::Button>()) {
            // Drops what the close button did until now, so one press runs only CloseListLanguage.
            button->RemoveAllListeners();
            button->AddListener(Call(languages, &MessageListLanguage::CloseListLanguage));
        }
    return box;
}

}  // namespace

void RegisterLanguageLineTemplate(World& world) {
    world.RegisterPrefab(kLanguageLine, BuildLanguageLine);
}

SettingBoxes BuildSettingBoxes(World& w, GameObject* parent, PageMainGame& page, GameObject* pauseBox,
                               GameObject* curvedWorld) {
    SettingBoxes boxes;
    GameObject* box = scene::Dialog(w, "MesSetting", parent);
    boxes.settingBox = box;
    AttachDialogAnimator(*box, true);  // it also opens over the pause box, while game time stands still
    scene::Place(box, {0.5f, 0.5f}, {0, 0}, {kBoxWidth, kBoxHeight});
    // Added before the rows, since the handlers below bind to this component.
    auto* setting = box->AddComponent<MessageSetting>();
    setting->mainScreen = page.gameObject();
    setting->pauseBox = pauseBox;
    setting->curvedWorld = curvedWorld;

    setting->textTitle = Label(w, "TextTitle", box, 34, 24, 'A', ui::TextAlign::MiddleCenter, kGold);
    scene::Place(setting->textTitle->gameObject(), {0.5f, 1}, {0, -42}, {300, 52});

    GameObject* rows = scene::Object(w, "Rows", box);
    scene::Fill(rows, 0, 0, 0, 78);
    setting->rows = rows;
    // Row overwrites this pointer on each call, so it must be stored in a field before the next
    // row is built.
    ui::Text* caption = nullptr;
    float top = 0;

    GameObject* row = Row(w, rows, "RowLanguage", top, caption);
    setting->textLanguage = caption;
    setting->valueLanguage = RowValue(w, row, Call(setting, &MessageSetting::ButtonLanguageClick), kBadge);
    // RowValue returns the text inside the pill, so the pill's own Image is found one level up.
    // That Image serves as the flag icon.
    setting->iconFlag =
        setting->valueLanguage->transform()->parent()->gameObject()->GetComponent<ui::Image>();

    row = Row(w, rows, "RowMusic", top, caption);
    setting->textBGMusic = caption;
    setting->valueVolumeBG = RowValue(w, row, Call(setting, &MessageSetting::ButtonVolumeBGClick), kValue);

    row = Row(w, rows, "RowSounds", top, caption);
    setting->textAGMusic = caption;
    setting->valueVolumeAT = RowValue(w, row, Call(setting, &MessageSetting::ButtonVolumeATClick), kValue);

    row = Row(w, rows, "RowEffects", top, caption);
    setting->textLevelEffect = caption;
    setting->valueReducedEffect =
        RowValue(w, row, Call(setting, &MessageSetting::ButtonReducedEffects), kValue);

    row = Row(w, rows, "RowSky", top, caption);
    setting->textSkyEffect = caption;
    setting->valueSkyEffect = RowValue(w, row, nullptr, kValueFixed);  // shown only

    row = Row(w, rows, "RowSensitivity", top, caption);
    setting->textSensitivity = caption;
    ui::Slider* slider = RowSlider(w, row);
    setting->sliderSensitivity = slider;
    Ref<MessageSetting> settingRef(setting);
    // Call fits only handlers without arguments, while the slider passes a number. It is dropped
    // here because SliderSensitivity takes none; the component has the slider itself in
    // sliderSensitivity.
    slider->AddListener([settingRef](float) {
        if (MessageSetting* s = settingRef.Get()) s->SliderSensitivity();
    });

    row = Row(w, rows, "RowCompetitor", top, caption, kTallRowHeight);
    setting->textCompetitor = caption;
    caption->fontSize = 16;
    caption->minFontSize = 12;  // two lines: the rival source and the note that it needs a restart
    setting->valueCountryEnemy = RowValue(w, row, Call(setting, &MessageSetting::ButtonCountryEnemy), kValue);

    row = Row(w, rows, "RowCurvedWorld", top, caption);
    setting->textCurvedWorld = caption;
    setting->valueCurvedWorld = RowValue(w, row, Call(setting, &MessageSetting::ButtonCurvedWorld), kValue);

    // `place` counts up from the bottom: quit at 34, customer service at 86, privacy at 138.
    // Buttons 46 high in steps of 52 keep a gap of 6 between them.
    auto wideButton = [&](const char* name, int place, Color color, void (MessageSetting::*onClick)()) {
        ui::Button* button = scene::Button(w, name, box, Call(setting, onClick));
        const float y = kWideButtonBottom + kWideButtonStep * static_cast<float>(place);
        scene::Place(button->gameObject(), {0.5f, 0}, {0, y}, {340, kWideButtonHeight});
        Picture(button->gameObject(), "Pill", color);
        ui::Text* text = Label(w, "Text", button->gameObject(), 22, 15);
        scene::Fill(text->gameObject(), 14, 0, 14, 0);
        return text;
    };
    setting->textButtonPrivacyPolicy =
        wideButton("ButtonPrivacyPolicy", 2, kBadge, &MessageSetting::ButtonPrivacyPolicy);
    setting->textButtonCustomerService =
        wideButton("ButtonCustomerService", 1, kValue, &MessageSetting::ButtonCustomerService);
    setting->textButtonQuitGame = wideButton("ButtonQuitGame", 0, kAccent, &MessageSetting::QuitGAME);

    if (Transform* close = box->transform()->Find("ButtonClose"))
        if (auto* button = close->gameObject()->GetComponent<ui::Button>()) {
            button->RemoveAllListeners();
            button->AddListener(Call(setting, &MessageSetting::ButtonCloseMessage));
        }

    boxes.languageBox = BuildLanguageBox(w, parent, page, pauseBox);
    setting->listLanguages = boxes.languageBox;
    // Each box needs the other, so this link waits until both exist.
    if (auto* languages = boxes.languageBox->GetComponent<MessageListLanguage>()) languages->settingBox = box;
    return boxes;
}

}  // namespace qr::dialogs
