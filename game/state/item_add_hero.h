// Attachment tables of the props a character carries (hoverboard, sneakers, magnet, jetpack, hoverbike):
// each prop template holds one record per body type naming the bone it hangs on and its placement there,
// so that any prop fits any character. Modules::SetModelUseItem reads them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace qr {

struct SetupItemBody {
    std::string codeBody;      // body type the record is for
    std::string nameBoneAdd;   // name of the bone object the prop hangs on
    Vec3 localPoint;           // position under the bone
    Vec3 localAngle;           // Euler degrees under the bone
    Vec3 localScale{1, 1, 1};  // factors applied to the prop's own scale (with autoScale)
};

class ItemAddHero : public Component {
  public:
    std::vector<SetupItemBody> setupItem;

    // The first record for that body type, or null.
    const SetupItemBody* RecordFor(std::string_view codeBody) const;
};

}  // namespace qr
