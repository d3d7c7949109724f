// The track's templates built from the authored data: one template per segment ("Segment/<code>"), the
// segment pool, the flying-pickup object and the streamer's configuration.
#pragma once

#include <string>

#include "game/track/track_content.h"

namespace qr {

class World;
class GameObject;
class TerrainController;

// Template name of a segment.
std::string SegmentPrefabName(const std::string& code);

// Defines the game's physics layer names when nobody has yet ("TPW-Hero", "TPW-Barrier", "TPW-Terrain").
void EnsureTrackLayers();

// Registers one template per segment of the content.
void RegisterTrackTemplates(World& world, const TrackContent& content);

// Makes the pool object (kept across the scene switch) with its CreatePoolTerrains configured for every
// scene of the content; the build itself starts with CallStart.
GameObject* CreateTrackPool(World& world, const TrackContent& content);

// Makes the floating-item object (kept across the scene switch) with its HighItemsController and pools.
GameObject* CreatePoolOthers(World& world, int flyingCoins = 40);

// Scene indices (normal, bonus) and tuning of the streamer for this content.
void ConfigureTerrainController(TerrainController& controller, const TrackContent& content);

}  // namespace qr
