/*
 * Runs the page that shows scores, coins and the leaderboards, after a run or from the menus.
 * CallStart must come first on each opening: it picks run or saved totals, sets the double-coins
 * offer, places the hero, starts the score poller and opens the country tab. The offer lives in
 * offerOpen_ and runCoins_: DoubleCoins asks for a video, and its callback reaches CallReward,
 * which closes the offer and pays. Update turns the back key into the home button, and OnDisable
 * stops the blinking that CallStart may have begun.
 */
#include "game/core/page_achievement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/message_profile.h"
#include "game/core/text_loading.h"
#include "game/economy/catalogue.h"
#include "game/platform/pointer_input.h"
#include "game/runner/hero_controller.h"
#include "game/services/friends_list.h"
#include "game/services/leaderboard_list.h"
#include "game/state/back_key.h"
#include "game/state/host_calls.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/video_rewards.h"
#include "game/track/effect_up_score.h"
#include "game/track/score_text.h"

namespace qr {
namespace {

constexpr Color kTabOpen = Color::Hex(0x8E5CFF);
constexpr Color kTabClosed = Color::Hex(0x2B3F6C);

// An unset reference is skipped, here and in the helpers below, so a scene without one of these
// objects still runs the rest of the page.
void Show(const Ref<GameObject>& object, bool value) {
    if (GameObject* o = object.Get()) o->SetActive(value);
}

void SetText(const Ref<ui::Text>& text, std::string value) {
    if (ui::Text* t = text.Get()) t->SetText(std::move(value));
}

// Reuses the effect already on the text, so reopening the page does not stack several counters on
// one caption. The duration is set before StartEffect.
void CountUp(const Ref<ui::Text>& text, float value) {
    ui::Text* t = text.Get();
    if (!t) return;
    auto* effect = t->GetComponent<EffectUpScore>();
    if (!effect) effect = t->gameObject()->AddComponent<EffectUpScore>();
    effect->timeEffect = 30;
    effect->StartEffect(value);
}

// Adds in 64 bits and then clamps to the int range, since the plain int sum could overflow. For
// example, 2147483000 + 1000 gives 2147483647 instead of a negative total; a sum below zero
// becomes 0.
int AddSaturating(int total, int amount) {
    const std::int64_t sum = std::int64_t{total} + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace

void PageAchievement::UpdateLanguages() {
    for (const Caption& caption : captions)
        if (ui::Text* text = caption.text.Get()) {
            text->fontRole = caption.fontRole;
            text->SetText(Modules::GetText(caption.key));
        }
}

// Rebuilds the page from the current state, so it can run again for every opening. It reads
// showScorePlay near the top and clears it further down; the order matters, because that flag
// decides both the numbers shown and whether the offer opens.
void PageAchievement::CallStart() {
    UpdateLanguages();
    // A blink still pending from an earlier opening would otherwise repaint the button after the
    // offer has been closed below.
    CancelInvoke(&PageAchievement::BlinkDoubleCoin);

    const RunState& run = Modules::run;
    const PlayerProfile& profile = Modules::profile;
    float shownScore = profile.totalScore;
    float shownCoins = static_cast<float>(profile.totalCoin);
    if (run.showScorePlay) {
        shownScore = run.scorePlayer;
        shownCoins = static_cast<float>(run.coinPlayer);
        // The reward is paid from this copy, so a later change to the run's coin count does not
        // alter the amount offered.
        runCoins_ = run.coinPlayer;
        offerOpen_ = run.coinPlayer > 0;
    } else {
        runCoins_ = 0;
        offerOpen_ = false;
    }
    if (offerOpen_) {
        if (ui::Button* button = doubleCoin.Get()) button->interactable = true;
        BlinkDoubleCoin();
    } else {
        PaintDoubleCoin(colorBlinkCoinA, colorBlinkTextA);
        if (ui::Button* button = doubleCoin.Get()) button->interactable = false;
    }
    UpdateCounters();
    CountUp(textHighScore, shownScore);
    CountUp(textHighCoin, shownCoins);
    // Stays the saved best score even when the large caption counts up to the score of the run.
    SetText(fbScore, FormatScorePlain(profile.totalScore));
    SetText(fbName, Modules::social.fbName.empty() ? Modules::GetText("topNoName") : Modules::social.fbName);

    // The character of the player, standing on the page.
    World& w = world();
    if (GameObject* old = mainCharacter.Get()) w.Destroy(old);
    // Cleared at once, because the code below may create no hero, when the code is not in the
    // catalogue or there is no holder.
    mainCharacter = nullptr;
    GameObject* holder = stage ? stage.Get() : Modules::scene.containAchievement.Get();
    if (const CatalogueEntry* entry = Catalogue::Of(w).HeroByCode(profile.codeHeroUse); entry && holder)
        if (GameObject* hero = w.Instantiate(entry->prefab, holder->transform())) {
            hero->transform()->SetLocalPositionAndRotation(pointShowHero, Quat::Euler({0, 180, 0}));
            hero->transform()->SetLocalScale(scaleShowHero);
            if (auto* controller = hero->GetComponent<HeroController>()) {
                controller->SetupShowMenu(2);
                controller->CallAniMenu(controller->aniIdleMenu, 1, true);
            }
            mainCharacter = hero;
        }
    // Used up by this opening: unless it is set again, the next one shows the saved totals and has
    // no offer.
    Modules::run.showScorePlay = false;

    // The lists wait for the score server: each shows its loading panel until a list has been built (an
    // old one stays until a new reply replaces it), and they load once the best score has been posted.
    if (LeaderboardPoller* poller = leaderboards.Get()) poller->CallStart();
    for (const Ref<GameObject>* panel : {&panelLoadingB, &panelLoadingC, &panelLoadingD})
        if (GameObject* p = panel->Get(); p && p->activeSelf())
            if (auto* loading = p->GetComponentInChildren<TextLoading>(true)) loading->CallStart();
    // The friends list comes from the social side; until the player logs in it offers the log-in.
    if (FriendsList* list = friendsList.Get()) list->ShowState();
    ShowTab(1);

    Modules::Service<IHostCalls>().OnPanelCha();
}

void PageAchievement::UpdateCounters() {
    SetText(textKey, std::to_string(Modules::profile.totalKey));
    SetText(textCoin, std::to_string(Modules::profile.totalCoin));
}

void PageAchievement::PaintDoubleCoin(Color button, Color caption) {
    if (ui::Image* image = doubleCoinImage.Get()) image->color = button;
    if (ui::Text* text = doubleCoinText.Get()) text->color = caption;
}

// The colour now on the image serves as the blink state, so no separate flag is kept. Each call
// swaps A and B and books the next one half a second later.
void PageAchievement::BlinkDoubleCoin() {
    const ui::Image* image = doubleCoinImage.Get();
    const bool showingA = image && image->color == colorBlinkCoinA;
    if (showingA)
        PaintDoubleCoin(colorBlinkCoinB, colorBlinkTextB);
    else
        PaintDoubleCoin(colorBlinkCoinA, colorBlinkTextA);
    // Leaves one pending call at a time; two chains would swap the colours out of step.
    CancelInvoke(&PageAchievement::BlinkDoubleCoin);
    Invoke(&PageAchievement::BlinkDoubleCoin, 0.5f);
}

// Expects 0 to 3. The entries of tabs must be in this same order, since the index of each is
// compared with the tab number.
void PageAchievement::ShowTab(int tab) {
    // Friends 0, country 1, world 2, multiplayer 3: the open tab's list alone shows (two lists in one
    // place would be drawn over each other).
    Show(parentListFriend, tab == 0);
    Show(parentListCountry, tab == 1);
    Show(parentListWorld, tab == 2);
    Show(parentListMultiplayer, tab == 3);
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (ui::Image* image = tabs[i].Get())
            image->color = static_cast<int>(i) == tab ? kTabOpen : kTabClosed;
    if (tab == 0) {
        if (FriendsList* friends = friendsList.Get()) friends->StartLoad();
        return;
    }
    // A list shown after the post has finished loads now (a hidden list cannot load, and the poller only
    // starts the lists once); one that is loading already goes on.
    const LeaderboardPoller* poller = leaderboards.Get();
    if (!poller || !poller->statusPost) return;
    const Ref<LeaderboardList>& list =
        tab == 1 ? poller->listCountry : (tab == 2 ? poller->listWorld : poller->listMultiplayer);
    if (LeaderboardList* l = list.Get()) l->StartLoad();
}

void PageAchievement::ButtonTopFacebookClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    ShowTab(0);
}

void PageAchievement::ButtonTopCountryClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    ShowTab(1);
}

void PageAchievement::ButtonTopWorldClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    ShowTab(2);
}

void PageAchievement::ButtonTopMultiplayerClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    ShowTab(3);
}

void PageAchievement::ButtonLoginFacebook() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    MessageProfile::Show(profileBox);
}

void PageAchievement::ButtonPlayClick() {
    ReturnToMainScreen(Modules::scene.containAchievement, true);
}

void PageAchievement::ButtonGoHomeClick() {
    ReturnToMainScreen(Modules::scene.containAchievement, false);
}

void PageAchievement::ButtonShopClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    OpenPage(Modules::scene.containShopItem, Modules::scene.containAchievement);
}

// Only asks for the video; the coins are paid in CallReward. The callback holds a Ref and looks
// the page up when the reply comes, rather than relying on a raw pointer.
void PageAchievement::DoubleCoins() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    if (!offerOpen_) return;
    Ref<PageAchievement> self(this);
    Modules::Service<IVideoRewards>().RequestVideo("DoubleCoins", [self] {
        if (PageAchievement* page = self.Get()) page->CallReward(true);
    });
}

// Pays only while the offer is open and the page is showing. With 120 run coins and a saved total
// of 1000, the total becomes 1120 and the run caption counts up to 240.
void PageAchievement::CallReward(bool result) {
    GameObject* container = Modules::scene.containAchievement.Get();
    if (!result || !offerOpen_ || !container || !container->activeInHierarchy()) return;
    // Closed before paying, so a second reply for the same run adds nothing.
    offerOpen_ = false;
    PlayerProfile& profile = Modules::profile;
    // Saved at once, like every other coin paid: coins shown but not saved would be gone at the next launch.
    profile.totalCoin = AddSaturating(profile.totalCoin, runCoins_);
    Modules::Save(profile.totalCoin);
    UpdateCounters();
    // Converted to float before doubling, so a large coin count cannot overflow an int.
    CountUp(textHighCoin, static_cast<float>(runCoins_) * 2);
    CancelInvoke(&PageAchievement::BlinkDoubleCoin);
    PaintDoubleCoin(colorBlinkCoinA, colorBlinkTextA);
    if (ui::Button* button = doubleCoin.Get()) button->interactable = false;
}

void PageAchievement::Update() {
    if (!world().System<PointerInput>().GetBackKeyDown() || BackKeyTaken(world())) return;
    // The profile box over this page takes the key itself.
    if (const GameObject* box = profileBox.Get(); box && box->activeInHierarchy()) return;
    // Leaving now would hide the page, and CallReward pays nothing on a hidden page.
    if (Modules::Service<IVideoRewards>().VideoPending()) return;
    ButtonGoHomeClick();
}

// Without an argument this drops every pending call of the page; CallStart starts the blinking
// again if there is an offer.
void PageAchievement::OnDisable() {
    CancelInvoke();
}

}  // namespace qr
