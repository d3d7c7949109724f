/*
 * Builds the hoverboards and registers a prefab for each code. A code selects a style, which
 * colours and shapes two cached meshes, and separately an offer, which fills in the catalogue
 * component. The prefab then adds wall sparks, the record that hangs the board on a runner, and a
 * coin field. BoardCodes(), kStyles and kBoardOffers are separate lists joined only by the code,
 * so a new board needs an entry in each.
 */
#include "scenes/characters/board_looks.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/runner/magnet_follow.h"
#include "game/runner/skis_items.h"
#include "game/state/item_add_hero.h"
#include "game/state/scene_components.h"
#include "scenes/art/art_pen.h"
#include "scenes/art/effect_art.h"
#include "scenes/art/track_art.h"
#include "scenes/characters/character_rig.h"
#include "scenes/characters/prop_looks.h"

namespace qr::characters {

namespace {

// The length includes the round ends: a 1.6 long middle plus a radius of 0.55 at nose and tail
// makes 2.7.
constexpr float kThick = 0.16f;
constexpr float kWidth = 1.1f;
constexpr float kLength = 2.7f;
const Color kWhite = Color::Hex(0xF7F5F0);
const Color kDark = Color::Hex(0x2A2B33);

struct BoardStyle {
    const char* id = nullptr;
    Color deck, rim, accent, glow;
};

// What each board costs on the boards page, the row of its description and its sale badge. "002" is also
// the board the first-run bonus gives.
struct BoardOffer {
    const char* id = "";
    float cost = 0;
    int note = 0;
    const char* iconSale = "";
};
constexpr BoardOffer kBoardOffers[] = {
    {"001", 0, 0, ""},
    {"002", 5000, 1, ""},
    {"003", 8000, 2, "IconSale"},
    {"004", 12000, 3, ""},
};

const BoardStyle kStyles[] = {
    {"001", Color::Hex(0xE53935), kWhite, Color::Hex(0xFFC928), Color::Hex(0x40E0FF)},
    {"002", Color::Hex(0x1E88E5), kWhite, Color::Hex(0xFFFFFF), Color::Hex(0xFFA040)},
    {"003", Color::Hex(0x43A047), Color::Hex(0x1B5E20), Color::Hex(0xFFEB3B), Color::Hex(0xB2FF59)},
    {"004", Color::Hex(0x311B92), kDark, Color::Hex(0x00E5FF), Color::Hex(0xFF40C8)},
};

// A code that isn't in the table falls back to the first style. The reference points into the
// static table, so it stays valid.
const BoardStyle& StyleOf(std::string_view id) {
    for (const BoardStyle& s : kStyles)
        if (id == s.id) return s;
    return kStyles[0];
}

const Quat kFlat = Quat::AngleAxis(90, Vec3::Right());  // a prism or star drawn in xy, laid into xz

// A rounded deck: a middle box and two flattened discs for nose and tail.
void Deck(art::ArtPen& pen, Color c, float y, float thick, float inset) {
    // The inset narrows the box and the end discs alike, so the outline shrinks evenly. With 0.1
    // the width is 1.0 and the whole length 2.6, which leaves 0.05 of rim showing all round.
    const float w = kWidth - inset, half = 0.5f * (kLength - kWidth);
    pen.Box(c, {0, y, 0}, {w, thick, kLength - kWidth});
    for (float z : {-half, half})
        pen.Cylinder(c, {0, y, z}, 0.5f * w, thick, 14);
}

void DrawDeck(art::ArtPen& pen, const BoardStyle& s) {
    // The mid height is 0.22. The rim fills y 0.14 to 0.26 and the coloured deck 0.16 to 0.30, so
    // the deck's surface lies exactly at kBoardTop and the rim sits lower as an edging.
    const float mid = kBoardTop - 0.5f * kThick;
    Deck(pen, s.rim, mid - 0.02f, kThick - 0.04f, 0);
    Deck(pen, s.deck, mid + 0.01f, kThick - 0.02f, 0.1f);
    // Decorations are 0.02 thick and centred slightly above the deck, so they rise 0.015 out of it
    // and don't flicker against its surface.
    const float top = kBoardTop + 0.005f;
    const std::string_view id = s.id;
    if (id == "001") {
        // Flames licking back from the nose.
        for (int i = 0; i < 3; ++i) {
            // The flames stand at x -0.28, 0 and 0.28, turned 12, 0 and -12 degrees. The middle
            // one is set back by 0.12.
            const float x = -0.28f + 0.28f * static_cast<float>(i);
            pen.Box(s.accent, {x, top, 0.55f - 0.12f * static_cast<float>(i % 2)}, {0.14f, 0.02f, 0.9f},
                    Quat::AngleAxis(12.0f - 12.0f * static_cast<float>(i), Vec3::Up()));
            pen.Box(Color::Hex(0xFF8F00), {x, top + 0.005f, 0.8f}, {0.1f, 0.02f, 0.35f},
                    Quat::AngleAxis(12.0f - 12.0f * static_cast<float>(i), Vec3::Up()));
        }
    } else if (id == "002") {
        // In this turned pen local y runs along the board, so 0.55 is towards the nose and -0.6
        // towards the tail.
        art::ArtPen flat = pen.At({0, top, 0}, kFlat);
        flat.Star(s.accent, {0, 0.55f, 0}, 0.3f, 0.13f, 0.02f);
        flat.Star(s.accent, {0, -0.6f, 0}, 0.22f, 0.1f, 0.02f);
        pen.Box(Color::Hex(0xFFEB3B), {0, top, 0}, {0.7f, 0.02f, 0.12f}, Quat::AngleAxis(25, Vec3::Up()));
    } else if (id == "003") {
        pen.Box(s.accent, {0, top, 0}, {0.16f, 0.02f, kLength - 0.5f});
        for (float x : {-0.42f, 0.42f}) {
            pen.Box(s.rim, {x, kBoardTop + 0.22f, -1.05f}, {0.08f, 0.45f, 0.55f},
                    Quat::AngleAxis(x < 0 ? 18.0f : -18.0f, Vec3::Forward()));
        }
    } else {
        // Reached by "004", and by any style added to the table without a branch of its own.
        for (float x : {-0.3f, 0.3f})
            pen.Box(s.rim, {x, kBoardTop + 0.18f, -1.1f}, {0.07f, 0.36f, 0.5f});
        pen.Box(kDark, {0, top, 0.2f}, {0.8f, 0.02f, 1.2f});
    }
}

void DrawGlow(art::ArtPen& pen, const BoardStyle& s) {
    // Hover pads under nose and tail, the source of the board's lift.
    for (float z : {-0.8f, 0.8f}) {
        // The pad fills y 0.06 to 0.14, so it touches the deck's underside. The paler core below
        // it reaches down to 0.03, still above the ground.
        pen.Cylinder(s.glow, {0, kBoardTop - kThick - 0.04f, z}, 0.28f, 0.08f, 12);
        pen.Cylinder(art::Mix(s.glow, kWhite, 0.6f), {0, kBoardTop - kThick - 0.09f, z}, 0.16f, 0.04f, 10);
    }
    // These trims are drawn here and not in DrawDeck because this mesh gets the glow material. The
    // middle strip tops the dark panel by 0.005 so that it stays visible.
    if (std::string_view(s.id) == "004") {
        for (float x : {-0.5f, 0.5f})
            pen.Box(s.accent, {x, kBoardTop - 0.06f, 0}, {0.05f, 0.05f, kLength - kWidth});
        pen.Box(s.accent, {0, kBoardTop + 0.01f, 0.2f}, {0.05f, 0.02f, 1.1f});
    }
}

}  // namespace

const std::vector<std::string>& BoardCodes() {
    static const std::vector<std::string> codes = {"001", "002", "003", "004"};
    return codes;
}

MeshHandle BoardDeckMesh(std::string_view idSkis) {
    const BoardStyle& s = StyleOf(idSkis);
    // The key uses the style's id, not the argument, so an unknown code shares the first board's
    // cached mesh.
    return art::CachedMesh(std::string("board/") + s.id + "/deck", [&](MeshBuilder& b) {
        art::ArtPen pen(b);
        DrawDeck(pen, s);
    });
}

MeshHandle BoardGlowMesh(std::string_view idSkis) {
    const BoardStyle& s = StyleOf(idSkis);
    return art::CachedMesh(std::string("board/") + s.id + "/glow", [&](MeshBuilder& b) {
        art::ArtPen pen(b);
        DrawGlow(pen, s);
    });
}

GameObject* BuildBoardModel(GameObject& root, std::string_view idSkis) {
    World& world = root.world();
    GameObject* model = world.CreateObject("Model", root.transform());
    model->AddComponent<MeshRenderer>(BoardDeckMesh(idSkis), art::LitMaterial());
    // A separate object because the glow has its own material. As a child of the model it moves
    // with the deck.
    GameObject* glow = world.CreateObject("Glow", model->transform());
    glow->AddComponent<MeshRenderer>(BoardGlowMesh(idSkis), art::GlowMaterial());
    return model;
}

void RegisterBoardTemplates(World& world) {
    for (const std::string& code : BoardCodes()) {
        // The code is captured by value because the callback can run long after this loop's
        // variable is gone.
        world.RegisterPrefab("Skis" + code, [code](GameObject& root) {
            auto* board = root.AddComponent<SkisControllerBase>();
            board->idSkis = code;
            // A code without an offer keeps the component's own default cost, note and badge.
            for (const BoardOffer& offer : kBoardOffers)
                if (code == offer.id) {
                    board->costSkis = offer.cost;
                    board->noteSkis = offer.note;
                    board->iconSale = offer.iconSale;
                }
            BuildBoardModel(root, code);
            // Sparks at either edge when the board scrapes a wall.
            auto* sparks = root.AddComponent<PlaySparksSkis>();
            for (bool left : {true, false}) {
                GameObject* side =
                    root.world().CreateObject(left ? "SparksLeft" : "SparksRight", root.transform());
                // Just outside the deck, whose half width is 0.55.
                side->transform()->SetLocalPosition({left ? -0.6f : 0.6f, 0.1f, 0});
                art::DressBoardSparks(*side);
                (left ? sparks->parLeft : sparks->parRight) = side;
            }
            // Hung on the rider's BoneSkis as it is: the deck's top is where the riding pose's feet are.
            AddRunnerRecord(root, kBoneSkis, Vec3::Zero());
            // While ridden it collects the coins of the lane the rider jumps over.
            auto* field = root.AddComponent<MagnetController>();
            field->typeMagnet = TypeMagnet::hoverboard;
            field->speedMove = 0.8f;
            field->radiusEnd = 0.6f;
        });
    }
}

}  // namespace qr::characters
