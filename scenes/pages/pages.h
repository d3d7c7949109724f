// The pages of the main scene, each built into its (hidden) container with its controller on the child
// "MainCamera": the shop, the characters page, the new-best page, the results page and the mystery-box
// page; and the templates they instantiate (list entries, video-pack buttons, the box, its glow and burst,
// the rewards).
#pragma once

namespace qr {

class World;
class GameObject;
class Purchaser;

namespace pages {

// Where each page's stage stands in the world: far from the track and from each other, so no camera sees
// another's models.
inline constexpr float kPageSpacing = 1000;

void RegisterPageTemplates(World& world);
// The templates of each page (page_templates.cpp calls them).
void RegisterEntryTemplates(World& world);
void RegisterBoxTemplates(World& world);
void RegisterPackTemplates(World& world);
void BuildShopPage(World& world, GameObject& container, Purchaser& packs);
void BuildCharactersPage(World& world, GameObject& container);
void BuildHighScorePage(World& world, GameObject& container);
void BuildResultsPage(World& world, GameObject& container);
void BuildMysteryBoxPage(World& world, GameObject& container);

}  // namespace pages
}  // namespace qr
