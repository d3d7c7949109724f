/*
 * Keeps track of the one video under way and pays for it when the host reports it watched.
 * GameVideo and RequestVideo record what is owed in pending_ and then call the host;
 * GameVideoCallBack settles it, and GameVideoDismissed drops it. Pack payouts end in AddCoin or
 * AddKey, which change the profile, save it and then redraw the counters.
 */
#include "game/host/purchaser.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "game/state/host_calls.h"
#include "game/state/modules.h"
#include "game/state/pages.h"
#include "game/state/services.h"

namespace qr {
namespace {

int AddSaturating(int total, int amount) {
    // Summed in 64 bits, so a total near the int limit stops at 2147483647 instead of overflowing.
    const std::int64_t sum = std::int64_t{total} + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

void RefreshShop() {
    if (!Shown(Modules::scene.containShopItem)) return;
    if (IPage* shop = PageIn(Modules::scene.containShopItem)) shop->UpdateCounters();
}

}  // namespace

void Purchaser::OnDestroy() {
    // Takes this object out of the services, so that a lookup can't reach it once it is gone.
    GameServices::Of(world()).Withdraw<IVideoRewards>(*this);
}

bool Purchaser::GameVideo(const std::string& productID) {
    if (productID.empty() || VideoPending()) return false;
    // The id first: a host that answers inside the call below pays this pack.
    productId_temp = productID;
    pending_ = Pending::pack;
    Log::Info("视频广告");
    Modules::Service<IHostCalls>().GameVideo();
    return true;
}

bool Purchaser::RequestVideo(std::string_view reward, std::function<void()> pay) {
    if (VideoPending()) return false;
    Modules::run.itemBonusViewAds = std::string(reward);
    pay_ = std::move(pay);
    // Reward and state are stored before the host call, since the host may answer inside it.
    pending_ = Pending::other;
    Modules::Service<IHostCalls>().GameVideo();
    return true;
}

void Purchaser::GameVideoCallBack() {
    const Pending answered = pending_;
    // Cleared before paying, so a second answer finds nothing owed and a payout may itself ask for
    // a new video.
    pending_ = Pending::none;
    if (answered == Pending::pack) {
        PayPack();
    } else if (answered == Pending::other) {
        // Moved out before the call, so a new request made by pay() can't overwrite the function
        // while it runs.
        std::function<void()> pay = std::move(pay_);
        pay_ = nullptr;
        if (pay) pay();
    } else {
        Log::Warning("a video was reported watched with none under way; nothing is paid");
    }
}

void Purchaser::GameVideoDismissed() {
    pending_ = Pending::none;
    pay_ = nullptr;
}

void Purchaser::PayPack() {
    // The ID alone decides the payout, not Count; an ID containing neither word pays nothing.
    if (productId_temp.find("coin") != std::string::npos)
        AddCoin(kCoinsPerPack);
    else if (productId_temp.find("key") != std::string::npos)
        AddKey(kKeysPerPack);
}

void Purchaser::AddCoin(int quantity) {
    Log::Info("Xử lý cộng ", quantity, " Coins");
    Modules::profile.totalCoin = AddSaturating(Modules::profile.totalCoin, quantity);
    Modules::Save(Modules::profile.totalCoin);
    RefreshShop();
}

void Purchaser::AddKey(int quantity) {
    Log::Info("Xử lý cộng ", quantity, " Keys");
    Modules::profile.totalKey = AddSaturating(Modules::profile.totalKey, quantity);
    Modules::Save(Modules::profile.totalKey);
    RefreshShop();
    // Keys are also shown on the main screen, so that counter is redrawn if the screen is visible.
    if (Shown(Modules::scene.containMainGame)) Modules::Service<IMainScreen>().UpdateKeys();
}

}  // namespace qr
