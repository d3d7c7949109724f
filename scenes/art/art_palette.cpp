/*
 * Picks a scene from the first letter of a segment code and hands out that scene's fixed set of
 * colours and fog values. The two steps are separate, so a caller that already knows its scene can
 * ask for the palette directly. City is the fallback in both. The palettes are filled by position,
 * so their values must stay in the order of the ScenePalette fields: a new field in the middle
 * shifts each value after it in all three tables. The last three numbers land in fogStart, fogEnd
 * and clouds, which for the city are 60, 150 and 0.45.
 */
#include "scenes/art/art_palette.h"

namespace qr::art {

// Only the first character decides, in either case, and the rest of the code is ignored: "B12" and
// "b" both give harbour, "R3" gives skyway. Empty text and codes with another first letter count
// as city, so an unknown code still gets a usable scene instead of an error.
TrackScene SceneOfCode(std::string_view code) {
    // The emptiness test has to stand before code[0], since indexing an empty string_view is
    // undefined.
    if (!code.empty() && (code[0] == 'B' || code[0] == 'b')) return TrackScene::harbour;
    if (!code.empty() && (code[0] == 'R' || code[0] == 'r')) return TrackScene::skyway;
    return TrackScene::city;
}

namespace {

// Warm, saturated city: terracotta, cream and teal blocks under a clear blue sky.
const ScenePalette kCity{Color::Hex(0x8C8A86),
                         Color::Hex(0x6E625A),
                         Color::Hex(0xC9CED6),
                         Color::Hex(0x7A5034),
                         Color::Hex(0xE9E4D8),
                         Color::Hex(0xD9493A),
                         Color::Hex(0xB5AFA4),
                         {Color::Hex(0xE58B5A), Color::Hex(0xF0D7A1), Color::Hex(0x5FB3B3),
                          Color::Hex(0xD96C6C), Color::Hex(0x8FB4E3), Color::Hex(0xF2B84B)},
                         Color::Hex(0x5A4E4A),
                         Color::Hex(0x3C5A78),
                         Color::Hex(0xFFE9A8),
                         Color::Hex(0x3F8EE0),
                         Color::Hex(0xCFE6F7),
                         Color::Hex(0xA9C6DD),
                         Color::Hex(0xFFF1CF),
                         Color::Hex(0xCFE3F2),
                         60.0f,
                         150.0f,
                         0.45f};

// Harbour: cooler concrete, primary-coloured containers, a hazy teal sky over the sea.
const ScenePalette kHarbour{Color::Hex(0x9A9C98),
                            Color::Hex(0x5F5A55),
                            Color::Hex(0xC9CED6),
                            Color::Hex(0x5B4636),
                            Color::Hex(0xF2C230),
                            Color::Hex(0x2B2B2B),
                            Color::Hex(0xA7A9A4),
                            {Color::Hex(0xD6452F), Color::Hex(0x2F7DC4), Color::Hex(0x3FA34D),
                             Color::Hex(0xF0A22E), Color::Hex(0xE6E1D6), Color::Hex(0x7A4FA0)},
                            Color::Hex(0x3A3F44),
                            Color::Hex(0x2E6F8E),
                            Color::Hex(0xFFE1A0),
                            Color::Hex(0x2F86B8),
                            Color::Hex(0xD3EDF0),
                            Color::Hex(0x7FB6C4),
                            Color::Hex(0xFFE6C2),
                            Color::Hex(0xCDE7EC),
                            55.0f,
                            140.0f,
                            0.6f};

// Skyway: high above the clouds at sunset, purple-blue sky, glowing edges on pale roads.
const ScenePalette kSkyway{Color::Hex(0xE8E4F0),
                           Color::Hex(0xB9B2D6),
                           Color::Hex(0xFFFFFF),
                           Color::Hex(0x8A7FC0),
                           Color::Hex(0x63E0F2),
                           Color::Hex(0xFF7AC8),
                           Color::Hex(0xFFFFFF),
                           {Color::Hex(0xFFFFFF), Color::Hex(0xF7EEFF), Color::Hex(0xFFE9F4),
                            Color::Hex(0xE9F6FF), Color::Hex(0xFFF7E0), Color::Hex(0xF0F0F0)},
                           Color::Hex(0x6C5FA8),
                           Color::Hex(0x4A3D8F),
                           Color::Hex(0xFFE28A),
                           Color::Hex(0x4B3C9E),
                           Color::Hex(0xFFB7A1),
                           Color::Hex(0xF6D7E8),
                           Color::Hex(0xFFD49A),
                           Color::Hex(0xF4C9D6),
                           50.0f,
                           150.0f,
                           0.8f};

}  // namespace

// The reference points at a constant that lives as long as the program, so callers may keep it and
// need not copy the palette.
const ScenePalette& PaletteOf(TrackScene scene) {
    switch (scene) {
        case TrackScene::harbour:
            return kHarbour;
        case TrackScene::skyway:
            return kSkyway;
        // City leaves the switch and reaches the return below, which also serves a value outside
        // the enum, so each path returns a palette.
        case TrackScene::city:
            break;
    }
    return kCity;
}

}  // namespace qr::art
