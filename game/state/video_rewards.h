// IVideoRewards: rewarded videos as the game asks for them. A video pack (coins or keys for a watched video),
// a free hoverboard or key offer and the results page's double coins each ask for one video; the host shows
// it and reports a view watched to the end, and only then is the reward paid, once. While one video is
// under way further requests are refused, so a second press can neither change nor repeat the reward.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qr {

class IVideoRewards {
  public:
    static constexpr std::string_view kServiceName = "video rewards";
    virtual ~IVideoRewards() = default;

    // A video pack's button: asks for a video paying the pack `productID` ("coin..." 20000 coins, "key..."
    // 10 keys). False, and nothing asked, while a video is under way or for an empty id.
    virtual bool GameVideo(const std::string& productID) = 0;
    // Any other reward: asks for a video that runs `pay` once when watched to the end. `reward` names it
    // (Modules::run.itemBonusViewAds: "Skis", "Key", "DoubleCoins"). False while a video is under way.
    virtual bool RequestVideo(std::string_view reward, std::function<void()> pay) = 0;
    // The host's answer: the video was watched to the end. Pays what was asked for, once.
    virtual void GameVideoCallBack() = 0;
    // The host's answer: the video was closed before its end. Nothing is paid; a new video may be asked.
    virtual void GameVideoDismissed() = 0;
    // Whether a video is under way.
    virtual bool VideoPending() const = 0;
};

}  // namespace qr
