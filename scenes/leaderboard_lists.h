// The look of a leaderboard list for the results page to host: the list block and row templates (a
// scrolling block whose "Content" holds the rows; a row with its rank, picture, name and score), and a
// builder that puts a LeaderboardList with its loading panel under a page's container.
#pragma once

#include "engine/core/math.h"
#include "game/services/score_client.h"

namespace qr {

class World;
class GameObject;
class LeaderboardList;

namespace leaderboard_scene {

inline constexpr const char* kListBlock = "ListTopBlock";
inline constexpr const char* kListRow = "ListTopItem";
inline constexpr float kRowHeight = 64;

// The two templates (rows kListRowWidth wide).
inline constexpr float kListRowWidth = 420;
void RegisterLeaderboardTemplates(World& world);

// A list of `list` under `parent`: a holder of `size` centred at `offset` with the LeaderboardList, its
// loading panel (an animated "Loading" caption) and the block it builds. Returns the component.
LeaderboardList* BuildLeaderboardList(World& world, GameObject& parent, const char* name, ScoreList list,
                                      Vec2 offset, Vec2 size);

}  // namespace leaderboard_scene
}  // namespace qr
