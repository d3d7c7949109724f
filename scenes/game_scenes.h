// The game's scenes and templates, registered on a world: "Loading" (the first scene) and "MainGame".
#pragma once

namespace qr {

class World;

// Registers every template and both scenes. Call once per world before loading a scene.
void RegisterGameScenes(World& world);
// The templates of the main scene (characters, consumable buttons, popups).
void RegisterMainGameTemplates(World& world);
void RegisterMainGameScene(World& world);
void RegisterLoadingScene(World& world);

class GameObject;
// Shows the segment pool while the main game container is shown and hides it while another page is.
void AttachCheckActiveMain(GameObject& containMainGame);

struct TrackContent;
// The track content read by RegisterGameScenes (assets/track); null when it could not be read, and the
// game then runs on an empty track.
const TrackContent* LoadedTrackContent();

}  // namespace qr
