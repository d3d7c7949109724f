// The shared skeleton of every runner and of the police officer: a "Model" object carrying the clip
// player, with named parts (Body, Chest, Head, ArmL/ArmR, ElbowL/ElbowR, HandL/HandR, LegL/LegR,
// KneeL/KneeR, FootL/FootR) and the attachment points props are hung on. Clips are written as poses of
// these joints (RigPose), so one clip plays on every character.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/anim/animation_clip.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace qr {
class GameObject;
}

namespace qr::characters {

// Part and attachment point names (the prop tables and the hero code find them by name).
inline constexpr const char* kModel = "Model";
inline constexpr const char* kBoneSkis = "BoneSkis";  // under the feet: the ridden hoverboard
inline constexpr const char* kBoneBack = "BoneBack";  // between the shoulders: jetpack, carried board
inline constexpr const char* kBackPack = "BackPack";  // the bag on the back, hidden on some pages
inline constexpr const char* kHandL = "HandL";
inline constexpr const char* kHandR = "HandR";  // the magnet is held here
inline constexpr const char* kFootL = "FootL";  // sneakers
inline constexpr const char* kFootR = "FootR";
inline constexpr const char* kHeadTop = "HeadTop";  // hats and helmets

// Clip paths of the joints, relative to the Model object.
namespace path {
inline constexpr const char* body = "Body";
inline constexpr const char* chest = "Body/Chest";
inline constexpr const char* head = "Body/Chest/Head";
inline constexpr const char* armL = "Body/Chest/ArmL";
inline constexpr const char* elbowL = "Body/Chest/ArmL/ElbowL";
inline constexpr const char* armR = "Body/Chest/ArmR";
inline constexpr const char* elbowR = "Body/Chest/ArmR/ElbowR";
inline constexpr const char* legL = "Body/LegL";
inline constexpr const char* kneeL = "Body/LegL/KneeL";
inline constexpr const char* legR = "Body/LegR";
inline constexpr const char* kneeR = "Body/LegR/KneeR";
}  // namespace path

// Rest placement of the joints (local to their parents); the rig's feet stand on y = 0, the head's top is
// at about 3.5, the front faces +z.
inline constexpr Vec3 kBodyRest{0, 1.45f, 0};
inline constexpr Vec3 kChestRest{0, 0.12f, 0};
inline constexpr Vec3 kHeadRest{0, 0.98f, 0};
inline constexpr Vec3 kArmLRest{-0.64f, 0.8f, 0};
inline constexpr Vec3 kArmRRest{0.64f, 0.8f, 0};
inline constexpr float kUpperArm = 0.56f;
inline constexpr float kForeArm = 0.5f;
inline constexpr Vec3 kLegLRest{-0.27f, -0.1f, 0};
inline constexpr Vec3 kLegRRest{0.27f, -0.1f, 0};
inline constexpr float kThigh = 0.68f;
inline constexpr float kShin = 0.6f;

// The meshes of one look, in each part's own space (limbs hang down from their joint along -y).
struct RigMeshes {
    MeshHandle body, chest, head, hair, backPack;
    MeshHandle upperArmL, upperArmR, foreArmL, foreArmR, handL, handR;
    MeshHandle thighL, thighR, shinL, shinR, footL, footR;
};

// Builds "Model" under `root` with every part, an Animation clip player on it and the attachment points.
// Returns the Model object.
GameObject* BuildRig(GameObject& root, const RigMeshes& meshes);

// A pose: the Body's offset from its rest position and the Euler angles (degrees) of every joint.
// Angle conventions: a limb swings forward with a negative x angle; knees bend with a positive x;
// elbows bend with a negative x; the chest leans forward with a positive x; a positive z on the body
// leans it to the left; ArmL lifts sideways with a negative z, ArmR with a positive z.
struct RigPose {
    Vec3 body;  // offset from kBodyRest
    Vec3 bodyTurn, chest, head;
    Vec3 armL, elbowL, armR, elbowR;
    Vec3 legL, kneeL, legR, kneeR;
};

// A clip that keys every joint at every given time (so switching clips never leaves a joint behind).
ClipPtr PoseClip(std::string name, WrapMode wrap, float length,
                 std::initializer_list<std::pair<float, RigPose>> keys);

// The pose mirrored left to right (a step to the left from a step to the right).
RigPose Mirror(const RigPose& pose);

}  // namespace qr::characters
