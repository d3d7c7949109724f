// Where the game finds its score server: the --score-server flag, or the built-in one on loopback with
// its file in the data folder, which keeps what it was sent across launches; the bot's runs stay offline.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "apps/quillrun/command_line.h"
#include "apps/quillrun/score_server_setup.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/io/paths.h"
#include "engine/io/web_client.h"
#include "game/platform/device_info_fake.h"
#include "game/services/score_client.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

TEST(ScoreServerFlag, AnHttpOrHttpsAddress) {
    const struct {
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {{"--score-server", "http://scores.example.org:8080/"}, nullptr},
        {{"--score-server", "https://scores.example.org/"}, nullptr},
        {{"--score-server", "ftp://scores.example.org/"},
         "--score-server needs an http:// or https:// address"},
        {{"--score-server", "scores.example.org"}, "--score-server needs an http:// or https:// address"},
        {{"--score-server"}, "--score-server needs a value"},
    };
    // The error is compared by its beginning only: `rfind(c.error, 0)` can match nowhere but at
    // position 0, so the parser may add more text after the expected words.
    for (const auto& c : cases) {
        std::string error;
        auto line = ParseCommandLine(c.args, error);
        if (!c.error) {
            ASSERT_TRUE(line) << error;
            EXPECT_EQ(line->scoreServer, c.args[1]);
        } else {
            EXPECT_FALSE(line);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
        }
    }
}

// Modules and Paths hold static state shared by the tests in this process, so each test starts and
// ends with the initial values and has a data folder of its own.
class ScoreServerSetupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        Paths::SetDataDir(dir.Path());
    }
    // Runs before the member `dir` is destroyed, so Paths has let go of the folder by then.
    void TearDown() override {
        Paths::SetDataDir({});
        Modules::RestoreInitialValues();
    }
    qr::testing::TempDir dir;
};

TEST_F(ScoreServerSetupTest, AGivenAddressIsUsedAsItIsAndTheBotStaysOffline) {
    CommandLine line;
    line.scoreServer = "https://scores.example.org";
    ScoreServerSetup setup;
    EXPECT_EQ(setup.Start(line), "https://scores.example.org");
    EXPECT_FALSE(setup.embedded());
    // The address was given without a closing slash, so one has to be put in before the script's
    // name.
    EXPECT_EQ(Modules::links.linkPost, "https://scores.example.org/PostScoreQR.php");

    // The first setup left its address in the shared links. Without this reset the check that
    // scoreServer is empty would see that address instead of what the bot's start does.
    Modules::RestoreInitialValues();
    CommandLine bot;
    bot.autoplay = true;
    ScoreServerSetup offline;
    EXPECT_EQ(offline.Start(bot), "");
    EXPECT_FALSE(offline.embedded());
    EXPECT_TRUE(Modules::links.scoreServer.empty());
}

// Owns the flag that PostScore raises when the post is done, and runs its coroutine; the object
// must live until the waiting loop ends.
class Poster : public Component {
  public:
    bool statusPost = false;
};

TEST_F(ScoreServerSetupTest, TheBuiltInServerKeepsItsFileInTheDataFolder) {
    ScopedFakeDevice device;
    KeyValueStore store;
    ASSERT_TRUE(store.OpenInMemory().Ok());
    SaveLoadData::store = &store;
    {
        // The block ends the first setup's life before `again` starts on the same scores.db, as
        // closing the game would.
        ScoreServerSetup setup;
        const std::string base = setup.Start(CommandLine{});
        ASSERT_TRUE(setup.embedded());
        EXPECT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
        EXPECT_TRUE(std::filesystem::exists(dir / "scores.db"));

        World world;
        Modules::world = &world;
        Modules::social.fbName = "Ann";
        Modules::profile.totalScore = 4321;
        auto* poster = world.CreateObject("Poster")->AddComponent<Poster>();
        poster->StartCoroutine(ScoreClient::PostScore(world, poster->statusPost));
        // The answer comes over a real socket, so the limit is ten seconds of wall-clock time,
        // while each Step moves the world's own time on by 0.1 s.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!poster->statusPost && std::chrono::steady_clock::now() < deadline)
            world.Step(0.1f);
        EXPECT_TRUE(poster->statusPost);
        // Cleared while `world` still exists, as the shared pointer would otherwise dangle after
        // the block.
        Modules::world = nullptr;
    }
    // The next launch finds the post in the same file.
    ScoreServerSetup again;
    const std::string base = again.Start(CommandLine{});
    WebClient client;
    WebRequestPtr list =
        client.Post(base + "GetScoreQR.php", WebForm{{"table", "useZephtrack"}, {"limit", "30"}});
    ASSERT_TRUE(client.PollUntilDone(*list, std::chrono::seconds(10)));
    // One row of name, avatar address and score: "Null" stands where no avatar was given, and 4321
    // is the totalScore set above.
    EXPECT_EQ(list->Text(), "Ann;Null;4321");
    SaveLoadData::store = nullptr;
}

}  // namespace
}  // namespace qr
