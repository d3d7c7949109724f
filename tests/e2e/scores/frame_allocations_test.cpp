// The game frame while the score server is slow: a post and two list loads in flight (and the launch's
// own record fetches) must not make a frame of play allocate. The server here holds every reply until the
// test lets it go, so the requests stay in flight for as long as the frames are counted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "apps/quillrun/autoplay_run.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "game/platform/device_info_fake.h"
#include "game/services/score_client.h"
#include "game/services/web_requests.h"
#include "game/state/modules.h"
#include "game/state/run_stats.h"
#include "game/state/save_load_data.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/loopback_http_server.h"

namespace qr {
namespace {

using qr::testing::CannedReply;
using qr::testing::HttpRequestSeen;
using qr::testing::LoopbackHttpServer;

class Requester : public Component {
  public:
    bool statusPost = false;
    std::string country, races;
};

bool InPlay() {
    return Modules::run.statusGame == StatusGame::play || Modules::run.statusGame == StatusGame::bonusEffect;
}

TEST(ScoreRequestsInFlight, AFrameOfPlayAllocatesNothing) {
    Modules::RestoreInitialValues();
    AudioSystem::SetBackendChoice(AudioBackendChoice::null);
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&](const HttpRequestSeen&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return CannedReply{200, "null"};
    });
    // Lets the server's handlers go however the test ends, so a failed check cannot leave them waiting.
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag = true; }
    } releaseAtEnd{release};
    ScopedFakeDevice device;
    KeyValueStore store;
    ASSERT_TRUE(store.OpenInMemory().Ok());
    SaveLoadData::store = &store;
    {
        World world(1);
        Modules::world = &world;
        Modules::SetServerAddresses(server.Url("/"), server.Url("/"));
        AutoplaySession session(world, 1);
        session.Start();
        // Played as the game-frame benchmark plays, at the top speed: its frames of play allocate nothing
        // offline, so whatever a frame allocates here is the requests'.
        const auto step = [&] {
            if (InPlay()) Modules::run.speedGame = Modules::tuning.maxSpeedGame;
            session.StepFrame();
        };
        // Warm, as the game-frame benchmark does: two minutes of play, so every segment, pool, effect and
        // power-up prop has been used once.
        for (int frame = 0; frame < 2 * 60 * 60; ++frame)
            step();
        ASSERT_TRUE(InPlay());

        Requester* requester = world.CreateObject("Requester")->AddComponent<Requester>();
        requester->StartCoroutine(ScoreClient::PostScore(world, requester->statusPost));
        requester->StartCoroutine(ScoreClient::LoadList(world, ScoreList::country, requester->country));
        requester->StartCoroutine(ScoreClient::LoadList(world, ScoreList::multiplayer, requester->races));
        // Until the server holds all of them (its own threads allocate while they read a request).
        const std::size_t expected = server.RequestCount() + 3;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.RequestCount() < expected && std::chrono::steady_clock::now() < deadline)
            step();
        ASSERT_EQ(server.RequestCount(), expected);
        for (int frame = 0; frame < 10; ++frame)
            step();

        std::uint64_t allocations = 0;
        int counted = 0;
        for (int frame = 0; frame < 10 * 60; ++frame) {
            const bool before = InPlay();
            // A frame in which the hero takes a coin or a power-up (effects, sounds, a prop made from a
            // template), stumbles or is revived is not a plain frame of play: the game-frame benchmark counts
            // those; here only what the requests in flight could add is looked for.
            const int reports = RunStats::counters.reports;
            const int coins = Modules::run.coinPlayer;
            testing::AllocationScope scope;
            step();
            if (before && InPlay() && RunStats::counters.reports == reports &&
                Modules::run.coinPlayer == coins) {
                allocations += scope.ThreadCount();  // the game thread (the server has threads of its own)
                ++counted;
            }
        }
        EXPECT_GT(counted, 300) << "the bot should be playing";
        // libcurl may allocate now and then while it keeps the connections (how often depends on when the
        // kernel wakes it); what must never happen is an allocation in every frame, or in most.
        EXPECT_LE(allocations, static_cast<std::uint64_t>(counted) / 100)
            << "over " << counted << " frames of play";
        EXPECT_GE(world.System<WebRequests>().text().InFlight(), 3u) << "still in flight while counted";

        release = true;
        const auto done = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (world.System<WebRequests>().text().InFlight() > 0 && std::chrono::steady_clock::now() < done)
            session.StepFrame();
        EXPECT_EQ(requester->country, "null");
        EXPECT_FALSE(requester->statusPost);
        Modules::world = nullptr;
    }
    SaveLoadData::store = nullptr;
    Modules::RestoreInitialValues();
}

}  // namespace
}  // namespace qr
