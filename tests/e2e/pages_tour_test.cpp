// The tour of the pages, played by the real game binary from a script: every menu button and every
// page's buttons, the purchases, the reward videos, the rate dialog and a run started; then the saved
// totals, read back from the player's store as the next launch would, are what the purchases and rewards
// imply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/io/kv_store.h"
#include "engine/io/paths.h"
#include "game/economy/shop_catalogue.h"
#include "game/platform/device_info.h"
#include "game/state/save_load_data.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

std::string JsonField(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    std::size_t at = json.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    if (json[at] == '"') return json.substr(at + 1, json.find('"', at + 1) - at - 1);
    return json.substr(at, json.find_first_of(",}", at) - at);
}

// The store of the data folder, with the device's scrambling key, as the game opens it.
class PlayerStore {
  public:
    explicit PlayerStore(const std::filesystem::path& dataDir) {
        Paths::SetDataDir(dataDir);
        EXPECT_TRUE(store_.Open(KeyValueStore::DefaultPath()).Ok());
        SaveLoadData::store = &store_;
        SaveLoadData::UseDeviceKey(DeviceInfo::Current().DeviceUniqueIdentifier());
    }
    ~PlayerStore() {
        SaveLoadData::store = nullptr;
        SaveLoadData::RestoreInitialKey();
        store_.Close();
        Paths::SetDataDir({});
    }
    std::string Get(const char* key) { return SaveLoadData::LoadData(key, true); }
    int Int(const char* key) { return std::stoi(Get(key)); }

  private:
    KeyValueStore store_;
};

TEST(PagesTour, EveryButtonOfTheMenuAndThePagesAndTheTotalsThePurchasesImply) {
    testing::TempDir dir;
    {
        // A player who has done the tutorial, so the run of the tour is an ordinary one.
        PlayerStore seed(dir.Path());
        SaveLoadData::SaveData("SaveGameGuide", "NO", true);
    }
    const std::string command = std::string("QUILLRUN_BROWSER=true QUILLRUN_VIDEO_SECONDS=1 ") +
                                QUILLRUN_BINARY + " --headless --script " + QUILLRUN_TOUR_SCRIPT +
                                " --data-dir " + dir.Path().string() + " 2>&1";
    const testing::CommandOutcome run = testing::RunCommand(command);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string summary = run.output.substr(run.output.rfind('{'));

    // The host's lines, in the order of the tour.
    for (const char* line : {"隐私政策", "联系客服或者更多精彩", "退出", "视频广告", "Xử lý cộng 20000 Coins",
                             "Xử lý cộng 10 Keys", "暂停插屏"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;

    // The chest box's reward, as the page revealed it: "<amount>[x] <name>".
    const std::string marker = "mystery box: ";
    const std::size_t at = run.output.find(marker);
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::string line =
        run.output.substr(at + marker.size(), run.output.find('\n', at) - at - marker.size());
    std::size_t digits = 0;
    const int amount = std::stoi(line, &digits);
    const std::string kind = line.substr(line.find(' ', digits) + 1);
    ASSERT_GT(amount, 0) << line;

    // The run is still under way: nothing of it is banked.
    EXPECT_EQ(JsonField(summary, "state"), "play") << summary;

    using namespace shop;
    const int spent = ConsumablePrice(kHoverboard) + ConsumablePrice(kHeadStart) +
                      ConsumablePrice(kScoreBooster) + ConsumablePrice(kChestBox) + UpgradePrice(0) +
                      UpgradePrice(0) + 10000 + 8000;
    int coins = 2 * 20000 - spent;
    int keys = 10;
    int boards = 5 + 1, headStarts = 3 + 1, boosters = 0 + 1;
    if (kind == "COIN PACKAGE") coins += amount;
    if (kind == "KEY PACKAGE") keys += amount;
    if (kind == "HOVERBOARD") boards += amount;
    if (kind == "HEADSTART") headStarts += amount;
    if (kind == "SCOREBOOSTER") boosters += amount;

    PlayerStore saved(dir.Path());
    EXPECT_EQ(saved.Int("SaveCoin"), coins) << run.output;
    EXPECT_EQ(saved.Int("SaveKey"), keys);
    EXPECT_EQ(saved.Int("SaveSkis"), boards);
    EXPECT_EQ(saved.Int("SaveHeadStart"), headStarts);
    EXPECT_EQ(saved.Int("SaveScoreBooster"), boosters);
    EXPECT_EQ(saved.Get("SaveLevelRocket"), "1");
    EXPECT_EQ(saved.Get("SaveLevelPower"), "1");
    EXPECT_EQ(saved.Get("SaveHeroUnlock"), "001;002");
    EXPECT_EQ(saved.Get("SaveBodyHero"), "002");
    EXPECT_EQ(saved.Get("SaveSkisUnlock"), "001;003");
    EXPECT_EQ(saved.Get("SaveSkisHero"), "003");
    EXPECT_EQ(saved.Get("SaveRateGame"), "1");
}

}  // namespace
}  // namespace qr
