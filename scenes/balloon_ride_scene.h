// The balloon ride and the bonus road in the main scene: the ride itself on the main camera (the "balloon
// ride" service), the hot-air balloon the hero carries, and the full-screen effect panel that covers the
// screen while the track becomes a bonus road and back.
#pragma once

namespace qr {

class World;
class GameObject;

namespace balloon_scene {

inline constexpr const char* kBalloonTemplate = "HotAirBalloon";

void RegisterBalloonTemplates(World& world);
// The ride on `mainCamera`, provided as the service.
void ProvideBalloonRide(World& world, GameObject& mainCamera);
// The effect panel's picture and animation: "TriOpen" fades it in to its covered state
// "BGEffectBonusRoadShow", "TriClose" fades it out and hides it.
void BuildBonusEffectPanel(World& world, GameObject& panel);

}  // namespace balloon_scene
}  // namespace qr
