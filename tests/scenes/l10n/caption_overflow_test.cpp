// Every caption of the real main scene fits its widget in every language. The test builds the scene in
// each language, opens everything the scene holds (each hidden page, dialog and panel is shown, so the
// captions a page sets when it opens are set), re-captions what follows the language, fills the texts the
// game writes while it runs with each entry they can show, and lays every text out with the real fonts:
// a text wider than its rect, or taller than its rect where it has several lines, after its own fitting
// rule (best fit down to its floor, wrapping), is a failure naming the language, the object and the text.
// The texts the pages write as the player uses them are laid out with each entry they can show. Pages and
// dialogs added to the scene later are walked the same way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/l10n/message_list_language.h"
#include "game/state/languages.h"
#include "game/state/modules.h"
#include "game/state/settings_api.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

// The smallest size a caption may be drawn at on the 480 x 800 screen, whatever its floor says.
constexpr float kSmallestReadableSize = 12;

std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// The size of the rect a text is laid out in: its own, or that of the nearest parent with one.
bool BoxOf(const GameObject& object, Vec2& box) {
    for (const Transform* t = object.transform(); t; t = t->parent())
        if (const auto* rect = t->gameObject()->GetComponent<ui::RectTransform>()) {
            box = {rect->rect().width, rect->rect().height};
            return box.x > 0 && box.y > 0;
        }
    return false;
}

// Texts the game writes while it runs rather than when a page opens, with every text each can show.
struct WrittenText {
    const char* path;
    std::vector<std::function<std::string()>> contents;
};

std::function<std::string()> Key(const char* key) {
    return [key] { return Modules::GetText(key); };
}

std::vector<WrittenText> TextsWrittenDuringARun() {
    return {
        {"Canvas/Panels/PanelGameGuide/TextGuide",
         {Key("playSwipeLeft"), Key("playSwipeRight"), Key("playSwipeUp"), Key("playSwipeDown"),
          Key("playUseHoverboard"), Key("playUseHoverbike"), Key("playBeginMove")}},
        {"Canvas/Panels/PanelTextEffectBonus/Texts/TextUpper", {Key("playBonus")}},
        {"Canvas/Panels/PanelTextEffectBonus/Texts/TextLower", {Key("playRoad")}},
        {"Canvas/Panels/PanelTextEffectWinLose/Texts/TextMain", {Key("playYouWin"), Key("playYouLose")}},
        {"Canvas/Panels/PanelTextEffectWinLose/Texts/TextTitle", {[] {
             std::string title = Modules::GetText("playWinXTimes");
             title.replace(title.find('?'), 1, "30");
             return title;
         }}},
        {"Canvas/Panels/PanelTextEffectWinLose/Texts/TextBonus",
         {[] { return "+16000 " + Modules::GetText("playCoins"); }}},
        {"Canvas/Dialogs/MesNotEnoughKey/TextNeedKeys",
         {[] { return Modules::GetText("playKeyNeed") + " 128"; }}},
        {"Canvas/Panels/PanelHighScoreNow/TextHighScore", {Key("playHighScore")}},
        {"Canvas/Dialogs/MesCountTime/TextStartIn", {Key("playStartIn")}},
        {"Canvas/Dialogs/MesSaveMeBox/TextSaveMe", {Key("playSaveMe")}},
    };
}

// Texts the pages write as the player uses them (the entry looked at, the answer to a purchase, the reward
// revealed, a video's progress), with every text each can show.
std::vector<WrittenText> TextsWrittenOnThePages() {
    const auto rows = [](const char* key, int count) {
        std::vector<std::function<std::string()>> contents;
        for (int i = 0; i < count; ++i)
            contents.emplace_back(
                [row = std::string(key) + "[" + std::to_string(i) + "]"] { return Modules::GetText(row); });
        return contents;
    };
    const auto rewardTitles = [] {
        const char* amounts[] = {"1000 ", "3 ", "3x ", "2x ", "2x "};
        std::vector<std::function<std::string()>> contents;
        for (int i = 0; i < 5; ++i)
            contents.emplace_back([i, amount = amounts[i]] {
                return amount + Modules::GetText("otherNameItemBonus[" + std::to_string(i) + "]");
            });
        return contents;
    };
    const auto value = [](const char* path) {
        return WrittenText{path, {Key("heroSelected"), Key("heroUnlocked"), Key("heroNotEnough"), [] {
                                      return std::string("150000");
                                  }}};
    };
    return {
        {"ContainHeroConstruct/Canvas/PanelBuyHero/Card/TextNote", rows("heroInfoHero", 7)},
        {"ContainHeroConstruct/Canvas/PanelBuySkis/Card/TextNote", rows("heroInfoHoverboard", 10)},
        value("ContainHeroConstruct/Canvas/PanelBuyHero/ButtonCoin/Text"),
        value("ContainHeroConstruct/Canvas/PanelBuySkis/ButtonCoin/Text"),
        {"ContainOpenBox/Canvas/TextStatus", {Key("otherTapOpen"), Key("otherTapContinue")}},
        {"ContainOpenBox/Canvas/TextTitleItem", rewardTitles()},
        {"ContainOpenBox/Canvas/TextNoteItem", rows("otherInfoItemBonus", 5)},
        {"ContainShopItem/Canvas/PanelBuyItem/Item2/TextNote",
         {[] { return Modules::GetText("shopTotal") + " 99"; }, Key("shopNotEnough"), Key("shopMaxNumber")}},
        {"ContainShopItem/Canvas/PanelUpgrades/Upgrade0/TextNote",
         {Key("shopNotEnough"), Key("shopMaxLevel")}},
        {"Canvas/Dialogs/GetSkisBox/ButtonViewAds/Text", {Key("menuClickView"), Key("menuPleaseWait")}},
        {"Canvas/Dialogs/VideoCard/Panel/TextNote", {Key("videoCardNote"), Key("videoCardDone")}},
        {"ContainAchievement/Canvas/Lists/ParentListFriend/PanelFBLogin/TextNotice",
         {Key("socialLogInFirst")}},
    };
}

