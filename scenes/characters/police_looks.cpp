/*
 * Poses, dresses and assembles the officer, and models a police car out of boxes and cylinders.
 * The officer's meshes are made from his look and put on the shared rig, whose clip player then
 * receives six clips. Those clips are keyed from a few base poses that are copied, adjusted and
 * mirrored. Look and clip set are built on first use and shared by later callers, while the car
 * bypasses the rig and joins a lit mesh to a glowing one.
 */
#include "scenes/characters/police_looks.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/art/art_pen.h"
#include "scenes/art/track_art.h"
#include "scenes/characters/character_rig.h"

namespace qr::characters {

namespace {

using W = WrapMode;
namespace len = police_clip_length;

// Gives two key poses of one half of a run: the legs at full reach, or passing with the left leg
// under the body and the right knee folded. Mirror supplies the other half, so only the
// left-leg-forward side is written here.
RigPose Stride(bool passing) {
    RigPose p;
    p.chest = {18, 0, 0};
    // The head hangs on the chest, so -12 against the chest's 18 leaves it pitched only 6 degrees
    // forward.
    p.head = {-12, 0, 0};
    if (passing) {
        p.body = {0, 0.1f, 0};
        p.armL = {0, 0, -10};
        p.elbowL = {-50, 0, 0};
        p.armR = {0, 0, 10};
        p.elbowR = {-50, 0, 0};
        p.legL = {-5, 0, 0};
        p.kneeL = {15, 0, 0};
        p.legR = {-15, 0, 0};
        p.kneeR = {95, 0, 0};
    } else {
        p.body = {0, -0.06f, 0};
        p.armL = {45, 0, -10};
        p.elbowL = {-35, 0, 0};
        // The right arm swings forward with the left leg, and the left arm back with the right
        // leg.
        p.armR = {-55, 0, 10};
        p.elbowR = {-75, 0, 0};
        p.legL = {-40, 0, 0};
        p.kneeL = {10, 0, 0};
        p.legR = {30, 0, 0};
        p.kneeR = {55, 0, 0};
    }
    return p;
}

// Works on a copy, so the legs, body, chest and head of the base pose carry over. Both elbows get
// the same bend, negative to fold.
RigPose Arms(RigPose p, Vec3 armL, Vec3 armR, float elbow) {
    p.armL = armL;
    p.armR = armR;
    p.elbowL = {elbow, 0, 0};
    p.elbowR = {elbow, 0, 0};
    return p;
}

}  // namespace

const CharacterLook& PoliceLook() {
    static const CharacterLook look = [] {
        CharacterLook l;
        l.idHero = "police";
        l.skin = Color::Hex(0xE0AC69);
        l.top = Color::Hex(0x2A4D9B);
        l.topTrim = Color::Hex(0x1C3370);
        l.pants = Color::Hex(0x1A2238);
        l.shoes = Color::Hex(0x111111);
        l.soles = Color::Hex(0x333333);
        l.hair = Color::Hex(0x5D4037);
        l.headWear = Color::Hex(0x1C3370);
        l.bag = Color::Hex(0x111111);
        l.wear = HeadWear::policeCap;
        l.bulk = 1.15f;
        return l;
    }();
    return look;
}

const PoliceClipSet& PoliceClips() {
    // Built once, on the first call; the returned reference stays good until the program ends.
    static const PoliceClipSet set = [] {
        PoliceClipSet s;
        {
            const float l = len::run;
            // Keys fall at 0, 0.15, 0.3, 0.45 and 0.6 s. The last repeats the first, so the loop
            // closes without a jump.
            s.aniRun = PoseClip("Run", W::Loop, l,
                                {{0, Stride(false)},
                                 {l * 0.25f, Stride(true)},
                                 {l * 0.5f, Mirror(Stride(false))},
                                 {l * 0.75f, Mirror(Stride(true))},
                                 {l, Stride(false)}});
        }
        {
            const float l = len::jump;
            RigPose up = Arms(Stride(true), {-120, 0, -20}, {-120, 0, 20}, -20);
            up.legL = {-60, 0, 0};
            up.kneeL = {70, 0, 0};
            up.legR = {10, 0, 0};
            up.kneeR = {60, 0, 0};
            s.aniJump =
                PoseClip("Jump", W::Once, l, {{0, Stride(false)}, {l * 0.35f, up}, {l, Stride(true)}});
        }
        {
            const float l = len::fall;
            RigPose flail = Arms(Stride(true), {-150, 0, -40}, {-130, 0, 40}, -30);
            // Replaces the stride's forward lean of 18 with a slight backward one. The pose is
            // reached at 0.5 s and held, as the last two keys are equal.
            flail.chest = {-5, 0, 0};
            s.aniFall = PoseClip("Fall", W::Once, l, {{0, Stride(false)}, {l * 0.5f, flail}, {l, flail}});
        }
        {
            // A stumble: trips, catches himself hands on knees, out of breath.
            const float l = len::stan;
            RigPose trip = Arms(Stride(false), {-90, 0, -30}, {-90, 0, 30}, -10);
            // Turns the whole body, legs included; with the stride's chest lean of 18 the torso
            // pitches 43 degrees.
            trip.bodyTurn = {25, 0, 0};
            RigPose bent;
            bent.body = {0, -0.25f, 0};
            bent.chest = {50, 0, 0};
            bent.head = {-35, 0, 0};
            bent.armL = {-55, 0, -10};
            bent.elbowL = {-10, 0, 0};
            bent.armR = {-55, 0, 10};
            bent.elbowR = {-10, 0, 0};
            bent.legL = {-30, 0, -6};
            bent.kneeL = {40, 0, 0};
            bent.legR = {-30, 0, 6};
            bent.kneeR = {40, 0, 0};
            // One breath: the chest lifts 5 degrees and the body 0.05, then the clip's last key
            // sinks back to the bent pose.
            RigPose pant = bent;
            pant.chest = {45, 0, 0};
            pant.body = {0, -0.2f, 0};
            s.aniStan = PoseClip(
                "Stan", W::Once, l,
                {{0, Stride(false)}, {l * 0.2f, trip}, {l * 0.45f, bent}, {l * 0.7f, pant}, {l, bent}});
        }
        {
            // The catch: a lunge with both arms reaching forward, then a firm grab.
            const float l = len::attack;
            RigPose lunge = Arms(Stride(false), {-95, 0, -10}, {-95, 0, 10}, -5);
            lunge.bodyTurn = {20, 0, 0};
            lunge.legL = {-60, 0, 0};
            lunge.kneeL = {60, 0, 0};
            lunge.legR = {35, 0, 0};
            lunge.kneeR = {20, 0, 0};
            // Starts from the lunge to keep its legs; the elbows fold from -5 to -60 and the body
            // tilt halves, drawing the arms in. Held from 0.72 s to the end.
            RigPose grab = Arms(lunge, {-75, 0, -5}, {-75, 0, 5}, -60);
            grab.bodyTurn = {10, 0, 0};
            s.aniAttack = PoseClip("Attack", W::Once, l,
                                   {{0, Stride(false)}, {l * 0.35f, lunge}, {l * 0.6f, grab}, {l, grab}});
        }
        {
            // On the menu: feet apart, a hand on the belt, rocking on his heels.
            const float l = len::idleStart;
            RigPose a;
            a.armL = {0, 0, -25};
            a.elbowL = {-70, 0, 0};
            a.armR = {-5, 0, 12};
            a.elbowR = {-15, 0, 0};
            a.legL = {0, 0, -6};
            a.legR = {0, 0, 6};
            // Copies the first pose so that arms and legs keep their angles and only body, chest
            // and head rock.
            RigPose b = a;
            b.body = {0, 0.04f, 0};
            b.chest = {-4, 0, 0};
            b.head = {-6, 12, 0};
            s.aniIdleStart = PoseClip("IdleStart", W::Loop, l, {{0, a}, {l * 0.5f, b}, {l, a}});
        }
        return s;
    }();
    return set;
}

GameObject* BuildPoliceModel(GameObject& root) {
    GameObject* model = BuildRig(root, LookMeshes(PoliceLook()));
    if (auto* player = model->GetComponent<Animation>()) {
        const PoliceClipSet& c = PoliceClips();
        for (const ClipPtr& clip : {c.aniRun, c.aniJump, c.aniFall, c.aniStan, c.aniAttack, c.aniIdleStart})
            player->AddClip(clip);
    }
    return model;
}

GameObject* BuildPoliceCarModel(GameObject& root) {
    // Static, so the lambda below can use these colours without capturing them.
    static const Color white = Color::Hex(0xF5F7FA), black = Color::Hex(0x1E2026),
                       glass = Color::Hex(0x35507A), tyre = Color::Hex(0x222222), rim = Color::Hex(0xB0BEC5);
    MeshHandle body = art::CachedMesh("police/car/body", [](MeshBuilder& b) {
        art::ArtPen pen(b);
        pen.Bevel(white, {0, 0.95f, 0}, {2.5f, 0.9f, 5.0f}, 0.18f);
        // At 2.54 wide against the body's 2.5, the doors stand 0.02 proud on each side; the 2.56
        // stripe lies 0.01 further out. Equal widths would make the faces flicker.
        pen.Box(black, {0, 0.95f, 0.3f}, {2.54f, 0.5f, 1.6f});   // doors
        pen.Box(black, {0, 1.42f, 1.75f}, {2.3f, 0.06f, 1.3f});  // bonnet
        pen.Bevel(white, {0, 1.75f, -0.3f}, {2.2f, 0.75f, 2.6f}, 0.15f);
        pen.Box(glass, {0, 1.78f, 1.02f}, {2.0f, 0.55f, 0.06f}, Quat::AngleAxis(-25, Vec3::Right()));
        pen.Box(glass, {0, 1.78f, -1.62f}, {2.0f, 0.5f, 0.06f}, Quat::AngleAxis(25, Vec3::Right()));
        for (float x : {-1.11f, 1.11f})
            pen.Box(glass, {x, 1.8f, -0.3f}, {0.04f, 0.45f, 2.2f});
        pen.Box(black, {0, 0.5f, 2.5f}, {2.4f, 0.25f, 0.12f});  // bumpers
        pen.Box(black, {0, 0.5f, -2.5f}, {2.4f, 0.25f, 0.12f});
        pen.Box(Color::Hex(0xFFC928), {0, 1.0f, 0.3f}, {2.56f, 0.12f, 1.2f});  // stripe
        for (float x : {-0.95f, 0.95f})
            for (float z : {-1.6f, 1.6f}) {
                // The quarter turn about z lays the cylinder along the axle. Radius equals centre
                // height, 0.45, so the tyres touch y = 0.
                pen.Cylinder(tyre, {x, 0.45f, z}, 0.45f, 0.4f, 12, Quat::AngleAxis(90, Vec3::Forward()));
                pen.Cylinder(rim, {x * 1.1f, 0.45f, z}, 0.22f, 0.05f, 8,
                             Quat::AngleAxis(90, Vec3::Forward()));
            }
    });
    // A mesh of its own because the lamps take the glow material, and under its own key so it
    // isn't mixed up with the body.
    MeshHandle lights = art::CachedMesh("police/car/lights", [](MeshBuilder& b) {
        art::ArtPen pen(b);
        pen.Box(Color::Hex(0x2979FF), {-0.45f, 2.22f, -0.3f}, {0.8f, 0.2f, 0.35f});
        pen.Box(Color::Hex(0xFF1744), {0.45f, 2.22f, -0.3f}, {0.8f, 0.2f, 0.35f});
        for (float x : {-0.8f, 0.8f}) {
            pen.Box(Color::Hex(0xFFF8D0), {x, 1.05f, 2.51f}, {0.45f, 0.22f, 0.05f});
            pen.Box(Color::Hex(0xFF3030), {x, 1.05f, -2.51f}, {0.4f, 0.18f, 0.05f});
        }
    });
    World& world = root.world();
    GameObject* model = world.CreateObject("Model", root.transform());
    model->AddComponent<MeshRenderer>(body, art::LitMaterial());
    // Child of the model, so the lamps move with the car.
    GameObject* glow = world.CreateObject("Lights", model->transform());
    glow->AddComponent<MeshRenderer>(lights, art::GlowMaterial());
    return model;
}

}  // namespace qr::characters
