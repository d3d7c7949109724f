// The obstacles: barriers of each kind (jump over, roll under, blocking, slowing cones), trains (standing
// and oncoming), ramps up to a train roof, and signal lights. Local space: centred on the obstacle's lane
// and length, the ground at y = 0, the hero approaching from -z.
#pragma once

#include "engine/render/mesh.h"

namespace qr::art {

enum class BarrierLook { jump, roll, block, slow };

MeshHandle BarrierMesh(BarrierLook look, float length);
// Body of a train `length` long (width 4, roof at 5); `moving` trains are painted to read as oncoming.
MeshHandle TrainMesh(float length, bool moving);
// The train's front lamps (drawn with the glow material): always on, brighter on an oncoming train.
MeshHandle TrainLampsMesh(float length, bool moving);
// The flare shown with a train's warning, placed at the train's front at lamp height.
MeshHandle TrainWarningMesh();
// A wedge from the ground at its near end up to a train roof (height 5) at its far end.
MeshHandle RampMesh(float length);
// Pole and housing of a signal light; the three lamps are separate objects so their look can change.
MeshHandle SignalMesh();
// One lamp disc of a signal light facing -z (white: the renderer's tint gives it its colour).
MeshHandle SignalLampMesh();
// Local heights of the red, yellow and green lamps.
inline constexpr float kSignalLampY[3] = {5.95f, 5.2f, 4.45f};

}  // namespace qr::art
