/*
 * Moves between screens by activating one container and deactivating another, with the controller
 * looked up in the container at each opening. OpenPage leads into a page, ReturnToMainScreen back
 * out to the menu or straight into a run.
 */
#include "game/state/pages.h"

#include "engine/core/game_object.h"
#include "game/state/modules.h"

namespace qr {

IPage* PageIn(const Ref<GameObject>& container) {
    GameObject* box = container.Get();
    if (!box) return nullptr;
    Transform* camera = box->transform()->Find("MainCamera");
    return camera ? camera->gameObject()->GetComponent<IPage>() : nullptr;
}

bool OpenPage(const Ref<GameObject>& container, const Ref<GameObject>& from) {
    GameObject* box = container.Get();
    if (!box) return false;
    // The container is shown first: a page reads its own widgets as it starts, and hidden ones do not run.
    box->SetActive(true);
    IPage* page = PageIn(container);
    if (!page) {
        box->SetActive(false);
        return false;
    }
    // Hidden only once the new page is found, so a failed opening leaves the old one showing; a
    // page reopened from itself stays active.
    if (GameObject* old = from.Get(); old && old != box) old->SetActive(false);
    page->CallStart();
    return true;
}

void ReturnToMainScreen(const Ref<GameObject>& from, bool play) {
    Modules::PlayAudioClipFree(play ? Modules::sounds.audioTapPlay : Modules::sounds.audioButton, false);
    // Set before the calls below, because CheckTapNow learns from this flag that a run was asked
    // for.
    if (play) Modules::run.autoTapPlay = true;
    if (GameObject* main = Modules::scene.containMainGame.Get()) main->SetActive(true);
    if (GameObject* page = from.Get()) page->SetActive(false);
    IMainScreen& screen = Modules::Service<IMainScreen>();
    if (Modules::run.statusGame == StatusGame::over)
        screen.ResetGame();
    else if (play)
        screen.CheckTapNow();
}

}  // namespace qr
