// The segments built from the authored track: what every segment must carry to be played, checked on the
// real templates (not on the data).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/track/barrier_information.h"
#include "game/track/terrain_information.h"
#include "game/track/track_content.h"
#include "scenes/track/track_templates.h"

namespace qr {
namespace {

// Loads the authored track once, builds each segment that has ground from its registered template,
// and checks that its two sides are closed from end to end. Content() feeds both the template
// registration and the loop over segments, so the two work from the same data. For each side,
// SideCover turns the flagged colliders into sorted z stretches, and the test sweeps along them
// looking for a gap.
const TrackContent& Content() {
    static TrackContent content = [] {
        TrackContent c;
        std::vector<ContentError> errors;
        EXPECT_TRUE(LoadTrackContent(std::string(QR_SOURCE_DIR) + "/assets/track", c, errors));
        return c;
    }();
    return content;
}

// The z stretches (segment-local, from -length/2) covered by the side colliders of one side.
std::vector<std::pair<float, float>> SideCover(GameObject& segment, bool left) {
    std::vector<BarrierInformation*> parts;
    segment.GetComponentsInChildren(parts, true);
    std::vector<std::pair<float, float>> cover;
    for (BarrierInformation* info : parts) {
        if (left ? !info->isWallLeft : !info->isWallRight) continue;
        auto* box = info->GetComponent<BoxCollider>();
        if (!box) continue;
        // Taking off the segment's own z makes the stretch segment-local; a box 20 long centred at
        // 10 covers 0 to 20.
        const float z = info->transform()->position().z - segment.transform()->position().z;
        cover.emplace_back(z - 0.5f * box->size.z, z + 0.5f * box->size.z);
        EXPECT_GE(box->size.y, 12) << "a side must stop a jump from a train's roof";
        EXPECT_TRUE(info->neverDestroy);
    }
    // The caller's sweep needs the stretches ordered by their near end, or it would report gaps
    // that a later one fills.
    std::sort(cover.begin(), cover.end());
    return cover;
}

TEST(SegmentTemplates, EverySegmentWithGroundIsWalledOnBothSidesAlongItsLength) {
    World world;
    RegisterTrackTemplates(world, Content());
    int checked = 0;
    for (const SegmentSpec& s : Content().segments) {
        if (!s.ground) continue;
        GameObject* segment = world.Instantiate(SegmentPrefabName(s.code), Vec3::Zero(), Quat::Identity());
        ASSERT_NE(segment, nullptr) << s.code;
        for (bool left : {true, false}) {
            float reached = -0.5f * s.length;
            for (const auto& [near, far] : SideCover(*segment, left)) {
                EXPECT_LE(near, reached + 1e-3f)
                    << s.code << (left ? " left" : " right") << ": open at z " << reached;
                // The max keeps a short box inside a longer one from pulling the sweep back: after
                // -30 to 0, a box from -20 to -10 leaves it at 0.
                reached = std::max(reached, far);
            }
            // This also catches a side with no colliders, where the loop never runs and reached
            // stays at the start.
            EXPECT_GE(reached, 0.5f * s.length - 1e-3f) << s.code << (left ? " left" : " right");
        }
        world.Destroy(segment);
        ++checked;
    }
    // Without this, content with no ground segments would pass unchecked.
    EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace qr
