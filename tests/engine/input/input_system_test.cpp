/*
 * Checks how pointer and key events turn into per-frame input state. Each test feeds events to the
 * world's InputSystem, calls Step and then queries it, so the answers describe the frame just
 * stepped.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"

namespace qr {
namespace {

TEST(InputSystem, EdgesLastOneFrameAndHeldFollowsThePointer) {
    World world;
    auto& input = world.System<InputSystem>();
    input.SetScreenSize(480, 800);
    input.PointerDown({100, 700});
    world.Step(0.016f);
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButton());
    // Events count y from the top and queries from the bottom: on a screen 800 high, 700 becomes
    // 800 − 700 = 100.
    EXPECT_EQ(input.mousePosition(), (Vec2{100, 100})) << "origin at the bottom-left";
    world.Step(0.016f);
    EXPECT_FALSE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButton());
    input.PointerUp({300, 700});
    world.Step(0.016f);
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_FALSE(input.GetMouseButton());
    world.Step(0.016f);
    EXPECT_FALSE(input.GetMouseButtonUp());
}

TEST(InputSystem, TapInsideOneFrameKeepsBothEdges) {
    World world;
    auto& input = world.System<InputSystem>();
    // Press and release both arrive before the step. Keeping only the latest state would lose the
    // tap, so both edges must be reported in the same frame.
    input.PointerDown({10, 10});
    input.PointerUp({10, 10});
    input.KeyDown(Key::Space);
    input.KeyUp(Key::Space);
    world.Step(0.016f);
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    world.Step(0.016f);
    EXPECT_FALSE(input.GetMouseButton());
    EXPECT_FALSE(input.GetKey(Key::Space));
}

}  // namespace
}  // namespace qr
