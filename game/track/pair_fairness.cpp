#include "game/track/pair_fairness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

namespace qr {
namespace {

// ---- the pair as seen from the hero -------------------------------------------------------------------

constexpr float kHalfDepth = 0.5f;   // the hero's body is one unit deep around z = 0
constexpr float kRoofHeight = 5.0f;  // a train's top, where a ramp ends

enum class SolidKind { barrier, ramp, train };

// A solid in the pair, in track depth (0 at the near end of the first segment).
struct Solid {
    SolidKind kind = SolidKind::barrier;
    int slot = 0;
    float near = 0, far = 0;
    float bottom = 0, top = 0;
    float move = 0;  // units per second toward the hero once it drives (0: standing)
};

struct Platform {
    int slot = 0;
    float near = 0, far = 0;
};

struct Pickup {
    int slot = 0;
    float depth = 0;
    float bottom = 0, top = 0;  // the trigger's height
    int line = 0;
    std::string segment;
    bool coin = false;
};

struct PairModel {
    std::vector<Solid> solids;
    std::vector<Platform> platforms;
    std::vector<Pickup> pickups;
    bool firstGround = true, secondGround = true;
    float boundary = 0, end = 0;
};

int SlotOf(int lane) {
    return lane + 1;
}

void AddSegment(PairModel& model, const SegmentSpec& s, float offset, const HeroReach& reach) {
    for (const TrackObjectSpec& o : s.objects) {
        const float near = offset + o.z, far = offset + o.farZ();
        switch (o.kind) {
            case TrackObjectKind::barrier:
            case TrackObjectKind::train:
            case TrackObjectKind::ramp: {
                Solid solid;
                solid.kind = o.kind == TrackObjectKind::ramp    ? SolidKind::ramp
                             : o.kind == TrackObjectKind::train ? SolidKind::train
                                                                : SolidKind::barrier;
                solid.slot = SlotOf(o.lane);
                solid.near = near;
                solid.far = far;
                solid.bottom = o.Bottom();
                solid.top = o.Top();
                solid.move = -o.speedMove * reach.physicsSteps * reach.speedGame;
                model.solids.push_back(solid);
                break;
            }
            case TrackObjectKind::platform:
                model.platforms.push_back({SlotOf(o.lane), near, far});
                break;
            case TrackObjectKind::pickup: {
                if (o.heightItem) break;
                const TypeItems kind = o.item;
                if (kind == TypeItems::nextGate || kind == TypeItems::startTunner ||
                    kind == TypeItems::endTunner)
                    break;
                model.pickups.push_back({SlotOf(o.lane), near, o.y, o.y + 2, o.line, s.code, false});
                break;
            }
            case TrackObjectKind::coins: {
                if (o.heightItem || o.count < 1) break;
                // A row is a trap when its first or its last coin cannot be taken with a way on; an arc
                // is taken in a jump, at its top.
                const bool arc = o.pattern == CoinPattern::arc && o.count > 2;
                for (int i : {arc ? o.count / 2 : 0, arc ? o.count / 2 : o.count - 1}) {
                    float y = o.pattern == CoinPattern::roof ? 6.0f : o.y + 1.0f;
                    if (o.pattern == CoinPattern::arc && o.count > 1)
                        y += o.arcHeight *
                             std::sin(3.14159265f * static_cast<float>(i) / static_cast<float>(o.count - 1));
                    model.pickups.push_back({SlotOf(o.lane), near + static_cast<float>(i) * o.step, y - 0.5f,
                                             y + 0.5f, o.line, s.code, true});
                    if (o.count == 1 || arc) break;
                }
                break;
            }
            default:
                break;
        }
    }
}

// Where a solid's near end is, relative to the hero, when the hero has run `s` units into the pair. A
// train that drives starts once its near end is within range and then closes faster than the track.
float RelativeNear(const Solid& solid, float s, const HeroReach& reach) {
    const float standing = solid.near - s;
    if (solid.move <= 0) return standing;
    const float startAt = solid.near - reach.rangeRunObj;  // hero depth when it starts to drive
    if (s <= startAt) return standing;
    return standing - (solid.move / reach.trackSpeed) * (s - startAt);
}

// ---- the hero's states --------------------------------------------------------------------------------

enum Mode : std::uint32_t { kRun = 0, kJump = 1, kRoll = 2, kFall = 3 };

// slot 2 bits | dir 2 bits (0 none, 1 left, 2 right) | k 5 bits | mode 2 bits | j 8 bits | feet 6 bits.
struct State {
    int slot = 0, dir = 0, k = 0;
    Mode mode = kRun;
    int j = 0;
    int feet = 0;  // quarter units: the feet (run, roll, fall) or the take-off floor (jump)
    // Up where the trains' roofs are: on a ramp or a roof, or in a jump or roll begun there. Only then is
    // a train's roof something to stand on (the hero cannot be pushed up a train's front).
    bool high = false;

