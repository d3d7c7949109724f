// The video packs and the other rewarded videos (Purchaser): what a pack pays by its id, one payment per
// watched video, the pack fixed before the host is asked, presses ignored while a video is under way.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/io/log.h"
#include "game/host/purchaser.h"
#include "game/state/modules.h"
#include "tests/support/fake_services.h"

namespace qr {
namespace {

// A host that answers as configured: at once, inside the call, or later.
struct AnsweringHost : fakes::FakeHostCalls {
    std::function<void()> answerAtOnce;
    void GameVideo() override {
        FakeHostCalls::GameVideo();
        if (answerAtOnce) answerAtOnce();
    }
};

class VideoPacksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        Modules::world = &world;
        GameServices::Of(world).Provide<IHostCalls>(host);
        purchaser = world.CreateObject("Packs")->AddComponent<Purchaser>();
        GameServices::Of(world).Provide<IVideoRewards>(*purchaser);
    }
    void TearDown() override {
        Modules::world = nullptr;
        Modules::RestoreInitialValues();
    }
    World world;
    AnsweringHost host;
    fakes::FakeServices services{world};
    Purchaser* purchaser = nullptr;
};

TEST_F(VideoPacksTest, APackPaysByItsIdWhateverItsCount) {
    const struct {
        const char* id;
        int coins;
        int keys;
    } cases[] = {{"quillrun.video.coin", 20000, 0},
                 {"quillrun.video.key", 0, 10},
                 {"coin.key", 20000, 0},
                 {"Coin.pack", 0, 0},
                 {"pack", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Modules::profile.totalCoin = Modules::profile.totalKey = 0;
        ASSERT_TRUE(purchaser->GameVideo(c.id));
        purchaser->GameVideoCallBack();
        EXPECT_EQ(Modules::profile.totalCoin, c.coins);
        EXPECT_EQ(Modules::profile.totalKey, c.keys);
    }
    EXPECT_EQ(host.videos, 5);
}

TEST_F(VideoPacksTest, AWatchedVideoPaysOnceAndTheHostLinesAreWritten) {
    LogCapture log;
    ASSERT_TRUE(purchaser->GameVideo("quillrun.video.coin"));
    purchaser->GameVideoCallBack();
    purchaser->GameVideoCallBack();  // a second answer without a new press
    EXPECT_EQ(Modules::profile.totalCoin, 20000) << "paid once";
    EXPECT_EQ(purchaser->productId_temp, "quillrun.video.coin") << "the id is kept";
    EXPECT_TRUE(log.Contains("视频广告"));
    EXPECT_TRUE(log.Contains("Xử lý cộng 20000 Coins"));
}

TEST_F(VideoPacksTest, ThePackIsFixedBeforeTheHostIsAskedAndPressesWaitForTheAnswer) {
    // A host that answers inside the call pays the pack just pressed, not the one before.
    ASSERT_TRUE(purchaser->GameVideo("quillrun.video.key"));
    purchaser->GameVideoCallBack();
    host.answerAtOnce = [this] { purchaser->GameVideoCallBack(); };
    Modules::profile.totalCoin = Modules::profile.totalKey = 0;
    ASSERT_TRUE(purchaser->GameVideo("quillrun.video.coin"));
    EXPECT_EQ(Modules::profile.totalCoin, 20000);
    EXPECT_EQ(Modules::profile.totalKey, 0);

    // A second press while a video runs neither asks again nor changes what it pays.
    host.answerAtOnce = nullptr;
    Modules::profile.totalCoin = Modules::profile.totalKey = 0;
    ASSERT_TRUE(purchaser->GameVideo("quillrun.video.coin"));
    const int asked = host.videos;
    EXPECT_FALSE(purchaser->GameVideo("quillrun.video.key"));
    EXPECT_FALSE(purchaser->RequestVideo("Key", [] {}));
    EXPECT_EQ(host.videos, asked);
    purchaser->GameVideoCallBack();
    EXPECT_EQ(Modules::profile.totalCoin, 20000);
    EXPECT_EQ(Modules::profile.totalKey, 0);
    EXPECT_FALSE(purchaser->GameVideo("")) << "an empty id asks nothing";
}

TEST_F(VideoPacksTest, OtherRewardsPayOnceWhenWatchedAndNothingWhenClosedEarly) {
    int paid = 0;
    ASSERT_TRUE(purchaser->RequestVideo("DoubleCoins", [&] { ++paid; }));
    EXPECT_EQ(Modules::run.itemBonusViewAds, "DoubleCoins");
    purchaser->GameVideoCallBack();
    purchaser->GameVideoCallBack();
    EXPECT_EQ(paid, 1);
    ASSERT_TRUE(purchaser->RequestVideo("Key", [&] { ++paid; }));
    purchaser->GameVideoDismissed();
    EXPECT_FALSE(purchaser->VideoPending());
    purchaser->GameVideoCallBack();
    EXPECT_EQ(paid, 1) << "a video closed before its end pays nothing";
}

}  // namespace
}  // namespace qr
