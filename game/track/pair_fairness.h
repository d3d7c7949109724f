// The fairness of the track as the streamer lays it: two segments one after the other, checked at one game
// speed with what the hero really does at that speed (how far a lane change carries, the height of a jump
// step by step, how long a roll keeps it low), with trains that drive toward the hero met where they really
// meet it (often in the segment before their own), ramps run up onto trains, and trains' roofs run along.
// Every pair the streamer can lay is checked: each scene's codes in order (normal scenes wrap around), with
// every alternative a position can take instead of its own code.
#pragma once

#include <string>
#include <vector>

#include "game/track/track_content.h"

namespace qr {

// What the hero can do at one game speed, measured on the real hero (the tests measure it; a step is a
// frame of the game).
struct HeroReach {
    float speedGame = 0.78f;
    float trackSpeed = 23.4f;  // units per second the track comes toward the hero
    float stepSeconds = 1.0f / 60.0f;
    int laneChangeSteps = 12;     // from the swipe until the hero stands in the next lane
    std::vector<float> jumpFeet;  // feet above the take-off floor, one entry per step after the swipe; the
                                  // last entries are 0 while a new jump is not yet taken (its clip plays on)
    int rollSteps = 30;           // steps a swipe down keeps the body low
    std::vector<float> fallStep;  // how far the feet drop in each step of a fall (off a train's end)
    std::vector<float> slamStep;  // how far the feet drop in each step after a swipe down in the air
    float standHeight = 3;
    float rollHeight = 1.5f;
    float maxStep = 1.5f;     // a never-fall part lifts feet at most this far below its surface
    int decisionSteps = 3;    // a player's swipes land on a beat of this many steps (1/20 s), not any frame
    float physicsSteps = 50;  // physics steps per second: a train drives -move x speedGame each step
    float rangeRunObj = 100;  // a train starts driving once its near end is this close
};

// One pair the streamer can lay: `first` then `second`, and the scene and positions it came from.
struct SegmentPair {
    const SegmentSpec* first = nullptr;
    const SegmentSpec* second = nullptr;
    std::string scene;
    int position = 0;  // index of `first` in the scene's codes
};

// Every pair of consecutive segments the streamer can lay, alternatives included (an alternative is laid
// only where its code also runs in the scene, since that is where the pool has it).
std::vector<SegmentPair> LaidPairs(const TrackContent& content);

struct PairVerdict {
    bool fair = true;
    std::string reason;  // when unfair: from which lane and how far the best way got
};

// From every lane the hero can be in as it enters `pair.first` (one it can run in for the time of a lane
// change), there is a way through both segments that enters `pair.second` in a lane it could start from
// in the next pair. Every pickup on the ground that the hero can reach can also be taken with a way on.
PairVerdict CheckPair(const SegmentPair& pair, const HeroReach& reach);

}  // namespace qr
