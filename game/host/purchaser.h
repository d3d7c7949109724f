// Purchaser: the rewarded videos that pay. It holds the video packs (coins or keys for a watched video) and
// every other reward asked for a video (the free hoverboard and key offers, the results page's double
// coins); the host shows the video and answers with GameVideoCallBack when it was watched to the end.
//
// One video at a time: what a video pays is fixed when it is asked for (the pack id is stored before the
// host is called, so a host that answers at once pays this pack), presses while one is under way are
// ignored, and an answer pays once: a second GameVideoCallBack without a new video pays nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/state/video_rewards.h"

namespace qr {

enum class ModificationType { Coin = 0, Key = 1 };

// One video pack of the shop's shelves.
struct ProductIAP {
    std::string Name;
    std::string ID;  // "coin..." packs pay coins, "key..." packs pay keys
    ModificationType Type = ModificationType::Coin;
    int indexTitle = 0;  // row of shopPackage
    int Count = 0;       // the count the shelf shows (the payout is fixed by the kind)
    std::string Image;
    std::string iconSale;
};

class Purchaser : public Component, public IVideoRewards {
  public:
    static constexpr int kCoinsPerPack = 20000;
    static constexpr int kKeysPerPack = 10;

    std::vector<ProductIAP> productIAP;
    std::string productId_temp;  // the pack whose video is under way (kept after it was paid)

    void OnDestroy() override;

    bool GameVideo(const std::string& productID) override;
    bool RequestVideo(std::string_view reward, std::function<void()> pay) override;
    void GameVideoCallBack() override;
    void GameVideoDismissed() override;
    bool VideoPending() const override { return pending_ != Pending::none; }

    // Pays coins or keys, saves them and refreshes the counters on show.
    static void AddCoin(int quantity);
    static void AddKey(int quantity);

  private:
    enum class Pending { none, pack, other };
    void PayPack();
    Pending pending_ = Pending::none;
    std::function<void()> pay_;
};

}  // namespace qr
