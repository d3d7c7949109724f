// The score client's costs on the main thread: parsing a 30-row list, decoding and cutting an avatar,
// packing the canvas atlas again once an avatar has arrived (what a new picture costs the next drawn
// frame), and a game frame of play while a post and two list loads wait on a server that holds them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "apps/quillrun/autoplay_run.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/io/image.h"
#include "engine/io/kv_store.h"
#include "engine/ui/sprite_atlas.h"
#include "game/platform/device_info_fake.h"
#include "game/services/avatar_pictures.h"
#include "game/services/score_client.h"
#include "game/services/score_rows.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "scenes/art/mission_art.h"
#include "scenes/art/sprite_art.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/loopback_http_server.h"

namespace qr {
namespace {

std::string ThirtyRows() {
    std::string reply;
    for (int i = 0; i < 30; ++i)
        reply += "Player number " + std::to_string(i) + ";https://scores.example.org/Avatars/" +
                 std::to_string(i) + ".png;" + std::to_string(100000 - i * 37) + "\n";
    return reply;
}

void BM_ParseThirtyRows(benchmark::State& state) {
    const std::string reply = ThirtyRows();
    std::vector<ScoreRow> rows;
    for (auto _ : state) {
        ParseScoreRows(reply, rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ParseThirtyRows);

std::vector<std::uint8_t> Picture(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.channels = 3;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 3, 90);
    return EncodePng(image).Value();
}

void BM_DecodeAvatar(benchmark::State& state) {
    const std::vector<std::uint8_t> png =
        Picture(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(AvatarPictures::DecodeAvatar(png).Ok());
}
BENCHMARK(BM_DecodeAvatar)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

// The canvas atlas with every game picture, painted again as it is when a new avatar sprite arrives.
void BM_AtlasRepackAfterAnAvatar(benchmark::State& state) {
    ui::SpriteAtlas atlas;
    art::RegisterGameSprites(atlas);
    art::RegisterMissionSprites(atlas);
    (void)atlas.Pack(1024);
    int n = 0;
    for (auto _ : state) {
        atlas.Register("Avatar/0", 128, 128, [](Vec2, float) { return Color(0.5f, 0.5f, 0.5f, 1); });
        benchmark::DoNotOptimize(atlas.Pack(1024).pixels.data());
        ++n;
    }
}
BENCHMARK(BM_AtlasRepackAfterAnAvatar)->Unit(benchmark::kMillisecond);

class Requester : public Component {
  public:
    bool statusPost = false;
    std::string country, races;
};

bool InPlay() {
    return Modules::run.statusGame == StatusGame::play || Modules::run.statusGame == StatusGame::bonusEffect;
}

// A frame of play (the bot at the top speed, null renderer) while a post and two list loads are in flight.
void BM_GameFrameWithRequestsInFlight(benchmark::State& state) {
    Modules::RestoreInitialValues();
    AudioSystem::SetBackendChoice(AudioBackendChoice::null);
    std::atomic<bool> release{false};
    testing::LoopbackHttpServer server([&](const testing::HttpRequestSeen&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return testing::CannedReply{200, "null"};
    });
    ScopedFakeDevice device;
    KeyValueStore store;
    (void)store.OpenInMemory();
    SaveLoadData::store = &store;
    {
        World world(1);
        Modules::world = &world;
        Modules::SetServerAddresses(server.Url("/"), server.Url("/"));
        AutoplaySession session(world, 1);
        session.Start();
        auto step = [&] {
            if (InPlay()) Modules::run.speedGame = Modules::tuning.maxSpeedGame;
            session.StepFrame();
        };
        for (int i = 0; i < 2 * 60 * 60; ++i)
            step();
        const std::size_t held = server.RequestCount() + 3;
        auto* requester = world.CreateObject("Requester")->AddComponent<Requester>();
        requester->StartCoroutine(ScoreClient::PostScore(world, requester->statusPost));
        requester->StartCoroutine(ScoreClient::LoadList(world, ScoreList::country, requester->country));
        requester->StartCoroutine(ScoreClient::LoadList(world, ScoreList::multiplayer, requester->races));
        // Until the server holds all three: its own threads allocate while they read a request.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.RequestCount() < held && std::chrono::steady_clock::now() < deadline)
            step();
        for (int i = 0; i < 10; ++i)
            step();
        std::uint64_t allocations = 0, frames = 0;
        for (auto _ : state) {
            const std::uint64_t before = testing::AllocationCount();
            step();
            allocations += testing::AllocationCount() - before;
            ++frames;
        }
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        state.counters["in_play"] = InPlay() ? 1 : 0;
        release = true;
        Modules::world = nullptr;
    }
    SaveLoadData::store = nullptr;
    Modules::RestoreInitialValues();
}
BENCHMARK(BM_GameFrameWithRequestsInFlight)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qr

BENCHMARK_MAIN();
