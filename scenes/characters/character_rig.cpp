/*
 * Builds the object tree that the characters share and turns lists of poses into clips that move
 * it. BuildRig creates the named joints and their meshes, while PoseClip writes tracks addressed
 * by the path constants. The names and nesting in BuildRig therefore have to agree with those
 * paths. Mirror produces the left-right opposite of a pose before it goes into a clip.
 */
#include "scenes/characters/character_rig.h"

#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/art/track_art.h"

namespace qr::characters {

namespace {

// The position is relative to the parent. An empty mesh handle gives a bare joint with a transform
// and no renderer, as used for the attachment points.
GameObject* Part(GameObject& parent, const char* name, Vec3 position, const MeshHandle& mesh) {
    GameObject* part = parent.world().CreateObject(name, parent.transform());
    part->transform()->SetLocalPosition(position);
    if (mesh) part->AddComponent<MeshRenderer>(mesh, art::LitMaterial());
    return part;
}

// Reflecting left to right keeps a turn about X and reverses turns about Y and Z: (10, 20, 30)
// becomes (10, -20, -30).
Vec3 MirrorAngles(Vec3 a) {
    return {a.x, -a.y, -a.z};
}

}  // namespace

GameObject* BuildRig(GameObject& root, const RigMeshes& m) {
    GameObject* model = Part(root, kModel, Vec3::Zero(), nullptr);
    // The clip player is added before the parts so the first clip binds to a complete hierarchy only once
    // Rebind runs (below).
    auto* player = model->AddComponent<Animation>();
    player->playAutomatically = false;

    GameObject* body = Part(*model, "Body", kBodyRest, m.body);
    GameObject* chest = Part(*body, "Chest", kChestRest, m.chest);
    GameObject* head = Part(*chest, "Head", kHeadRest, m.head);
    Part(*head, "Hair", Vec3::Zero(), m.hair);
    Part(*head, kHeadTop, {0, 0.9f, 0}, nullptr);
    GameObject* back = Part(*chest, kBoneBack, {0, 0.45f, -0.33f}, nullptr);
    Part(*back, kBackPack, Vec3::Zero(), m.backPack);

    // Arms hang from the chest and legs from the body, so a chest turn carries the head, arms and
    // backpack along but leaves the legs where they are.
    GameObject* armL = Part(*chest, "ArmL", kArmLRest, m.upperArmL);
    GameObject* elbowL = Part(*armL, "ElbowL", {0, -kUpperArm, 0}, m.foreArmL);
    Part(*elbowL, kHandL, {0, -kForeArm, 0}, m.handL);
    GameObject* armR = Part(*chest, "ArmR", kArmRRest, m.upperArmR);
    GameObject* elbowR = Part(*armR, "ElbowR", {0, -kUpperArm, 0}, m.foreArmR);
    Part(*elbowR, kHandR, {0, -kForeArm, 0}, m.handR);

    GameObject* legL = Part(*body, "LegL", kLegLRest, m.thighL);
    GameObject* kneeL = Part(*legL, "KneeL", {0, -kThigh, 0}, m.shinL);
    Part(*kneeL, kFootL, {0, -kShin, 0}, m.footL);
    GameObject* legR = Part(*body, "LegR", kLegRRest, m.thighR);
    GameObject* kneeR = Part(*legR, "KneeR", {0, -kThigh, 0}, m.shinR);
    Part(*kneeR, kFootR, {0, -kShin, 0}, m.footR);

    // Hangs from the model rather than the body, so the body's bobbing and turning in a clip does
    // not move it.
    Part(*model, kBoneSkis, Vec3::Zero(), nullptr);
    // Has to stay after the last Part call; new joints belong above it.
    player->Rebind();
    return model;
}

// Every key adds one keyframe to each of the twelve tracks, so all joints share the same key
// times. The body position is an offset from its rest place, and the other values are Euler
// angles. Times are passed on in the order given, without sorting.
ClipPtr PoseClip(std::string name, WrapMode wrap, float length,
                 std::initializer_list<std::pair<float, RigPose>> keys) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), wrap);
    std::vector<Keyframe<Vec3>> body, bodyTurn, chest, head, armL, elbowL, armR, elbowR, legL, kneeL, legR,
        kneeR;
    for (const auto& [time, pose] : keys) {
        body.emplace_back(time, kBodyRest + pose.body);
        bodyTurn.emplace_back(time, pose.bodyTurn);
        chest.emplace_back(time, pose.chest);
        head.emplace_back(time, pose.head);
        armL.emplace_back(time, pose.armL);
        elbowL.emplace_back(time, pose.elbowL);
        armR.emplace_back(time, pose.armR);
        elbowR.emplace_back(time, pose.elbowR);
        legL.emplace_back(time, pose.legL);
        kneeL.emplace_back(time, pose.kneeL);
        legR.emplace_back(time, pose.legR);
        kneeR.emplace_back(time, pose.kneeR);
    }
    const Interpolation smooth = Interpolation::Smooth;
    clip->Position(path::body, body, smooth);
    clip->EulerRotation(path::body, bodyTurn, smooth);
    clip->EulerRotation(path::chest, chest, smooth);
    clip->EulerRotation(path::head, head, smooth);
    clip->EulerRotation(path::armL, armL, smooth);
    clip->EulerRotation(path::elbowL, elbowL, smooth);
    clip->EulerRotation(path::armR, armR, smooth);
    clip->EulerRotation(path::elbowR, elbowR, smooth);
    clip->EulerRotation(path::legL, legL, smooth);
    clip->EulerRotation(path::kneeL, kneeL, smooth);
    clip->EulerRotation(path::legR, legR, smooth);
    clip->EulerRotation(path::kneeR, kneeR, smooth);
    // The length comes from the argument, not from the last key's time, so the two have to be kept
    // in step by the caller.
    clip->SetLength(length);
    return clip;
}

// Each limb takes the reflected angles of the opposite limb, so armR at (40, 10, -5) becomes armL
// at (40, -10, 5). Only the body offset changes sign in x, because the rest position is added
// later in PoseClip. Writing to a separate pose keeps the source intact while sides are swapped.
RigPose Mirror(const RigPose& p) {
    RigPose m;
    m.body = {-p.body.x, p.body.y, p.body.z};
    m.bodyTurn = MirrorAngles(p.bodyTurn);
    m.chest = MirrorAngles(p.chest);
    m.head = MirrorAngles(p.head);
    m.armL = MirrorAngles(p.armR);
    m.elbowL = MirrorAngles(p.elbowR);
    m.armR = MirrorAngles(p.armL);
    m.elbowR = MirrorAngles(p.elbowL);
    m.legL = MirrorAngles(p.legR);
    m.kneeL = MirrorAngles(p.kneeR);
    m.legR = MirrorAngles(p.legL);
    m.kneeR = MirrorAngles(p.kneeL);
    return m;
}

}  // namespace qr::characters
