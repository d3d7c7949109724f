// The decision every pickup and obstacle makes when its segment is reset: is it shown this time, hidden,
// or replaced by the object configured in its place.
#pragma once

#include "engine/core/ref.h"

namespace qr {

class GameObject;
class Random;

enum class StartGateResult { hidden, replaced, shown };

struct StartGateInput {
    GameObject* self = nullptr;
    bool isItem = false;        // pickup (true) or obstacle (false)
    float checkZ = 0;           // a pickup's z, an obstacle's near end
    bool heightItem = false;    // pickups: laid in the air for flights
    float lengthBarrier = 0;    // obstacles
    bool hiddenByKind = false;  // a mission or challenge token without a record in use
    int percentShow = 100;
    GameObject* objectOther = nullptr;
};

// Runs the gate, hiding the object or starting its replacement as needed.
StartGateResult RunStartGate(const StartGateInput& in, Random& random);

}  // namespace qr
