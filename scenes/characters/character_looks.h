// The looks of the playable characters "001" to "004": colours, hair and headwear on the shared rig,
// built as flat-shaded vertex-coloured meshes shared by every copy of a character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "scenes/characters/character_rig.h"

namespace qr {
class GameObject;
}

namespace qr::characters {

enum class HeadWear : std::uint8_t {
    capBackward,  // short hair under a cap worn backwards
    ponytail,     // long hair tied up behind
    afroPhones,   // round hair with headphones
    beanie,       // knitted hat with a pom-pom
    policeCap,    // the officer's peaked cap
};

struct CharacterLook {
    std::string idHero;
    Color skin, top, topTrim, pants, shoes, soles, hair, headWear, bag;
    HeadWear wear = HeadWear::capBackward;
    float bulk = 1.0f;  // width of the torso (the officer is stockier)
};

// The built-in characters, in catalogue order ("001" first).
const std::vector<CharacterLook>& CharacterLooks();
// The look of a character code; the first one when the code is unknown.
const CharacterLook& CharacterLookOf(std::string_view idHero);

// The meshes of a look (cached: built once per look).
RigMeshes LookMeshes(const CharacterLook& look);
// Builds the character's Model (rig, meshes, clip player) under `root`; returns the Model object.
GameObject* BuildCharacterModel(GameObject& root, std::string_view idHero);
GameObject* BuildCharacterModel(GameObject& root, const CharacterLook& look);

}  // namespace qr::characters
