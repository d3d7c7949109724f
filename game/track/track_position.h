// The saved track position: where the next run starts. Written when a run ends and read back by the saved
// state store at start-up.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace qr {

class TerrainController;

namespace TrackPosition {

inline constexpr std::string_view kSaveIndexTypeTerrain = "SaveIndexTypeTerrain";
inline constexpr std::string_view kSaveIndexRunTerrain = "SaveIndexRunTerrain";
inline constexpr std::string_view kSavePointRunTerrain = "SavePointRunTerrain";
inline constexpr std::string_view kSavePointHeroTerrain = "SavePointHeroTerrain";
inline constexpr std::string_view kSaveCodeRunTerrain = "SaveCodeRunTerrain";

// value × 1000, rounded half to even, in decimal with a "-" when negative.
std::string EncodeThousandths(float value);
// The reverse: a leading "-" is removed, the digits parsed, divided by 1000 and the sign restored.
float DecodeThousandths(std::string_view text);

// Computes the position from the streamer and, unless it has none to offer, stores it in Modules and
// saves the five values together (one commit) through the saved state store.
void UpdateIndexRunTerrain(TerrainController& controller);
// The same with the streamer of the running main scene; nothing happens without one.
void UpdateIndexRunTerrain();

}  // namespace TrackPosition

}  // namespace qr
