// The colours of the three track scenes (city, harbour, skyway) and which scene a segment belongs to.
// Segment codes start with the scene's letter (A city, B harbour, R skyway), as assets/track names them.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace qr::art {

enum class TrackScene : std::uint8_t { city, harbour, skyway };

struct ScenePalette {
    Color ground;  // between and outside the lanes
    Color bed;     // gravel under a lane's rails
    Color rail;
    Color sleeper;
    Color kerb;        // edge of the track
    Color kerbStripe;  // second kerb colour
    Color pavement;    // beyond the kerbs, under the buildings
    Color buildings[6];
    Color trim;  // roofs, window frames
    Color window;
    Color windowLit;
    // Sky and fog.
    Color skyTop, skyHorizon, skyBottom, sun, fog;
    float fogStart = 0, fogEnd = 0, clouds = 0;
};

TrackScene SceneOfCode(std::string_view code);
const ScenePalette& PaletteOf(TrackScene scene);

}  // namespace qr::art
