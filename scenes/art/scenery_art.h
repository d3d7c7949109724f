// The static scenery of the track: each segment's ground (lanes, rails, sleepers, kerbs) merged with the
// buildings or harbour beside it into one mesh, and the walls, roofs and sky platforms.
#pragma once

#include <string_view>

#include "engine/render/mesh.h"
#include "scenes/art/art_palette.h"

namespace qr::art {

// Ground of a segment and everything standing beside the track, laid out from the segment's code (the
// same code always gives the same street). Local space: centred on the segment, top of the ground at 0.
MeshHandle GroundMesh(std::string_view code, float length);
// Side wall at x = ±8.5 (collider 1 × 8 × length, base at 0); `left` puts its face toward +x.
MeshHandle WallMesh(float length, bool left, TrackScene scene);
// Ceiling over all lanes, 17 × 1 × length centred on its object; `height` is the object's height above
// the ground, so the pillars reach down to it.
MeshHandle RoofMesh(float length, float height, TrackScene scene);
// A road slab in the sky, 4.5 × 1 × length with its top at 0. `sinks` marks the ones that may drop;
// `side` (-1, 0, 1) adds clouds beside the outer lanes.
MeshHandle PlatformMesh(float length, bool sinks, int side);

}  // namespace qr::art