    std::uint32_t Pack() const {
        return static_cast<std::uint32_t>(slot) | static_cast<std::uint32_t>(dir) << 2 |
               static_cast<std::uint32_t>(k) << 4 | static_cast<std::uint32_t>(mode) << 9 |
               static_cast<std::uint32_t>(j) << 11 | static_cast<std::uint32_t>(feet) << 19 |
               static_cast<std::uint32_t>(high ? 1 : 0) << 25;
    }
    static State Unpack(std::uint32_t v) {
        State s;
        s.slot = static_cast<int>(v & 3u);
        s.dir = static_cast<int>((v >> 2) & 3u);
        s.k = static_cast<int>((v >> 4) & 31u);
        s.mode = static_cast<Mode>((v >> 9) & 3u);
        s.j = static_cast<int>((v >> 11) & 255u);
        s.feet = static_cast<int>((v >> 19) & 63u);
        s.high = ((v >> 25) & 1u) != 0;
        return s;
    }
};
constexpr std::uint32_t kStateBits = 26;

// The states of one step, one bit each: cleared again after each step, so one buffer serves every search.
std::vector<std::uint64_t>& SeenBits() {
    static std::vector<std::uint64_t> bits(std::size_t{1} << (kStateBits - 6), 0);
    return bits;
}

// How far the feet drop in step `j` of a measured fall; past the measured steps (it was measured from a
// lower height) the fall goes on as fast as it got, not as slow as its last, landing step.
float DropAt(const std::vector<float>& steps, int j, float none) {
    if (steps.empty()) return none;
    const std::size_t last = steps.size() - 1;  // the landing step, cut short by the ground
    if (static_cast<std::size_t>(j) < last) return steps[static_cast<std::size_t>(j)];
    return std::max(none * 0.2f, *std::max_element(steps.begin(), steps.end()));
}

// Feet put on a floor round up, so they never sink into what they stand on.
int OnFloor(float height) {
    return std::clamp(static_cast<int>(std::ceil(height * 4.0f - 1e-3f)), 0, 63);
}
int Quarter(float height) {
    return std::clamp(static_cast<int>(std::lround(height * 4.0f)), 0, 63);
}
float Height(int quarters) {
    return static_cast<float>(quarters) * 0.25f;
}

class PairSearch {
  public:
    PairSearch(const PairModel& model, const HeroReach& reach)
        : model_(model), reach_(reach), seen_(SeenBits()) {
        const int laneSteps = std::max(2, reach_.laneChangeSteps);
        changeSteps_ = std::min(laneSteps, 31);
        jumpSteps_ = std::min(static_cast<int>(reach_.jumpFeet.size()), 255);
        rollSteps_ = std::min(std::max(1, reach_.rollSteps), 255);
        decisionSteps_ = std::max(1, reach_.decisionSteps);
        // The last step of the jump's profile the feet are above the floor: the jump's landing.
        landStep_ = jumpSteps_;
        for (int i = 0; i < jumpSteps_; ++i)
            if (reach_.jumpFeet[static_cast<std::size_t>(i)] > 1e-3f) landStep_ = i + 1;
        steps_ = static_cast<int>(std::ceil(model_.end / (reach_.trackSpeed * reach_.stepSeconds))) + 1;
        boundaryStep_ =
            static_cast<int>(std::ceil(model_.boundary / (reach_.trackSpeed * reach_.stepSeconds)));
        BuildSlices();
    }

