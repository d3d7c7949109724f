// The authored track as data: scenes (ordered segment codes) and segments (length, alternatives and the
// objects standing on them), read from assets/track at start. Every error names its file and line.
// The same checks prove that each segment leaves the hero a way through at every depth.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/lanes.h"
#include "game/state/type_falling.h"
#include "game/state/type_items.h"
#include "game/track/type_barrier.h"

namespace qr {

// Lane geometry and the hero's reach, shared by the layouts and the fairness check.
namespace TrackGeometry {
inline constexpr float kLaneWidth = Lanes::kWidth;
inline constexpr float kHeroHeight = 3.0f;       // standing collider height
inline constexpr float kRollHeight = 1.5f;       // rolling halves it
inline constexpr float kJumpHeight = 5.0f;       // a normal jump's apex above the take-off point
inline constexpr float kLaneChangeDepth = 8.0f;  // track that passes while a lane change runs
inline constexpr float kActionGap = 8.0f;        // least space between two jump/roll obstacles in one lane
inline constexpr float kDepthStep = 0.5f;        // sampling step of the fairness check
}  // namespace TrackGeometry

// What the track format accepts. Every number read is checked against these (a miss is an error with file
// and line), so a slip such as length=1e30 is reported instead of asking the checks for billions of samples.
// Each bound is far above what the authored track uses.
namespace TrackLimits {
inline constexpr float kMaxSegmentLength = 400;  // length, z and len; authored segments are 40 long
inline constexpr float kMinBaseHeight = -20;     // y
inline constexpr float kMaxBaseHeight = 100;
inline constexpr float kMaxCoinStep = 50;    // step, above 0
inline constexpr float kMaxArcHeight = 50;   // height, either way
inline constexpr float kMaxTrainSpeed = 10;  // move, from -10 to 0
inline constexpr int kMaxCoinCount = 64;     // count, from 1
// The checks compare a segment's objects and coins pairwise.
inline constexpr std::size_t kMaxObjectsPerSegment = 128;
inline constexpr int kMaxCoinsPerSegment = 1024;
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;  // a larger file is refused unread
}  // namespace TrackLimits

enum class TrackObjectKind { barrier, train, ramp, coins, pickup, wall, roof, platform, light };
enum class BarrierShape { jump, roll, block, slow };
enum class CoinPattern { line, arc, roof };

struct TrackObjectSpec {
    TrackObjectKind kind = TrackObjectKind::barrier;
    int line = 0;
    std::string label;  // set on instead objects: the name others give in other=
    bool instead = false;
    std::string other;  // label of the instead object shown when this one does not appear
    int lane = 0;       // -1, 0, 1
    float z = 0;        // near end, measured from the segment's near end
    float length = 1;
    float y = 0;  // base height
    int percentShow = 100;
    // barrier
    BarrierShape shape = BarrierShape::jump;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool supportSkis = false;
    // train
    float speedMove = 0;
    int percentPlay = 100;
    // coins
    CoinPattern pattern = CoinPattern::line;
    int count = 1;
    float step = 2;
    float arcHeight = 4;
    bool heightItem = false;
    // pickup
    TypeItems item = TypeItems::coin;
    // wall
    bool leftSide = true;

    float x() const { return static_cast<float>(lane) * TrackGeometry::kLaneWidth; }
    float farZ() const { return z + length; }
    // Vertical extent of a solid object, [bottom, top]; zero height for objects the hero passes through.
    float Bottom() const;
    float Top() const;
    bool IsSolidInLane() const;
};

struct SegmentSpec {
    std::string code;
    float length = 5;
    bool supportMenu = true;
    bool ground = true;
    int percentRan = 0;
    std::vector<std::string> alternatives;
    std::vector<TrackObjectSpec> objects;
    std::string file;
    int line = 0;
};

struct SceneSpec {
    std::string name;
    bool bonus = false;
    std::vector<std::string> codes;
    std::string file;
    int line = 0;
};

struct TrackContent {
    std::vector<SegmentSpec> segments;
    std::vector<SceneSpec> scenes;
    const SegmentSpec* FindSegment(std::string_view code) const;
};

struct ContentError {
    std::string file;
    int line = 0;
    std::string message;
    std::string ToString() const;
};

// Parsers of one file's text (file is the name used in messages).
void ParseSegmentsText(std::string_view text, const std::string& file, TrackContent& out,
                       std::vector<ContentError>& errors);
void ParseScenesText(std::string_view text, const std::string& file, TrackContent& out,
                     std::vector<ContentError>& errors);
// Cross-file checks: codes, alternatives, labels, ranges, overlaps and fairness.
void ValidateTrackContent(const TrackContent& content, std::vector<ContentError>& errors);
// Reads dir/scenes.txt and every dir/segments/*.txt (in name order), then validates. True without errors.
// A file larger than TrackLimits::kMaxFileBytes is an error and is not read.
bool LoadTrackContent(const std::string& dir, TrackContent& out, std::vector<ContentError>& errors);

// Fairness of one segment: from every lane open at its near end the hero can reach its far end by
// running, jumping, rolling and changing lanes. Empty when fair; otherwise the first depth without a way.
struct FairnessResult {
    bool fair = true;
    float blockedDepth = 0;
    std::string reason;
};
FairnessResult CheckFairness(const SegmentSpec& segment);

}  // namespace qr
