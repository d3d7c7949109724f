// Sprites by name: a widget's SpriteName finds its entry once and then by index; a new name, a sprite
// registered later or an alias is found again; none of it allocates once found.
#include "engine/ui/sprite_atlas.h"

#include <gtest/gtest.h>

#include "tests/support/alloc_counter.h"

namespace qr::ui {
namespace {

Color Solid(Vec2, float) {
    return Color::White();
}

TEST(SpriteAtlas, NamesAreFoundByIndexAfterTheFirstLookUp) {
    SpriteAtlas atlas;
    atlas.Register("AVeryLongSpriteNameThatNoShortStringHolds", 8, 8, Solid);
    atlas.Pack(512);
    SpriteName name;
    name = "AVeryLongSpriteNameThatNoShortStringHolds";
    const Sprite* first = atlas.Find(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, atlas.Find(name.str()));

    testing::AllocationScope scope;
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_EQ(atlas.Find(name), first);
        EXPECT_EQ(atlas.Find("AVeryLongSpriteNameThatNoShortStringHolds"), first);
    }
    EXPECT_EQ(scope.ThreadCount(), 0u);
}

TEST(SpriteAtlas, ANameIsLookedUpAgainWhenItOrTheAtlasChanges) {
    SpriteAtlas atlas;
    atlas.Pack(512);
    SpriteName name;
    name = "Later";
    EXPECT_EQ(atlas.Find(name), nullptr);  // not registered yet
    atlas.Register("Later", 16, 16, Solid);
    atlas.Pack(512);
    const Sprite* later = atlas.Find(name);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->width, 16);

    name = "Circle";  // a standard sprite
    ASSERT_NE(atlas.Find(name), nullptr);
    EXPECT_EQ(atlas.Find(name)->width, atlas.Find("Circle")->width);
    EXPECT_NE(atlas.Find(name), later);

    atlas.Alias("Round", "Circle");
    name = "Round";
    EXPECT_EQ(atlas.Find(name), atlas.Find("Circle"));
    name = "";
    EXPECT_EQ(atlas.Find(name), nullptr);
}

TEST(SpriteAtlas, ANameFoundInOneAtlasIsLookedUpAgainInAnother) {
    SpriteAtlas small, large;
    small.Register("Tile", 8, 8, Solid);
    large.Register("Tile", 32, 32, Solid);
    small.Pack(512);
    large.Pack(512);
    SpriteName name;
    name = "Tile";
    ASSERT_NE(small.Find(name), nullptr);
    EXPECT_EQ(small.Find(name)->width, 8);
    ASSERT_NE(large.Find(name), nullptr);
    EXPECT_EQ(large.Find(name)->width, 32);
}

}  // namespace
}  // namespace qr::ui
