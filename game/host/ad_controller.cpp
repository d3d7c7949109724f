/*
 * Answers the game's host calls with cards and dialogs of the scene, the browser and the quit
 * system. Each card is looked up through On at the moment of the call, so an unset object or
 * missing component makes the call do nothing beyond its log line; only GameVideo has a fallback,
 * because its caller waits for an answer.
 */
#include "game/host/ad_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "game/host/host_settings.h"
#include "game/host/house_card.h"
#include "game/host/message_quit.h"
#include "game/host/video_card.h"
#include "game/platform/app_quit.h"
#include "game/platform/browser.h"
#include "game/state/modules.h"
#include "game/state/services.h"
#include "game/state/video_rewards.h"

namespace qr {
namespace {

template <class T>
T* On(const Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

// Withdraws the service while this object still exists, so no later host call reaches a destroyed
// component.
void ADController::OnDestroy() {
    GameServices::Of(world()).Withdraw<IHostCalls>(*this);
}

void ADController::ShowHouseCard() {
    // Over a run (the pause box) the card stands at the top, over the HUD; on another page lower down.
    const GameObject* main = Modules::scene.containMainGame.Get();
    const bool overRun = main && main->activeInHierarchy();
    if (HouseCard* card = On<HouseCard>(houseCard)) card->ShowCard(!overRun);
}

// Does the same as OnPanelCha apart from the log line, which tells a plain advert from a pause
// advert.
void ADController::ChaPing() {
    Log::Info("一个普通的插屏");
    ShowHouseCard();
}

void ADController::OnPanelCha() {
    Log::Info("暂停插屏");
    ShowHouseCard();
}

// Only opens the dialog; the application's end is requested in QuitCallBack.
void ADController::QuitM() {
    Log::Info("退出");
    if (MessageQuit* box = On<MessageQuit>(quitBox)) box->StartShowMessage();
}

void ADController::KeFu() {
    Log::Info("联系客服或者更多精彩");
    Browser::Current().OpenAddress(HostSettings::Current().customerServiceAddress);
}

void ADController::YinSi() {
    Log::Info("隐私政策");
    Browser::Current().OpenAddress(HostSettings::Current().privacyPolicyAddress);
}

void ADController::GameVideo() {
    Log::Info("视频广告");
    if (VideoCard* card = On<VideoCard>(videoCard)) {
        card->Play();
    } else {
        // No card to show the video on: the request is answered at once, with nothing paid.
        Log::Warning("no video card in this scene; the video is not shown");
        GameServices& services = GameServices::Of(world());
        // Checked first because a scene may have no rewards service to answer.
        if (services.Has<IVideoRewards>()) services.Get<IVideoRewards>().GameVideoDismissed();
    }
}

void ADController::QuitCallBack() {
    world().System<AppQuit>().Request();
}

}  // namespace qr