    // Every state the hero can be in at every step, from running in `startSlots` at the start; at the
    // boundary only states in (or heading for) an `allowedAtBoundary` lane go on. Returns the farthest
    // depth any state lived to.
    float Forward(const std::vector<int>& startSlots, const std::vector<bool>& allowedAtBoundary) {
        layers_.assign(static_cast<std::size_t>(steps_) + 1, {});
        for (int slot : startSlots) {
            State s;
            s.slot = slot;
            s.feet = OnFloor(std::max(0.0f, FloorAt(slot, 0, 0)));
            s.high = FloorAt(slot, 0, 0) > 0.5f;
            layers_[0].push_back(s.Pack());
        }
        float reached = 0;
        for (int step = 0; step < steps_ && !layers_[static_cast<std::size_t>(step)].empty(); ++step) {
            next_.clear();
            const bool decide = step % decisionSteps_ == 0;
            for (std::uint32_t packed : layers_[static_cast<std::size_t>(step)]) {
                const State state = State::Unpack(packed);
                for (int action = 0; action < (decide ? 5 : 1); ++action) {
                    State n;
                    if (!Advance(state, action, step, n) || !Alive(n, step + 1)) continue;
                    if (step + 1 == boundaryStep_ && !allowedAtBoundary.empty()) {
                        const int to = n.dir == 0 ? n.slot : n.slot + (n.dir == 1 ? -1 : 1);
                        if (!allowedAtBoundary[static_cast<std::size_t>(to)]) continue;
                    }
                    Add(n.Pack());
                }
            }
            for (std::uint32_t v : next_)
                Clear(v);
            layers_[static_cast<std::size_t>(step) + 1] = next_;
            if (!next_.empty()) reached = Depth(step + 1);
        }
        return reached;
    }

    // After Forward: which of its states lead on to the end, and for each pickup whether some way touches
    // it (`touched`) and whether one of those goes on to the end (`kept`). Returns the start states that
    // lead to the end.
    std::vector<std::uint32_t> Backward(std::vector<bool>& touched, std::vector<bool>& kept) {
        touched.assign(model_.pickups.size(), false);
        kept.assign(model_.pickups.size(), false);
        std::vector<std::uint32_t> alive = layers_.back(), before;
        for (int step = steps_ - 1; step >= 0; --step) {
            for (std::uint32_t v : alive)
                Mark(v);
            before.clear();
            const bool decide = step % decisionSteps_ == 0;
            for (std::uint32_t packed : layers_[static_cast<std::size_t>(step)]) {
                const State state = State::Unpack(packed);
                bool leads = false;
                for (int action = 0; action < (decide ? 5 : 1) && !leads; ++action) {
                    State n;
                    leads = Advance(state, action, step, n) && Marked(n.Pack());
                }
                if (leads) before.push_back(packed);
                for (std::size_t p = 0; p < model_.pickups.size(); ++p)
                    if (Touches(state, step, model_.pickups[p])) {
                        touched[p] = true;
                        kept[p] = kept[p] || leads;
                    }
            }
            for (std::uint32_t v : alive)
                Clear(v);
            alive.swap(before);
        }
        return alive;
    }

    // The lanes the hero can stay in (jumping and rolling as needed) for the time of a lane change from
    // the pair's start: the lanes it may come in by.
    std::vector<int> EntrySlots() {
        std::vector<int> out;
        for (int slot = 0; slot < 3; ++slot) {
            if (FloorAt(slot, 0, 0) < 0) continue;
            State start;
            start.slot = slot;
            start.feet = OnFloor(FloorAt(slot, 0, 0));
            start.high = FloorAt(slot, 0, 0) > 0.5f;
            std::vector<State> now{start}, later;
            for (int step = 0; step < changeSteps_ + 2 && !now.empty(); ++step) {
                later.clear();
                for (const State& st : now)
                    for (int action : {0, 3, 4}) {
                        State n;
                        if (!Advance(st, action, step, n) || !Alive(n, step + 1)) continue;
                        bool known = false;
                        for (const State& l : later)
                            known = known || l.Pack() == n.Pack();
                        if (!known) later.push_back(n);
                    }
                now.swap(later);
            }
            if (!now.empty()) out.push_back(slot);
        }
        return out;
    }

