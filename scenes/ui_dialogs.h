// The run's dialogs, banners and reward panel as the main scene builds them: the shared open/close
// animation every dialog answers ("TriOpen", "TriClose"; the closing animation hides the box at its end),
// the save-me, not-enough-keys, first-time bonus, pause and resume countdown boxes with their components
// and buttons. The pages after a run are built with the other pages (scenes/pages).
#pragma once

#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/page_main_game.h"
#include "game/core/pages_api.h"
#include "scenes/stand_ins.h"

namespace qr {

class World;
class GameObject;
class Animator;

// On a dialog, called by its own animations.
class DeactiveMessageBox : public Component {
  public:
    // End of a closing animation: hides the dialog.
    void DeactiveBox();
    // Start of an opening animation.
    void PlayAudioShow();
};

namespace dialogs {

// Seconds of the opening and closing animations.
inline constexpr float kOpenSeconds = 0.3f;
inline constexpr float kCloseSeconds = 0.2f;
// The number copy of the resume countdown (its animation steps it once a second in real time).
inline constexpr const char* kEffectCountTime = "EffectCountTime";

// States "Idle" (default, full size), "Open" (pops in) and "Close" (shrinks away, then DeactiveBox), entered
// from any state by the triggers "TriOpen" and "TriClose". Shared by every dialog.
ControllerPtr DialogController();
// Gives a dialog its DeactiveMessageBox and animator; unscaled boxes animate while the game is paused.
Animator* AttachDialogAnimator(GameObject& box, bool unscaled);

// Templates the boxes instantiate (the countdown number).
void RegisterDialogTemplates(World& world);

// The boxes, each a scene::Dialog under `parent`, hidden, with its component and buttons wired.
GameObject* BuildSaveMeBox(World& world, GameObject* parent);
GameObject* BuildNotEnoughKeyBox(World& world, GameObject* parent, Ref<PageMainGame> page);
GameObject* BuildBonusFirstBox(World& world, GameObject* parent);
GameObject* BuildCountTimeBox(World& world, GameObject* parent);
GameObject* BuildPauseBox(World& world, GameObject* parent, Ref<PageMainGame> page, GameObject* countTimeBox);

// Fills the banner panels and the reward panel with the children the banners address by position, and
// gives them their animations (each hides its panel at the end).
void BuildBonusRoadBanner(World& world, GameObject& panel);
void BuildWinLoseBanner(World& world, GameObject& panel);
void BuildRewardPanel(World& world, GameObject& panel);

}  // namespace dialogs
}  // namespace qr
