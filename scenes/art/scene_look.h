// Sky, fog and light for a track scene, written into the world's RenderSettings when the scene shows.
#pragma once

#include "engine/render/render_settings.h"
#include "scenes/art/art_palette.h"

namespace qr::art {

void ApplySceneLook(RenderSettings& settings, TrackScene scene);

}  // namespace qr::art
