// The mission and challenge boxes of the main scene, their in-run panels, the token templates the track
// shows for them and the catalogue lists (mission items, challenge letters, reward pictures), all built in
// code. The boxes' controllers and the missions service sit on the main screen object.
#pragma once

namespace qr {

class World;
class GameObject;
class PageMainGame;
class MissionsService;
struct SceneRefs;

namespace missions_scene {

// The token models ("MissionToken0".."MissionToken7", "LetterTokenA".."LetterTokenZ") and the challenge
// panel's further letters ("PanelChallengeLetter").
void RegisterMissionTemplates(World& world);
// listMissions, listChallenge and listIconBonus as the catalogue (mission_records.h) names them.
void FillMissionCatalogue(SceneRefs& scene);
// The two boxes under `dialogs`, the contents of page.panelMissions and page.panelChallenge, and the
// controllers and the missions service on `mainScreen` (the service is provided as IMissions).
MissionsService* BuildMissionsAndChallenges(World& world, PageMainGame& page, GameObject& mainScreen,
                                            GameObject& dialogs);

}  // namespace missions_scene
}  // namespace qr
