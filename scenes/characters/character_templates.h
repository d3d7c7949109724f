// The character templates: "Hero001" ... "Hero004" (the runner's body from AddHeroController, the look,
// every clip slot), "Skis001" ... "Skis004", the chaser "EnemyLeft" (the officer) and "PoliceCar".
#pragma once

#include <string_view>

namespace qr {

class GameObject;
class World;

namespace characters {

// Gives a hero template its look and clips: the Model with its clip player (aniHero), every clip slot,
// the display anchor, the parts hidden on some pages and the board it rides. Needs a HeroController on
// `root`; does nothing without one.
void DressHero(GameObject& root, std::string_view idHero);
// Gives the chaser template the officer's Model; its EnemyController (if any) plays the Model's clips.
void DressEnemy(GameObject& root);

// Registers every template above (later registrations of the same names replace earlier ones).
void RegisterCharacterTemplates(World& world);

}  // namespace characters
}  // namespace qr
