/*
 * Builds the game's message boxes and banners as trees of UI objects and gives them their show and
 * hide animations. The box builders start from scene::Dialog, attach the shared dialog animator,
 * add a message component and bind buttons to its methods through weak references. TriOpen and
 * TriClose drive a box, and the last event of the closing clip deactivates it. Banners have no
 * triggers: their one timed state pops in, holds and then hides the panel. The pause box takes the
 * countdown box as an argument, so that one has to be built first, and it refers by name to the
 * count template registered here.
 */
#include "scenes/ui_dialogs.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/message_bonus_first.h"
#include "game/core/message_buy_keys.h"
#include "game/core/message_pause_game.h"
#include "game/core/message_save_me.h"
#include "game/core/message_time_count.h"
#include "game/core/message_update_count_time.h"
#include "game/state/modules.h"
#include "scenes/ui_builder.h"

namespace qr {

// Fired by the event at the end of the closing and banner clips. The object is only deactivated,
// not destroyed, so the same box can be shown again.
void DeactiveMessageBox::DeactiveBox() {
    gameObject()->SetActive(false);
}

// Fired by the event at the start of the Open clip, so the sound begins as the box starts to grow.
void DeactiveMessageBox::PlayAudioShow() {
    Modules::PlayAudioClipFree(Modules::sounds.audioShowMessage, false);
}

namespace dialogs {
namespace {

constexpr Vec3 kOne{1, 1, 1};
constexpr Vec3 kZero{0, 0, 0};
// Ten percent past full size: the overshoot that the pop-in clips settle back from.
constexpr Vec3 kOver{1.1f, 1.1f, 1.1f};

// A clip that holds the object at full size (the pose of a dialog at rest).
ClipPtr FullSizeClip(std::string name) {
    // One key is enough for a constant pose, since there is nothing to interpolate towards.
    return MakeClip(std::move(name), WrapMode::Once, [](AnimationClip& c) { c.Scale("", {{0, kOne}}); });
}

// Idle is added first, which makes it the default, so a box activated without a trigger simply
// stands at full size. Open and Close are reached by triggers alone.
ControllerPtr BuildDialogController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("TriOpen");
    controller->AddTrigger("TriClose");
    controller->AddState("Idle", FullSizeClip("DialogIdle"));
    controller
        ->AddState("Open", MakeClip("DialogOpen", WrapMode::Once,
                                    [](AnimationClip& c) {
                                        // Two thirds of the time go to growing past full size and
                                        // the last third to settling. The second tween's start
                                        // offset must equal the first one's length: were
                                        // kOpenSeconds 0.3, growth would run from 0 to 0.2 and
                                        // settling from 0.2 to 0.3.
                                        c.TweenScale("", kZero, kOver, kOpenSeconds * 2 / 3, Ease::OutQuad)
                                            .TweenScale("", kOver, kOne, kOpenSeconds / 3, Ease::InQuad,
                                                        kOpenSeconds * 2 / 3);
                                    }))
        .Event(0, &DeactiveMessageBox::PlayAudioShow);
    controller
        ->AddState("Close", MakeClip("DialogClose", WrapMode::Once,
                                     [](AnimationClip& c) {
                                         // Ends at zero scale, the value Open starts from, so the
                                         // box has already shrunk away when the end event
                                         // deactivates it.
                                         c.TweenScale("", kOne, kZero, kCloseSeconds, Ease::InQuad);
                                     }))
        .Event(1, &DeactiveMessageBox::DeactiveBox);
    // Both transitions start from any state, so a close request need not wait for the opening clip
    // to finish.
    controller->AddAnyStateTransition("Open").When("TriOpen");
    controller->AddAnyStateTransition("Close").When("TriClose");
    return controller;
}

// A panel that plays `state` when asked (and `state` at once when it is the default) and hides itself at
// its end.
ControllerPtr BuildBannerController(const char* state, float seconds, bool playOnShow) {
    // The first state added is the default. With playOnShow there is no Idle, so `state` itself
    // takes that place and runs as soon as the panel is shown; otherwise the panel rests in Idle
    // until `state` is played by its name, as no trigger or transition is set up here.
    auto controller = std::make_shared<AnimatorController>();
    if (!playOnShow) controller->AddState("Idle", FullSizeClip("BannerIdle"));
    controller
        ->AddState(state, MakeClip(state, WrapMode::Once,
                                   [seconds](AnimationClip& c) {
                                       // Growth takes 0 to 0.2 s and settling 0.2 to 0.3 s. The
                                       // two equal keys then hold full size and stretch the clip
                                       // to `seconds`, which delays the hiding event at its end.
                                       // `seconds` must therefore be greater than 0.3.
                                       c.TweenScale("", kZero, kOver, 0.2f, Ease::OutQuad)
                                           .TweenScale("", kOver, kOne, 0.1f, Ease::Linear, 0.2f)
                                           .Scale("", {{0.3f, kOne}, {seconds, kOne}});
                                   }))
        .Event(1, &DeactiveMessageBox::DeactiveBox);
    return controller;
}

// The clip's end event is a DeactiveMessageBox method, so the panel needs that component beside
// its animator.
void AttachBannerAnimator(GameObject& panel, const ControllerPtr& controller) {
    panel.AddComponent<DeactiveMessageBox>();
    panel.AddComponent<Animator>()->SetController(controller);
}

// Points the dialog's close button at `onClick` instead of plain hiding.
void RebindClose(GameObject* box, std::function<void()> onClick) {
    // The button is looked up by name, so renaming it in scene::Dialog would make this return
    // quietly and leave the plain hiding in place.
    Transform* close = box->transform()->Find("ButtonClose");
    if (!close) return;
    if (auto* button = close->gameObject()->GetComponent<ui::Button>()) {
        // The old listener has to go first; otherwise the box would still be hidden at once,
        // alongside whatever `onClick` does.
        button->RemoveAllListeners();
        button->AddListener(std::move(onClick));
    }
}

// Turns a component's method into a click handler. The handler keeps a Ref instead of a raw
// pointer and looks it up on each click, so a click after the component is gone does nothing.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    Ref<T> ref(component);
    return [ref, method] {
        if (T* c = ref.Get()) (c->*method)();
    };
}

}  // namespace

