// The clip slots of a character: running loops per mode, jump, roll, side-step, fall, crash, balloon and
// hoverboard clips. The hero controller has them as its own fields; the character templates fill a set
// once and copy it into every hero they build.
#pragma once

#include <vector>

#include "engine/anim/animation_clip.h"

namespace qr {

struct HeroClipSlots {
    ClipPtr aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet,
        aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
    std::vector<ClipPtr> aniJumpPower, aniJumpMagnetPower, aniJumpSkisPower, aniJumpSkisMagnetPower,
        aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet;
    std::vector<ClipPtr> aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
    ClipPtr aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket, aniRightRocket,
        aniLeftRocketMagnet, aniRightRocketMagnet;
    std::vector<ClipPtr> aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;
    ClipPtr aniLeftSkis, aniRightSkis, aniLeftSkisMagnet, aniRightSkisMagnet;
    ClipPtr aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
    ClipPtr aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket, aniFallJumper,
        aniFallCable;
    ClipPtr aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
    ClipPtr aniMoveUp, aniMoveDown, aniDriver;  // balloon lift, landing, ride
    ClipPtr aniSideLeft, aniSideRight;          // look-back after a bounce back
    ClipPtr aniCallSkis;                        // hoverboard summon

    // Every clip once (lists flattened), for adding them to a clip player.
    std::vector<ClipPtr> All() const;
};

}  // namespace qr
