// The real main scene racing a scripted opponent: the game's room manager speaks through the game's own
// client adapter to the real room service in memory (a loopback hub); the opponent is a bare client of
// the same service that the test drives message by message, so every step the other device could take,
// and every step a hostile one could, is in the test's hands. The hub's clock follows the game's frames.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/image.h"
#include "engine/io/kv_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/page_main_game.h"
#include "game/platform/device_info_fake.h"
#include "game/platform/multiplayer_client.h"
#include "game/platform/pointer_input.h"
#include "game/race/message_find_opponent.h"
#include "game/race/network_magnager.h"
#include "game/race/race_stats.h"
#include "game/race/run_effect_view_enemy.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "scenes/game_scenes.h"
#include "scenes/race/room_service_client.h"
#include "server/rooms/loopback_room_hub.h"
#include "tests/server/rooms/room_test_support.h"
#include "tests/support/temp_dir.h"

namespace qr::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class RaceFixture : public ::testing::Test {
  protected:
    // The service's rules (the receiver tests take away its own sender checks).
    virtual rooms::RoomServiceSettings HubSettings() const { return {}; }

    void SetUp() override {
        Modules::RestoreInitialValues();
        RaceStats::Clear();
        store = std::make_unique<KeyValueStore>();
        ASSERT_TRUE(store->Open(dir / "save.db").Ok());
        SaveLoadData::store = store.get();
        SaveLoadData::UseDeviceKey(fake.device.id);
        hub = std::make_unique<rooms::LoopbackRoomHub>(HubSettings());
        SetMultiplayerClientFactory(
            [this] { return MakeRoomServiceClient(hub->MakeClient(), "loopback", 1); });
        world = std::make_unique<World>(5);
        Modules::world = world.get();
        world->System<PointerInput>().SetScreenSize(480, 800);
        RegisterGameScenes(*world);
        // Through the loading scene, which builds the track's segments: the race is run on real ground.
        ASSERT_TRUE(world->LoadSceneNow("Loading"));
        while (world->activeScene() == "Loading" && world->time().timeAsDouble() < 60)
            world->Step(kFrame);
        ASSERT_EQ(world->activeScene(), "MainGame");
        Modules::profile.gameGuide = "NO";
        Modules::profile.bonusFirst = 1;
        Modules::profile.namePlayOnline = "Anna";
        Step();
        page = world->Find("MainCamera")->GetComponent<PageMainGame>();
        manager = world->Find("NetworkManager")->GetComponent<NetworkMagnager>();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(manager, nullptr);
        peer = std::make_unique<rooms::testing::TestPlayer>(hub->MakeClient());
    }
    void TearDown() override {
        world.reset();
        peer.reset();
        SetMultiplayerClientFactory(nullptr);
        hub.reset();
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
        RaceStats::Clear();
    }

    // One frame of the game, the opponent's poll and the hub's clock.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->Step(kFrame);
            if (peer) peer->client->Poll();
            if (hub) hub->AdvanceTime(std::chrono::microseconds(16667));
        }
    }
    void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }
    // Frames until `done` holds (false when it never does within `seconds`).
    bool Until(const std::function<bool()>& done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    IMultiplayerClient& local() { return manager->client(); }
    rooms::IRoomClient& other() { return *peer->client; }
    rooms::testing::RecordingListener& heard() { return peer->heard; }
    int HeardRpcs(std::string_view method) const {
        int n = 0;
        for (const auto& rpc : peer->heard.rpcs)
            n += rpc.method == method ? 1 : 0;
        return n;
    }
    MessageFindOpponent& search() { return *page->findOpponentsBox->GetComponent<MessageFindOpponent>(); }
    RunEffectViewEnemy& panel() { return *page->panelViewEnemy->GetComponent<RunEffectViewEnemy>(); }
    std::string SavedRaceCounters() const { return SaveLoadData::LoadData("SaveRaceNow", true); }
    int Count(std::string_view name) const {
        int n = 0;
        for (Transform* child : world->Find("NetworkManager")->transform()->children())
            n += child->gameObject()->name() == name ? 1 : 0;
        return n;
    }

    // The menu's online button.
    void OpenSearch() {
        GameObject* online = world->Find("Canvas/ContainUIMenu/ButtonOnline");
        ASSERT_NE(online, nullptr);
        ASSERT_TRUE(online->GetComponent<ui::Button>()->Click());
        Step();
    }
    void PeerToLobby() {
        other().Connect("loopback", 1, "Bo", "v1.0");
        ASSERT_TRUE(Until([&] { return other().InLobby(); }));
    }
    // The game searches first and makes the room; the opponent's random join lands in it.
    void MeetAsMaster() {
        OpenSearch();
        ASSERT_TRUE(Until([&] { return local().InRoom(); }));
        ASSERT_TRUE(local().IsMaster());
        PeerToLobby();
        ASSERT_TRUE(other().JoinRandomOrCreate(2));
        ASSERT_TRUE(Until([&] { return other().InRoom() && local().PlayerCount() == 2; }));
        // What the game does on joining a room, done by hand.
        ASSERT_TRUE(other().Rpc("AskJoinRoom", rooms::RpcTarget::master, {std::string("Bo")}));
        ASSERT_TRUE(Until([&] { return HeardRpcs("SendJoinRoom") == 1; }));
    }
    // The opponent made a room first; the game's search joins it.
    void MeetAsJoiner() {
        PeerToLobby();
        ASSERT_TRUE(other().CreateRoom("", 2));
        ASSERT_TRUE(Until([&] { return other().InRoom(); }));
        OpenSearch();
        ASSERT_TRUE(Until([&] { return local().InRoom() && local().PlayerCount() == 2; }));
        ASSERT_FALSE(local().IsMaster());
    }
    // The opponent's half of the handshake when the game is the master.
    void PeerAnswersSyncServer() {
        ASSERT_TRUE(Until([&] { return HeardRpcs("SendSyncServer") == 1; }, 6));
        ASSERT_NE(other().Instantiate("PreSyncClient"), 0u);
        ASSERT_TRUE(other().Rpc("SendSyncClient", rooms::RpcTarget::master));
    }
    // Meets as the master, counts down and starts; the game's run is in play at the end.
    void RaceAsMaster() {
        MeetAsMaster();
        PeerAnswersSyncServer();
        ASSERT_TRUE(Until([] { return Modules::run.startViewOnline; }));
        ASSERT_TRUE(Until([] { return Modules::run.statusGame == StatusGame::play; }, 5))
            << "state " << static_cast<int>(Modules::run.statusGame);
    }

  public:
    // A plain JPEG of that size.
    static std::vector<std::uint8_t> Jpeg(int width, int height, std::uint8_t shade = 128) {
        Image image;
        image.width = width;
        image.height = height;
        image.channels = 3;
        image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, shade);
        return EncodeJpeg(image).Value();
    }

  protected:
    TempDir dir;
    ScopedFakeDevice fake;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<rooms::LoopbackRoomHub> hub;
    std::unique_ptr<World> world;
    PageMainGame* page = nullptr;
    NetworkMagnager* manager = nullptr;
    std::unique_ptr<rooms::testing::TestPlayer> peer;
};

}  // namespace qr::testing