// Built on the first call and shared by the dialogs from then on, so a change to its states or
// clips affects them all.
ControllerPtr DialogController() {
    static const ControllerPtr controller = BuildDialogController();
    return controller;
}

// `unscaled` makes the animation run on real time, which a box needs if it must open and close
// while game time is stopped. The DeactiveMessageBox is added only when missing, because the
// clips' events call its methods.
Animator* AttachDialogAnimator(GameObject& box, bool unscaled) {
    if (!box.GetComponent<DeactiveMessageBox>()) box.AddComponent<DeactiveMessageBox>();
    auto* animator = box.AddComponent<Animator>();
    animator->SetController(DialogController());
    animator->updateMode = unscaled ? AnimatorUpdateMode::UnscaledTime : AnimatorUpdateMode::Normal;
    return animator;
}

// Registers the count effect under kEffectCountTime, the name BuildPauseBox hands to the pause
// message. The lambda fills in the root of an instance, while the controller is static and shared
// between instances.
void RegisterDialogTemplates(World& world) {
    world.RegisterPrefab(kEffectCountTime, [](GameObject& root) {
        root.AddComponent<ui::Text>()->fontSize = 96;
        root.AddComponent<UpdateCountTime>();
        // One pass a second in real time; the end of each pass steps the count.
        static const ControllerPtr controller = [] {
            auto c = std::make_shared<AnimatorController>();
            c->AddState("Count", MakeClip("CountStep", WrapMode::Loop,
                                          [](AnimationClip& clip) {
                                              // The number shrinks from 1.1 to full size in 0.3 s
                                              // and then holds. The key at 1.0 sets the length of
                                              // the pass: without it the loop would repeat every
                                              // 0.3 s and the count would run too fast.
                                              clip.TweenScale("", kOver, kOne, 0.3f, Ease::OutQuad)
                                                  .Scale("", {{0.3f, kOne}, {1.0f, kOne}});
                                          }))
                .SetLoop(true)
                .Event(1, &UpdateCountTime::UpdateValueCount);
            return ControllerPtr(c);
        }();
        auto* animator = root.AddComponent<Animator>();
        animator->SetController(controller);
        // Real time keeps the count stepping even when game time is stopped.
        animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    });
}

