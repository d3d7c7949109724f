// The pages shown instead of the main screen (shop, characters, results, new best, mystery box): each is a
// container in the world whose child "MainCamera" carries the page's controller. Pages open one another
// and go back to the main screen through these helpers, so a page in one folder can open a page of
// another without knowing its class.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/settings_api.h"

namespace qr {

class GameObject;

// A page's controller: CallStart prepares the page each time it is opened, its captions in the current
// language among the rest; UpdateLanguages sets the captions again (after a change of language).
class IPage : public Component, public ILanguageCaptions {
  public:
    virtual void CallStart() = 0;
    // Shows the totals again after they changed while the page is open (a video paid coins or keys).
    virtual void UpdateCounters() {}
};

// The pages a finished run opens, each on the child "MainCamera" of its container
// (Modules::scene.containHighScore, containOpenBox, containAchievement). Game over shows the container and
// calls CallStart.
class IPageAfterRun : public IPage {};
class IPageHighScore : public IPageAfterRun {};
class IPageOpenMysteryBox : public IPageAfterRun {};
class IPageAchievement : public IPageAfterRun {};

// The main screen as the pages reach it (the main screen's controller provides it).
class IMainScreen {
  public:
    static constexpr std::string_view kServiceName = "main screen";
    virtual ~IMainScreen() = default;
    // Puts the world back to the menu (the end of a run, or a character changed on a page).
    virtual void ResetGame() = 0;
    // Starts a run when one was asked for (Modules::run.autoTapPlay), else maybe offers the rate box.
    virtual void CheckTapNow() = 0;
    // The counters of the not-enough-keys box and the menu after keys were paid.
    virtual void UpdateKeys() = 0;
};

// The controller on the container's child "MainCamera"; null when there is none.
IPage* PageIn(const Ref<GameObject>& container);
// Shows `container`, hides `from` (when set) and starts the page in it. False, and nothing shown, when the
// container has no page.
bool OpenPage(const Ref<GameObject>& container, const Ref<GameObject>& from = {});
// Leaves the page in `from` for the main screen. With `play` a run starts at once (the page's PLAY
// button); otherwise the menu shows (HOME and the back key). A finished run's world is reset either way.
void ReturnToMainScreen(const Ref<GameObject>& from, bool play);

}  // namespace qr
