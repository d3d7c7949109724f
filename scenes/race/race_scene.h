// The online race in the main scene: the room's manager with its multiplayer client, the camera that
// draws the live picture, the race panel with the opponent's picture and its result animation, the
// find-opponent dialog, the room-list lobby with its room panel, the result screen and dialog, the two
// live-picture templates, and the menu's online button.
#pragma once

namespace qr {

class World;
class GameObject;
class PageMainGame;

namespace race_scene {

// The templates the race instantiates: "PreSyncServer", "PreSyncClient" (live-picture objects) and
// "RoomRow" (a row of the lobby's room list).
void RegisterRaceTemplates(World& world);

// Builds the race's objects into the main scene once its canvas is built and styled: `mainCamera` carries
// the race camera and the race-screen service, `dialogs` gets the race's dialogs, and the page's race
// fields (findOpponentsBox, networkBox, roomBox, resultOnlineBox) are set. Provides the race-room and
// race-screen services.
void BuildRace(World& world, PageMainGame& page, GameObject& mainCamera, GameObject& dialogs);

}  // namespace race_scene
}  // namespace qr
