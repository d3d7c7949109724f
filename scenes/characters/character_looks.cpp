/*
 * Turns a character's look (colours, headwear, torso width) into one mesh per rig part and hangs
 * those meshes on a new rig. A character code is first resolved to a look in a static table, then
 * LookMeshes draws the parts through Cached, and BuildRig in character_rig.cpp places them. Each
 * part is drawn in the space of its own joint, so the shapes here and the joint offsets of the rig
 * have to change together. The mesh cache is the state shared between calls: models of the same
 * character get the same meshes but separate objects.
 */
#include "scenes/characters/character_looks.h"

#include "scenes/art/art_pen.h"
#include "scenes/art/track_art.h"

namespace qr::characters {

namespace {

const Color kEyeWhite = Color::Hex(0xFAFAFA);
const Color kPupil = Color::Hex(0x1B1B24);
const Color kMouth = Color::Hex(0x7A2E2E);
const Color kGold = Color::Hex(0xFFC928);

// The key is built from the character code and the part name alone, for example
// "character/001/head". Colours, bulk and headwear are not in it, so two looks that differ must
// not carry the same idHero, and each part needs its own name. The draw callbacks capture the look
// by reference, so they may only run while this call lasts.
MeshHandle Cached(const CharacterLook& look, const char* part,
                  const std::function<void(art::ArtPen&)>& draw) {
    std::string key = "character/" + look.idHero + "/" + part;
    return art::CachedMesh(key, [&](MeshBuilder& b) {
        art::ArtPen pen(b);
        draw(pen);
    });
}

// Works in head space, where the front of the skull lies at z 0.36 (depth 0.72, centred on 0).
// Each feature straddles or passes that plane, so it is sunk into the head and still shows.
void DrawFace(art::ArtPen& pen, const CharacterLook& look) {
    // Big eyes and a clear mouth: the face has to read on a phone at arm's length.
    for (float x : {-0.17f, 0.17f}) {
        pen.Box(kEyeWhite, {x, 0.48f, 0.36f}, {0.18f, 0.2f, 0.04f});
        // The pupils shift 0.02 towards the nose: the eye at -0.17 gets its pupil at -0.15, the
        // one at 0.17 at 0.15. Their front at z 0.40 clears the white's front at 0.38.
        pen.Box(kPupil, {x + (x < 0 ? 0.02f : -0.02f), 0.46f, 0.385f}, {0.09f, 0.12f, 0.03f});
    }
    pen.Box(art::Shade(look.skin, 0.88f), {0, 0.36f, 0.39f}, {0.1f, 0.12f, 0.08f});
    pen.Box(kMouth, {0, 0.22f, 0.36f}, {0.22f, 0.05f, 0.04f});
    for (float x : {-0.41f, 0.41f})
        pen.Box(art::Shade(look.skin, 0.92f), {x, 0.42f, 0}, {0.08f, 0.18f, 0.14f});
}

// Hair and headwear form a single mesh in head space, since the rig hangs it on the head with no
// offset. The switch has no default, so a new HeadWear value needs its own case or the mesh stays
// empty.
void DrawHair(art::ArtPen& pen, const CharacterLook& look) {
    const Color hair = look.hair, wear = look.headWear;
    switch (look.wear) {
        case HeadWear::capBackward:
            pen.Bevel(hair, {0, 0.66f, -0.06f}, {0.84f, 0.36f, 0.7f}, 0.1f);
            pen.Bevel(hair, {0, 0.48f, -0.3f}, {0.82f, 0.44f, 0.2f}, 0.06f);
            pen.Bevel(wear, {0, 0.84f, 0}, {0.86f, 0.26f, 0.78f}, 0.12f);
            pen.Box(art::Shade(wear, 0.75f), {0, 0.74f, -0.52f}, {0.56f, 0.07f, 0.36f});
            pen.Box(kEyeWhite, {0, 0.86f, 0.39f}, {0.22f, 0.14f, 0.03f});
            break;
        case HeadWear::ponytail:
            pen.Bevel(hair, {0, 0.72f, -0.03f}, {0.86f, 0.34f, 0.78f}, 0.14f);
            pen.Bevel(hair, {0, 0.44f, -0.32f}, {0.84f, 0.56f, 0.2f}, 0.08f);
            pen.Bevel(hair, {-0.1f, 0.78f, 0.33f}, {0.6f, 0.16f, 0.14f}, 0.05f);
            pen.Box(wear, {0, 0.74f, -0.46f}, {0.22f, 0.16f, 0.14f});
            pen.Bevel(hair, {0, 0.5f, -0.62f}, {0.26f, 0.62f, 0.26f}, 0.1f,
                      Quat::AngleAxis(-20, Vec3::Right()));
            break;
        case HeadWear::afroPhones:
            pen.Sphere(hair, {0, 0.74f, -0.08f}, 0.62f, 1);
            pen.Ring(wear, {0, 0.45f, 0}, 0.62f, 0.08f, 0.14f, 12, 0.0f, 180.0f);
            for (float x : {-0.48f, 0.48f}) {
                // A cylinder stands along Y, so a quarter turn about the forward axis lays it
                // across the head, with its flat ends facing sideways.
                pen.Cylinder(wear, {x, 0.42f, 0}, 0.17f, 0.16f, 10, Quat::AngleAxis(90, Vec3::Forward()));
                pen.Cylinder(kPupil, {x * 1.06f, 0.42f, 0}, 0.11f, 0.06f, 10,
                             Quat::AngleAxis(90, Vec3::Forward()));
            }
            break;
        case HeadWear::beanie:
            pen.Bevel(hair, {0, 0.55f, -0.2f}, {0.84f, 0.4f, 0.42f}, 0.08f);
            pen.Bevel(wear, {0, 0.84f, -0.02f}, {0.88f, 0.42f, 0.8f}, 0.16f);
            // The band is 0.92 wide against the hat's 0.88, so it stands out 0.02 on both sides
            // instead of sharing a surface with it.
            pen.Bevel(art::Mix(wear, kEyeWhite, 0.35f), {0, 0.66f, -0.02f}, {0.92f, 0.16f, 0.84f}, 0.05f);
            pen.Sphere(kEyeWhite, {0, 1.1f, -0.02f}, 0.17f, 1);
            break;
        case HeadWear::policeCap:
            pen.Bevel(hair, {0, 0.6f, -0.12f}, {0.82f, 0.3f, 0.56f}, 0.08f);
            pen.Cylinder(wear, {0, 0.8f, 0}, 0.44f, 0.2f, 12);
            pen.Cylinder(wear, {0, 0.94f, 0}, 0.5f, 0.1f, 12);
            pen.Cylinder(kPupil, {0, 0.72f, 0}, 0.45f, 0.06f, 12);
            pen.Box(kPupil, {0, 0.71f, 0.45f}, {0.62f, 0.05f, 0.3f}, Quat::AngleAxis(12, Vec3::Right()));
            pen.Box(kGold, {0, 0.86f, 0.46f}, {0.16f, 0.16f, 0.04f});
            // Sits at y 0.25 to 0.33, just above the mouth, whose top edge is at 0.245. It belongs
            // to this mesh and so takes the hair colour.
            pen.Bevel(hair, {0, 0.29f, 0.38f}, {0.36f, 0.08f, 0.06f}, 0.02f);  // moustache
            break;
    }
}

// The torso runs from y 0 at the waist joint to 0.96, with its front at z 0.3. Bulk widens the
// torso and the band round its waist, while the badge, tie, zip and pockets keep their size and
// place.
void DrawChest(art::ArtPen& pen, const CharacterLook& look) {
    const float w = look.bulk;
    pen.Bevel(look.top, {0, 0.48f, 0}, {1.0f * w, 0.96f, 0.6f}, 0.14f);
    pen.Cylinder(look.skin, {0, 0.98f, 0}, 0.15f, 0.14f, 8);
    if (look.wear == HeadWear::policeCap) {
        pen.Box(kGold, {-0.24f, 0.68f, 0.31f}, {0.16f, 0.18f, 0.04f});       // badge
        pen.Box(kPupil, {0, 0.62f, 0.305f}, {0.12f, 0.5f, 0.03f});           // tie
        pen.Box(look.topTrim, {0.24f, 0.7f, 0.305f}, {0.2f, 0.12f, 0.03f});  // pocket
        pen.Box(kPupil, {0, 0.06f, 0}, {1.02f * w, 0.12f, 0.62f});           // belt
        // The buckle's front reaches z 0.33, past the belt's 0.31; at the depth used for the badge
        // or tie it would barely rise above the belt.
        pen.Box(kGold, {0, 0.06f, 0.315f}, {0.14f, 0.1f, 0.03f});
    } else {
        pen.Box(look.topTrim, {0, 0.08f, 0}, {1.02f * w, 0.14f, 0.62f});                // hem
        pen.Box(look.topTrim, {0, 0.52f, 0.305f}, {0.06f, 0.8f, 0.03f});                // zip
        pen.Box(art::Shade(look.top, 0.85f), {0, 0.3f, 0.305f}, {0.6f, 0.26f, 0.03f});  // pocket
        pen.Box(look.topTrim, {0, 0.92f, 0}, {0.5f, 0.1f, 0.5f});                       // collar
    }
}

// Both segments hang down -Y from their joint at the origin, so turning the joint swings them
// about their upper end. The shapes are symmetric in x, which lets one mesh serve the left and the
// right arm.
MeshHandle Arm(const CharacterLook& look, bool upper) {
    return Cached(look, upper ? "upperArm" : "foreArm", [&](art::ArtPen& pen) {
        if (upper) {
            pen.Sphere(look.top, {0, -0.04f, 0}, 0.2f, 1);
            pen.Bevel(look.top, {0, -0.28f, 0}, {0.3f, 0.58f, 0.32f}, 0.08f);
        } else {
            pen.Bevel(look.top, {0, -0.22f, 0}, {0.28f, 0.46f, 0.3f}, 0.08f);
            pen.Box(look.topTrim, {0, -0.42f, 0}, {0.3f, 0.1f, 0.32f});
        }
    });
}

}  // namespace

const std::vector<CharacterLook>& CharacterLooks() {
    // The entries are filled by position and nine colours follow one another, so swapping two
    // still compiles and only shows on screen. Bulk is left out and keeps its default of 1. The
    // first entry doubles as the fallback for unknown codes.
    static const std::vector<CharacterLook> looks = {
        // id, skin, top, topTrim, pants, shoes, soles, hair, headWear, bag, wear
        {"001", Color::Hex(0xF1C27D), Color::Hex(0xFF6F3C), Color::Hex(0xFFE1C8), Color::Hex(0x2F4B8A),
         Color::Hex(0xF5F5F5), Color::Hex(0xE53935), Color::Hex(0x4A2E1E), Color::Hex(0xE53935),
         Color::Hex(0x26A69A), HeadWear::capBackward},
        {"002", Color::Hex(0x8D5524), Color::Hex(0x8E44AD), Color::Hex(0xF8C8FF), Color::Hex(0x16A085),
         Color::Hex(0xFFD23F), Color::Hex(0x37474F), Color::Hex(0xFF4FA3), Color::Hex(0xFFD23F),
         Color::Hex(0xFF8A65), HeadWear::ponytail},
        {"003", Color::Hex(0xB87333), Color::Hex(0x2ECC71), Color::Hex(0xF5F5F5), Color::Hex(0x1E7D46),
         Color::Hex(0x212121), Color::Hex(0xF5F5F5), Color::Hex(0x1A1A1A), Color::Hex(0xE53935),
         Color::Hex(0xFFB300), HeadWear::afroPhones},
        {"004", Color::Hex(0xFFE0BD), Color::Hex(0xF4D03F), Color::Hex(0xFFF6C2), Color::Hex(0x566573),
         Color::Hex(0x6D4C41), Color::Hex(0x3E2723), Color::Hex(0xC0662B), Color::Hex(0x2E86DE),
         Color::Hex(0xD84315), HeadWear::beanie},
    };
    return looks;
}

// Compares codes exactly, so "1" does not find "001" and gets the first look. The reference points
// into the static table and stays valid after the call.
const CharacterLook& CharacterLookOf(std::string_view idHero) {
    for (const CharacterLook& look : CharacterLooks())
        if (look.idHero == idHero) return look;
    return CharacterLooks().front();
}

RigMeshes LookMeshes(const CharacterLook& look) {
    RigMeshes m;
    m.body = Cached(look, "body", [&](art::ArtPen& pen) {
        pen.Bevel(look.pants, {0, -0.04f, 0}, {0.84f * look.bulk, 0.42f, 0.52f}, 0.1f);
    });
    m.chest = Cached(look, "chest", [&](art::ArtPen& pen) { DrawChest(pen, look); });
    m.head = Cached(look, "head", [&](art::ArtPen& pen) {
        pen.Bevel(look.skin, {0, 0.42f, 0}, {0.8f, 0.76f, 0.72f}, 0.22f);
        DrawFace(pen, look);
    });
    m.hair = Cached(look, "hair", [&](art::ArtPen& pen) { DrawHair(pen, look); });
    // For the police cap the handle stays empty. BuildRig still creates the backpack object, just
    // without a renderer.
    if (look.wear != HeadWear::policeCap)
        m.backPack = Cached(look, "backPack", [&](art::ArtPen& pen) {
            // The bag's front lies at z 0.03 (-0.12 + 0.15). On the back joint at -0.33 that
            // becomes -0.30 in chest space, exactly the back of the torso, so changing one of
            // these depths opens a gap or sinks the bag.
            pen.Bevel(look.bag, {0, 0, -0.12f}, {0.7f, 0.74f, 0.3f}, 0.1f);
            pen.Bevel(art::Shade(look.bag, 0.8f), {0, 0.18f, -0.28f}, {0.72f, 0.3f, 0.06f}, 0.03f);
        });
    m.upperArmL = m.upperArmR = Arm(look, true);
    m.foreArmL = m.foreArmR = Arm(look, false);
    m.handL = m.handR = Cached(look, "hand", [&](art::ArtPen& pen) {
        pen.Bevel(look.skin, {0, -0.1f, 0.02f}, {0.26f, 0.28f, 0.28f}, 0.08f);
    });
    m.thighL = m.thighR = Cached(look, "thigh", [&](art::ArtPen& pen) {
        // Reaches from y 0.05 to -0.69: the bit above the hip joint overlaps the pelvis, so no gap
        // opens there as the leg swings.
        pen.Bevel(look.pants, {0, -0.32f, 0}, {0.38f, 0.74f, 0.42f}, 0.1f);
    });
    m.shinL = m.shinR = Cached(look, "shin", [&](art::ArtPen& pen) {
        pen.Bevel(look.pants, {0, -0.3f, 0}, {0.34f, 0.62f, 0.38f}, 0.08f);
    });
    m.footL = m.footR = Cached(look, "foot", [&](art::ArtPen& pen) {
        pen.Bevel(look.shoes, {0, 0.0f, 0.1f}, {0.4f, 0.2f, 0.64f}, 0.07f);
        // The sole is 0.02 wider and longer than the shoe, so it shows as a rim, and its underside
        // at y -0.105 is the lowest point of the foot.
        pen.Box(look.soles, {0, -0.07f, 0.1f}, {0.42f, 0.07f, 0.66f});
        pen.Box(look.soles, {0, 0.02f, 0.4f}, {0.3f, 0.06f, 0.06f});
    });
    return m;
}

GameObject* BuildCharacterModel(GameObject& root, const CharacterLook& look) {
    return BuildRig(root, LookMeshes(look));
}

GameObject* BuildCharacterModel(GameObject& root, std::string_view idHero) {
    return BuildCharacterModel(root, CharacterLookOf(idHero));
}

}  // namespace qr::characters
