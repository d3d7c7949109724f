// A world for the score-server client's tests: the shared record reset, a store in memory, a fake device,
// fakes of every service, and the world stepped frame by frame until a condition holds or real time runs
// out (so a test against a real server waits for real replies, never for a fixed time).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "game/platform/device_info_fake.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "tests/support/fake_services.h"

namespace qr::testing {

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        Modules::world = &world;
        ASSERT_TRUE(store.OpenInMemory().Ok());
        SaveLoadData::store = &store;
        SaveLoadData::UseDeviceKey(device.device.id);
        Modules::social.fbName = "Ann";
    }
    void TearDown() override {
        SaveLoadData::store = nullptr;
        Modules::world = nullptr;
        Modules::RestoreInitialValues();
    }

    // Points every score address at `base` ("http://127.0.0.1:port/").
    static void UseServer(const std::string& base) { Modules::SetServerAddresses(base, base); }

    // Steps frames of `frameSeconds` until `done` holds; false after `realSeconds` of wall time.
    bool StepUntil(const std::function<bool()>& done, float frameSeconds = 0.1f, double realSeconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.Step(frameSeconds);
        }
        return true;
    }

    World world;
    fakes::FakeServices services{world};
    KeyValueStore store;
    ScopedFakeDevice device;
};

}  // namespace qr::testing
