/*
 * Gathers the clips held in a character's slots into one flat list that can be handed to a clip
 * player. The single slots come first, in the order written, and the lists of alternatives are
 * appended after them. Each call builds a new vector and leaves the slots unchanged.
 */
#include "game/runner/hero_clip_slots.h"

namespace qr {

std::vector<ClipPtr> HeroClipSlots::All() const {
    // Entries are neither tested nor compared: an unfilled slot gives a null entry, and a clip
    // used in two slots appears twice. A slot added to the header must be added here too, or a
    // player filled from this list lacks its clip.
    std::vector<ClipPtr> all = {aniRunNormal,
                                aniRunMagnet,
                                aniRunSkis,
                                aniRunSkisMagnet,
                                aniRunRocket,
                                aniRunRocketMagnet,
                                aniRunJumper,
                                aniRunCable,
                                aniRunCableMagnet,
                                aniRunBonus,
                                aniLeftNormal,
                                aniRightNormal,
                                aniLeftMagnet,
                                aniRightMagnet,
                                aniLeftRocket,
                                aniRightRocket,
                                aniLeftRocketMagnet,
                                aniRightRocketMagnet,
                                aniLeftSkis,
                                aniRightSkis,
                                aniLeftSkisMagnet,
                                aniRightSkisMagnet,
                                aniLeftSkisWall,
                                aniRightSkisWall,
                                aniLeftSkisWallMagnet,
                                aniRightSkisWallMagnet,
                                aniFallNormal,
                                aniFallMagnet,
                                aniFallSkis,
                                aniFallSkisMagnet,
                                aniFallRocket,
                                aniFallJumper,
                                aniFallCable,
                                aniDieFront,
                                aniDieBack,
                                aniDieBackScene,
                                aniDieCatch,
                                aniMoveUp,
                                aniMoveDown,
                                aniDriver,
                                aniSideLeft,
                                aniSideRight,
                                aniCallSkis};
    // Goes through pointers so that the lists themselves are not copied. Two clips in one list add
    // two entries, and an empty list adds none.
    for (const auto* list :
         {&aniJumpPower, &aniJumpMagnetPower, &aniJumpSkisPower, &aniJumpSkisMagnetPower, &aniJumpNormal,
          &aniJumpMagnet, &aniJumpSkis, &aniJumpSkisMagnet, &aniDownNormal, &aniDownMagnet, &aniDownSkis,
          &aniDownSkisMagnet, &aniLeftCable, &aniRightCable, &aniLeftCableMagnet, &aniRightCableMagnet})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

}  // namespace qr
