// libFuzzer target: the track format on arbitrary text, read as a segments file and as a scenes file, then
// the cross-file checks and the fairness sampler. Whatever the text, every number kept is within the
// format's limits, every message names a line of the text and stays short, and nothing stalls.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "game/track/track_content.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qr::TrackLimits;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qr::TrackContent content;
    std::vector<qr::ContentError> errors;
    qr::ParseSegmentsText(text, "segments.txt", content, errors);
    qr::ParseScenesText(text, "scenes.txt", content, errors);
    qr::ValidateTrackContent(content, errors);

    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    for (const qr::ContentError& error : errors) {
        Require(error.line >= 1 && error.line <= lines);
        Require(!error.message.empty() && error.message.size() < 400);
    }
    for (const qr::SegmentSpec& segment : content.segments) {
        Require(segment.length > 0 && segment.length <= kMaxSegmentLength);
        Require(segment.objects.size() <= kMaxObjectsPerSegment);
        for (const qr::TrackObjectSpec& o : segment.objects) {
            Require(o.z >= 0 && o.z <= kMaxSegmentLength && o.length >= 0 &&
                    o.length <= kMaxSegmentLength * 64);
            Require(std::isfinite(o.y) && std::isfinite(o.arcHeight) && std::isfinite(o.speedMove));
            Require(o.count >= 1 && o.count <= kMaxCoinCount && o.lane >= -1 && o.lane <= 1);
        }
        (void)qr::CheckFairness(segment);
    }
    return 0;
}
