#include "game/track/track_play_rules.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace qr {

namespace {

std::string Units(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

}  // namespace

void CheckPlayRules(const TrackContent& content, std::vector<ContentError>& errors) {
    for (const SegmentSpec& s : content.segments) {
        auto report = [&](int line, std::string message) {
            errors.push_back({s.file, line, std::move(message)});
        };
        for (const TrackObjectSpec& o : s.objects) {
            // Only ramps are run onto; any other never-fall barrier would let the hero through it like a
            // ghost.
            if (o.kind == TrackObjectKind::barrier && o.typeBarrier == TypeBarrier::neverFall)
                report(o.line,
                       "a barrier cannot be neverFall: the hero runs into it (only ramps are run onto)");
            if (o.kind == TrackObjectKind::ramp) {
                if (o.length < 4) report(o.line, "a ramp needs at least 4 units to climb a train's height");
                bool train = false;
                for (const TrackObjectSpec& t : s.objects)
                    train = train || (t.kind == TrackObjectKind::train && t.speedMove == 0 &&
                                      t.lane == o.lane && !t.instead && std::fabs(t.z - o.farZ()) <= 0.5f);
                if (!train) report(o.line, "a ramp must end where a standing train in its lane begins");
            }
            const bool flying =
                o.heightItem && (o.kind == TrackObjectKind::coins || o.kind == TrackObjectKind::pickup);
            // A high pickup's centre is 1 above its y; the flying body spans its feet to 3 above.
            if (flying && (o.y + 1.0f < kFlightFeet + 0.5f || o.y + 1.0f > kFlightFeet + 2.5f))
                report(o.line, "a high pickup hangs where flights pass: y from " + Units(kFlightFeet - 0.5f) +
                                   " to " + Units(kFlightFeet + 1.5f));
        }
    }
}

}  // namespace qr