GameObject* FindIncludingHidden(World& world, std::string_view path) {
    const std::size_t slash = path.find('/');
    for (const auto& owned : world.objects()) {
        GameObject* object = owned.get();
        if (object->transform()->parent() || object->name() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return object;
        if (Transform* found = object->transform()->Find(path.substr(slash + 1))) return found->gameObject();
    }
    return nullptr;
}

class CaptionOverflow : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        Modules::settings.indexLanguage = GetParam();
        world = std::make_unique<World>(7);
        Modules::world = world.get();
        RegisterGameScenes(*world);
        ASSERT_TRUE(world->LoadSceneNow("MainGame"));
        world->Step(1.0f / 60);
    }
    void TearDown() override {
        world.reset();
        Modules::world = nullptr;
        Modules::RestoreInitialValues();
    }

    // Shows every hidden object that holds a text, so each page and dialog sets its captions as it opens.
    void OpenEverything() {
        std::vector<GameObject*> hidden;
        for (const auto& owned : world->objects())
            if (owned->GetComponent<ui::Text>())
                for (Transform* t = owned->transform(); t; t = t->parent())
                    if (!t->gameObject()->activeSelf()) hidden.push_back(t->gameObject());
        for (GameObject* object : hidden)
            object->SetActive(true);
        world->Step(1.0f / 60);
        // Whatever follows the language sets its captions again, and the language box fills its lines.
        for (const auto& owned : world->objects()) {
            std::vector<Component*> components;
            owned->GetComponents(components);
            for (Component* c : components) {
                if (auto* captions = dynamic_cast<ILanguageCaptions*>(c)) captions->UpdateLanguages();
                if (auto* languages = dynamic_cast<MessageListLanguage*>(c)) languages->StartShowMessage();
            }
        }
        // The dialogs' opening animations are over and nothing closed what was opened.
        for (GameObject* object : hidden)
            object->SetActive(true);
        world->Step(1.0f / 60);
    }

    // Fails for the text if it does not fit; returns whether it was measured.
    bool Check(const ui::Text& text, const std::string& shown) {
        Vec2 box;
        if (shown.empty() || !BoxOf(*text.gameObject(), box)) return false;
        const ui::TextExtent extent = world->System<ui::UiSystem>().MeasureText(text, box);
        const std::string where = std::string(Languages::Code(GetParam())) + " " + PathOf(*text.gameObject());
        EXPECT_TRUE(extent.fits) << where << ": \"" << shown << "\" at size " << extent.fontSize << " takes "
                                 << extent.width << " x " << extent.height << " in " << extent.lines
                                 << " line(s) of a rect " << box.x << " x " << box.y;
        EXPECT_GE(extent.fontSize, kSmallestReadableSize)
            << where << ": \"" << shown << "\" shrinks to " << extent.fontSize << ", too small to read";
        return true;
    }

    std::unique_ptr<World> world;
};

TEST_P(CaptionOverflow, EveryCaptionOfEveryPageAndDialogFitsItsWidget) {
    OpenEverything();
    world->System<ui::UiSystem>().Layout();
    int measured = 0;
    for (const auto& owned : world->objects())
        if (const auto* text = owned->GetComponent<ui::Text>()) measured += Check(*text, text->text());
    std::vector<WrittenText> allWritten = TextsWrittenDuringARun();
    for (WrittenText& onPages : TextsWrittenOnThePages())
        allWritten.push_back(std::move(onPages));
    for (const WrittenText& written : allWritten) {
        GameObject* object = FindIncludingHidden(*world, written.path);
        ASSERT_NE(object, nullptr) << written.path << " is not in the scene";
        auto* text = object->GetComponent<ui::Text>();
        ASSERT_NE(text, nullptr) << written.path;
        for (const auto& content : written.contents) {
            const std::string shown = content();
            text->SetText(shown);
            measured += Check(*text, shown);
        }
    }
    EXPECT_GT(measured, 60) << "the walk reached the scene's texts";
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, CaptionOverflow, ::testing::Range(0, Languages::kCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(Languages::Code(info.param));
                         });

}  // namespace
}  // namespace qr