GameObject* BuildSaveMeBox(World& w, GameObject* parent) {
    GameObject* box = scene::Dialog(w, "MesSaveMeBox", parent);
    AttachDialogAnimator(*box, false);
    auto* offer = box->AddComponent<MessageSaveMe>();
    offer->textSaveMe = scene::Text(w, "TextSaveMe", box, "SAVE ME", {0, 220, 0}, 40);
    ui::Image* ring = scene::Image(w, "IconCooldown", box, "IconCooldown", {0, 60, 0});
    // A radial fill can draw just a sector of the picture, which lets the ring show a part of the
    // whole.
    ring->fillMethod = ui::FillMethod::Radial360;
    offer->iconCooldown = ring;
    ui::Button* pay = scene::Button(w, "ButtonSaveMe", box, Call(offer, &MessageSaveMe::ButtonSaveMeClick),
                                    "", {0, -100, 0});
    // A child of the pay button, so the price moves and hides with it.
    offer->textKey = scene::Text(w, "TextKey", pay->gameObject(), "1", {20, 0, 0}, 32);
    offer->totalTextKey = scene::Text(w, "TotalTextKey", box, "0", {0, -180, 0}, 24);
    ui::Button* video = scene::Button(w, "ButtonUpVideo", box, nullptr, "", {0, -250, 0});
    offer->textButUpVideo = scene::Text(w, "TextButUpVideo", video->gameObject(), "", {}, 24);
    // Closing goes through the message component instead of merely hiding the box, so the offer
    // learns that it was turned down.
    RebindClose(box, Call(offer, &MessageSaveMe::PanelOutsideClick));
    return box;
}

GameObject* BuildNotEnoughKeyBox(World& w, GameObject* parent, Ref<PageMainGame> page) {
    GameObject* box = scene::Dialog(w, "MesNotEnoughKey", parent);
    AttachDialogAnimator(*box, false);
    auto* buyKeys = box->AddComponent<MessageBuyKeys>();
    buyKeys->pageMainGame = page;
    // The keys needed and owned are the box's own texts: they come and go with it, over its panel.
    scene::Text(w, "TextTitle", box, Modules::GetText("heroNotEnough"), {}, 36);
    // The page holds pointers to these two texts, though the box owns them. Without a page the box
    // is still built, only without the two counts.
    if (PageMainGame* main = page.Get()) {
        main->textNeedKeys = scene::Text(w, "TextNeedKeys", box, "", {}, 28);
        main->textTotalKeySave = scene::Text(w, "TextTotalKeySave", box, "", {}, 28);
    }
    scene::Image(w, "IconKey", box, "IconKey");
    // Try again and give up, as pictures: the same in every language.
    ui::Button* apply =
        scene::Button(w, "ButtonApply", box, Call(buyKeys, &MessageBuyKeys::ButtonApply), "", {-90, -150, 0});
    scene::Image(w, "Icon", apply->gameObject(), "IconPlay");
    ui::Button* cancel = scene::Button(w, "ButtonCancel", box, Call(buyKeys, &MessageBuyKeys::ButtonCancel),
                                       "", {90, -150, 0});
    scene::Image(w, "Icon", cancel->gameObject(), "IconClose");
    // The close button and ButtonCancel share one handler, so both ways of giving up behave alike.
    RebindClose(box, Call(buyKeys, &MessageBuyKeys::ButtonCancel));
    return box;
}

GameObject* BuildBonusFirstBox(World& w, GameObject* parent) {
    GameObject* box = scene::Dialog(w, "BonusFirstBox", parent);
    AttachDialogAnimator(*box, false);
    auto* bonus = box->AddComponent<MessageBonusFirst>();
    scene::Text(w, "TextTitle", box, Modules::GetText("playBonusTitle"), {0, 150, 0}, 44);
    ui::Text* content =
        scene::Text(w, "TextContent", box, Modules::GetText("playBonusContent"), {0, 20, 0}, 26);
    // Lets a long translation break over several lines.
    content->wrap = true;
    // What the text promises, in pictures: the coins and the board it unlocks.
    scene::Image(w, "IconCoin", box, "IconCoin");
    scene::Image(w, "IconBoard", box, "IconSkis");
    // ButtonOk and the close button call the same method, so the box has a single way out however
    // it is dismissed.
    scene::Button(w, "ButtonOk", box, Call(bonus, &MessageBonusFirst::ButtonCloseBox),
                  Modules::GetText("playBonusButton"), {0, -150, 0});
    RebindClose(box, Call(bonus, &MessageBonusFirst::ButtonCloseBox));
    return box;
}

