#include "scenes/track/track_visuals.h"

namespace qr {

void AttachTrackVisuals(GameObject& /*object*/, TrackVisualKind /*kind*/) {}

}  // namespace qr