  private:
    float Depth(int step) const { return static_cast<float>(step) * reach_.trackSpeed * reach_.stepSeconds; }

    void Add(std::uint32_t key) {
        std::uint64_t& word = seen_[key >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (key & 63u);
        if (word & bit) return;
        word |= bit;
        next_.push_back(key);
    }
    void Clear(std::uint32_t key) { seen_[key >> 6] &= ~(std::uint64_t{1} << (key & 63u)); }
    void Mark(std::uint32_t key) { seen_[key >> 6] |= std::uint64_t{1} << (key & 63u); }
    bool Marked(std::uint32_t key) const { return (seen_[key >> 6] >> (key & 63u)) & 1u; }

    // A solid overlapping the body's depth at one step, in one lane.
    struct Near {
        float bottom = 0, top = 0;
        float surface = 0;  // what feet stand on: a ramp's slope at the body's front, a train's top
        SolidKind kind = SolidKind::barrier;
        bool moving = false;
    };
    struct Slice {
        bool floor = true;  // ground (or a bonus road's platform) under the body
        std::vector<Near> solids;
    };

    // What each lane holds around the hero at every step of the run through the pair.
    void BuildSlices() {
        slices_.assign(static_cast<std::size_t>(steps_) + 2, {});
        for (int step = 0; step < steps_ + 2; ++step) {
            const float s = Depth(step);
            const bool ground = s < model_.boundary ? model_.firstGround : model_.secondGround;
            for (int slot = 0; slot < 3; ++slot) {
                Slice& slice = slices_[static_cast<std::size_t>(step)][static_cast<std::size_t>(slot)];
                slice.floor = ground;
                if (!ground)
                    for (const Platform& p : model_.platforms)
                        if (p.slot == slot && p.near - s <= kHalfDepth && p.far - s >= -kHalfDepth)
                            slice.floor = true;
            }
            for (const Solid& solid : model_.solids) {
                const float near = RelativeNear(solid, s, reach_);
                const float far = near + (solid.far - solid.near);
                if (near > kHalfDepth || far < -kHalfDepth) continue;
                Near n;
                n.bottom = solid.bottom;
                n.top = solid.top;
                n.kind = solid.kind;
                n.moving = solid.move > 0;
                n.surface = solid.top;
                if (solid.kind == SolidKind::ramp) {
                    const float t = std::clamp((kHalfDepth - near) / std::max(1e-3f, far - near), 0.0f, 1.0f);
                    n.surface = solid.bottom + t * (solid.top - solid.bottom);
                }
                slices_[static_cast<std::size_t>(step)][static_cast<std::size_t>(solid.slot)]
                    .solids.push_back(n);
            }
        }
    }
    const Slice& SliceAt(int step, int slot) const {
        const std::size_t i = std::min(static_cast<std::size_t>(std::max(0, step)), slices_.size() - 1);
        return slices_[i][static_cast<std::size_t>(slot)];
    }

    // The floor under a body in `slot` at step `step`: -1 where there is none (a gap of a bonus road).
    // `high`: the feet come from a ramp or a roof (see State::high). A train's roof is floor only for
    // them, or for feet coming down on it from clearly above (a super jump); a jump from the ground tops
    // out level with a roof, which is no landing a player can aim.
    float FloorAt(int slot, int step, float feetNow, bool settled = true, bool high = true) const {
        const Slice& slice = SliceAt(step, slot);
        float floor = slice.floor ? 0.0f : -1.0f;
        for (const Near& n : slice.solids) {
            if (n.moving || n.kind == SolidKind::barrier) continue;
            if (n.kind == SolidKind::train && !high && feetNow < n.surface + 0.25f) continue;
            // A ramp lifts feet by a step as the hero runs up it in its lane; a roof only feet at its height.
            const float step = n.kind == SolidKind::ramp && settled ? reach_.maxStep : 0.3f;
            if (n.surface <= feetNow + step + 1e-3f) floor = std::max(floor, n.surface);
        }
        return floor;
    }

    // The slot the body is in (during a lane change, the one it is leaving for the first half).
    void BodySlots(const State& s, int& a, int& b) const {
        a = b = s.slot;
        if (s.dir == 0) return;
        const int to = s.slot + (s.dir == 1 ? -1 : 1);
        if (2 * s.k >= changeSteps_ - 1) b = to;
        if (2 * s.k > changeSteps_ + 1) a = to;
    }

    float FeetOf(const State& s) const {
        if (s.mode == kJump) {
            const float up = s.j < jumpSteps_ ? reach_.jumpFeet[static_cast<std::size_t>(s.j)] : 0.0f;
            return Height(s.feet) + up;
        }
        return Height(s.feet);
    }

    // One step of the hero: `action` 0 none, 1 left, 2 right, 3 jump, 4 roll.
    bool Advance(const State& from, int action, int step, State& to) const {
        to = from;
        if (action == 1 || action == 2) {
            if (from.dir != 0) return false;
            const int target = from.slot + (action == 1 ? -1 : 1);
            if (target < 0 || target > 2) return false;
            to.dir = action;
            to.k = 0;
        } else if (action == 3) {
            const bool jumpTail = from.mode == kJump && from.j >= jumpSteps_ - 1;
            if (!(from.mode == kRun || from.mode == kRoll || jumpTail)) return false;
            // Jumps are taken from the ground or a train's roof, not from the slope of a ramp.
            const float feet = Height(from.feet);
            if (std::fabs(feet) > 0.3f && std::fabs(feet - kRoofHeight) > 0.3f) return false;
            to.mode = kJump;
            to.j = 0;
        } else if (action == 4) {
            // A roll from the ground, or from the air: a swipe down there slams the hero down to roll.
            if (from.mode == kRoll) return false;
            to.mode = kRoll;
            to.j = 0;
            to.feet = from.mode == kJump ? Quarter(FeetOf(from)) : from.feet;
        }
        // Time goes on.
        if (to.dir != 0 && ++to.k >= changeSteps_) {
            to.slot += to.dir == 1 ? -1 : 1;
            to.dir = 0;
            to.k = 0;
        }
        int a = 0, b = 0;
        BodySlots(to, a, b);
        const float feetBefore = FeetOf(from);
        const bool settled = to.dir == 0 && from.dir == 0;
        const float floor = std::max(FloorAt(a, step + 1, feetBefore, settled, from.high),
                                     FloorAt(b, step + 1, feetBefore, settled, from.high));
        switch (to.mode) {
            case kRun:
            case kRoll:
                if (to.mode == kRoll && Height(to.feet) > std::max(0.0f, floor) + 1e-3f) {
                    // Slammed down from the air, low all the way.
                    const float drop = DropAt(reach_.slamStep, to.j, 1.0f);
                    const float feet = Height(to.feet) - drop;
                    ++to.j;
                    if (feet > floor + 1e-3f) {
                        if (feet < -3) return false;
                        to.feet = Quarter(std::max(0.0f, feet));
                        if (to.j >= rollSteps_) to.mode = kFall, to.j = 0;
                        break;
                    }
                    to.feet = OnFloor(std::max(0.0f, floor));
                    if (to.j >= rollSteps_) to.mode = kRun, to.j = 0;
                    break;
                }
                if (to.mode == kRoll && ++to.j >= rollSteps_) to.mode = kRun, to.j = 0;
                if (floor < -0.5f) return false;  // no floor: a fall off the bonus road
                if (floor < feetBefore - 0.5f) {
                    to.mode = kFall;  // off a train's end or roof
                    to.j = 0;
                    to.feet = Quarter(feetBefore);
                } else {
                    to.feet = OnFloor(std::max(0.0f, floor));
                }
                break;
            case kJump: {
                if (to.j < 255) ++to.j;
                const float feet = FeetOf(to);
                const bool falling =
                    to.j >= jumpSteps_ || (to.j > 0 && to.j < jumpSteps_ &&
                                           reach_.jumpFeet[static_cast<std::size_t>(to.j)] <
                                               reach_.jumpFeet[static_cast<std::size_t>(to.j - 1)]);
                if (falling && floor > feet - 1e-3f && floor >= -0.5f) {
                    // Landed on whatever is under the feet (perhaps a roof, perhaps the ground).
                    to.feet = OnFloor(floor);
                    if (to.j < landStep_) to.j = landStep_;
                } else if (to.j >= landStep_ && floor < feet - 0.5f) {
                    to.mode = kFall;  // came down past where it took off
                    to.j = 0;
                    to.feet = Quarter(feet);
                }
                if (to.j >= jumpSteps_) to.mode = kRun, to.j = 0, to.feet = OnFloor(std::max(0.0f, floor));
                break;
            }
            case kFall: {
                const float drop = DropAt(reach_.fallStep, to.j, 0.5f);
                const float feet = Height(to.feet) - drop;
                if (to.j < 255) ++to.j;
                if (floor >= -0.5f && feet <= floor + 1e-3f) {
                    to.mode = kRun;
                    to.j = 0;
                    to.feet = OnFloor(floor);
                } else {
                    if (feet < -3) return false;  // fell through a gap
                    to.feet = Quarter(std::max(0.0f, feet));
                    if (floor < -0.5f && feet <= 0.01f) return false;
                }
                break;
            }
        }
        // On a ramp's slope or a roof (not the ground): up where the roofs are. A jump or a roll keeps what
        // it began from; a fall leaves it.
        if (to.mode == kRun || (to.mode == kRoll && Height(to.feet) <= std::max(0.0f, floor) + 1e-3f))
            to.high = floor > 0.5f;
        else if (to.mode == kFall)
            to.high = false;
        return true;
    }

    // The body at step `step` overlaps no solid (a roof it stands on or a ramp it runs up is floor).
    bool Alive(const State& s, int step) const {
        int a = 0, b = 0;
        BodySlots(s, a, b);
        const float feet = FeetOf(s);
        const float height = s.mode == kRoll ? reach_.rollHeight : reach_.standHeight;
        for (int slot : {a, b}) {
            for (const Near& n : SliceAt(step, slot).solids) {
                // Level with a roof without having come from one: in its way, not on it.
                const bool level = !s.high && n.kind == SolidKind::train && feet < n.surface + 0.25f;
                if (n.kind != SolidKind::barrier && !n.moving && feet >= n.surface - 0.05f && !level)
                    continue;
                if (level || (feet < n.top && feet + height > n.bottom)) return false;
            }
            if (a == b) break;
        }
        return true;
    }

    bool Touches(const State& s, int step, const Pickup& p) const {
        int a = 0, b = 0;
        BodySlots(s, a, b);
        if (p.slot != a && p.slot != b) return false;
        const float rel = p.depth - Depth(step);
        if (rel > kHalfDepth + 0.5f || rel < -kHalfDepth - 0.5f) return false;
        const float feet = FeetOf(s);
        const float height = s.mode == kRoll ? reach_.rollHeight : reach_.standHeight;
        return feet < p.top && feet + height > p.bottom;
    }

    const PairModel& model_;
    const HeroReach& reach_;
    int changeSteps_ = 12, jumpSteps_ = 0, rollSteps_ = 30, landStep_ = 0, steps_ = 0, boundaryStep_ = 0;
    int decisionSteps_ = 3;
    std::vector<std::uint64_t>& seen_;
    std::vector<std::array<Slice, 3>> slices_;
    std::vector<std::uint32_t> next_;
    std::vector<std::vector<std::uint32_t>> layers_;  // the states of each step, from Forward
};

PairModel ModelOf(const SegmentSpec& first, const SegmentSpec* second, const HeroReach& reach) {
    PairModel model;
    model.firstGround = first.ground;
    model.boundary = first.length;
    AddSegment(model, first, 0, reach);
    if (second) {
        model.secondGround = second->ground;
        AddSegment(model, *second, first.length, reach);
        model.end = first.length + second->length;
    } else {
        model.secondGround = first.ground;
        model.end = first.length;
    }
    return model;
}

std::string Fixed1(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

// Where a depth of the pair lies: "A04 at 12.0".
std::string Where(const SegmentPair& pair, float depth) {
    if (depth < pair.first->length) return pair.first->code + " at " + Fixed1(depth);
    return pair.second->code + " at " + Fixed1(depth - pair.first->length);
}

}  // namespace

std::vector<SegmentPair> LaidPairs(const TrackContent& content) {
    std::vector<SegmentPair> pairs;
    std::set<std::pair<const SegmentSpec*, const SegmentSpec*>> seen;
    for (const SceneSpec& scene : content.scenes) {
        const std::set<std::string> inScene(scene.codes.begin(), scene.codes.end());
        auto choices = [&](const std::string& code) {
            std::vector<const SegmentSpec*> out;
            const SegmentSpec* base = content.FindSegment(code);
            if (!base) return out;
            out.push_back(base);
            for (const std::string& alt : base->alternatives)
                if (inScene.count(alt))
                    if (const SegmentSpec* a = content.FindSegment(alt)) out.push_back(a);
            return out;
        };
        const std::size_t n = scene.codes.size();
        // Normal scenes run round; a bonus road ends with its last segment.
        const std::size_t count = scene.bonus ? (n > 0 ? n - 1 : 0) : n;
        for (std::size_t i = 0; i < count; ++i)
            for (const SegmentSpec* a : choices(scene.codes[i]))
                for (const SegmentSpec* b : choices(scene.codes[(i + 1) % n]))
                    if (seen.emplace(a, b).second) pairs.push_back({a, b, scene.name, static_cast<int>(i)});
    }
    return pairs;
}

PairVerdict CheckPair(const SegmentPair& pair, const HeroReach& reach) {
    PairVerdict verdict;
    if (!pair.first || !pair.second || reach.trackSpeed <= 0 || reach.jumpFeet.empty()) {
        verdict.fair = false;
        verdict.reason = "nothing to check";
        return verdict;
    }
    const PairModel model = ModelOf(*pair.first, pair.second, reach);
    PairSearch search(model, reach);
    // The lanes the next pair may start from, on the second segment alone.
    const PairModel next = ModelOf(*pair.second, nullptr, reach);
    PairSearch nextSearch(next, reach);
    std::vector<bool> allowed(3, false);
    for (int slot : nextSearch.EntrySlots())
        allowed[static_cast<std::size_t>(slot)] = true;

    const std::vector<int> starts = search.EntrySlots();
    if (starts.empty()) {
        verdict.fair = false;
        verdict.reason = "every lane is blocked where " + pair.first->code + " begins";
        return verdict;
    }
    search.Forward(starts, allowed);
    std::vector<bool> touched, kept;
    const std::vector<std::uint32_t> through = search.Backward(touched, kept);
    for (int slot : starts) {
        bool found = false;
        for (std::uint32_t v : through)
            found = found || State::Unpack(v).slot == slot;
        if (found) continue;
        const float reached = search.Forward({slot}, allowed);
        verdict.fair = false;
        verdict.reason = "no way through from lane " + std::to_string(slot - 1) +
                         " (the farthest: " + Where(pair, reached) + ")";
        return verdict;
    }
    // A pickup shown where nobody can take it and go on is a trap (or a tease): each one must lie on a way
    // through.
    for (std::size_t p = 0; p < model.pickups.size(); ++p) {
        if (kept[p]) continue;
        const Pickup& pickup = model.pickups[p];
        verdict.fair = false;
        verdict.reason = std::string(pickup.coin ? "the coins" : "the pickup") + " on line " +
                         std::to_string(pickup.line) + " of " + pickup.segment +
                         (touched[p] ? " is a trap: nobody who takes it gets through"
                                     : " cannot be taken: no way through passes it");
        return verdict;
    }
    return verdict;
}

}  // namespace qr