GameObject* BuildCountTimeBox(World& w, GameObject* parent) {
    GameObject* box = scene::Dialog(w, "MesCountTime", parent);
    AttachDialogAnimator(*box, true);
    // The close button is hidden so that the player cannot dismiss the countdown halfway.
    if (Transform* close = box->transform()->Find("ButtonClose")) close->gameObject()->SetActive(false);
    auto* count = box->AddComponent<MessageTimeCount>();
    count->textStartIn = scene::Text(w, "TextStartIn", box, "Resume in", {0, 80, 0}, 36);
    return box;
}

// `countTimeBox` is the box from BuildCountTimeBox, kept for resuming. The animator is unscaled,
// so this box still moves while game time stands still.
GameObject* BuildPauseBox(World& w, GameObject* parent, Ref<PageMainGame> page, GameObject* countTimeBox) {
    GameObject* box = scene::Dialog(w, "MesPauseGame", parent);
    AttachDialogAnimator(*box, true);
    auto* pause = box->AddComponent<MessagePauseGame>();
    pause->pageMainGame = page;
    pause->countTimeResume = countTimeBox;
    pause->effectCount = kEffectCountTime;
    scene::Button(w, "ButtonResume", box, Call(pause, &MessagePauseGame::ButtonCloseClick), "", {0, 100, 0});
    ui::Button* home =
        scene::Button(w, "ButtonHome", box, Call(pause, &MessagePauseGame::ButtonHomeClick), "", {0, 0, 0});
    pause->textGoHome = scene::Text(w, "TextGoHome", home->gameObject(), "HOME", {}, 28);
    ui::Button* setting = scene::Button(w, "ButtonSetting", box,
                                        [page] {
                                            // The settings belong to the page and not to this box,
                                            // so the handler goes through the page reference and
                                            // does nothing once the page is gone.
                                            if (PageMainGame* p = page.Get()) p->ButtonSettingClick();
                                        },
                                        "", {0, -100, 0});
    pause->textSetting = scene::Text(w, "TextSetting", setting->gameObject(), "SETTINGS", {}, 28);
    ui::Button* video = scene::Button(w, "ButtonUpVideo", box, nullptr, "", {0, -200, 0});
    pause->textButUpVideo = scene::Text(w, "TextButUpVideo", video->gameObject(), "", {}, 24);
    // Closing the box is the same as pressing ButtonResume.
    RebindClose(box, Call(pause, &MessagePauseGame::ButtonCloseClick));
    return box;
}

void BuildBonusRoadBanner(World& w, GameObject& panel) {
    scene::Image(w, "Glow", &panel, "BannerGlow");
    GameObject* texts = scene::Object(w, "Texts", &panel);
    scene::Text(w, "TextUpper", texts, "BONUS", {0, 40, 0}, 64);
    scene::Text(w, "TextLower", texts, "ROAD", {0, -40, 0}, 64);
    // Pops in for 0.3 s, holds for 1.7 s and hides at 2 s. It does not start by itself: code that
    // plays it must use this exact state name.
    static const ControllerPtr controller = BuildBannerController("TextEffectBonusRoadRun", 2.0f, false);
    AttachBannerAnimator(panel, controller);
}

void BuildWinLoseBanner(World& w, GameObject& panel) {
    scene::Image(w, "Glow", &panel, "BannerGlow");
    GameObject* texts = scene::Object(w, "Texts", &panel);
    scene::Text(w, "TextMain", texts, "", {0, 60, 0}, 64);
    scene::Text(w, "TextTitle", texts, "", {0, -20, 0}, 32);
    scene::Text(w, "TextBonus", texts, "", {0, -70, 0}, 32);
    // Also waits in Idle until played by name, but stays for 3 s in all, which leaves more time to
    // read its three texts.
    static const ControllerPtr controller = BuildBannerController("TextEffectWinLoseRun", 3.0f, false);
    AttachBannerAnimator(panel, controller);
}

void BuildRewardPanel(World& w, GameObject& panel) {
    scene::Image(w, "Background", &panel, "PanelBonus");
    GameObject* content = scene::Object(w, "Content", &panel);
    scene::Image(w, "Icon", content, "", {-60, 0, 0});
    scene::Text(w, "TextAmount", content, "", {20, 0, 0}, 32);
    scene::Text(w, "TextTitle", content, "", {0, 50, 0}, 24);
    // The only banner here with playOnShow set: activating the panel is enough to run it, and it
    // hides itself after 2 s.
    static const ControllerPtr controller = BuildBannerController("PanelBonusShow", 2.0f, true);
    AttachBannerAnimator(panel, controller);
}

}  // namespace dialogs
}  // namespace qr
