// A small scene that shows every render feature at once: a road of boxes receding into fog with the world
// bend, buildings on both sides, obstacles from every primitive, a stand-in character with a blob shadow,
// a coin row, and a particle burst. The render tests count it; the render_demo tool takes pictures of it.
#pragma once

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"

namespace qr::demo {

struct DemoScene {
    Camera* camera = nullptr;
    ParticleSystem* burst = nullptr;
    GameObject* hero = nullptr;
    int renderers = 0;  // MeshRenderers made
};

// Builds the scene into `world`. The bend and fog are set on the world's RenderSettings.
DemoScene BuildDemoScene(World& world);

// The bend the demo uses for its curved picture (zero for the straight one).
void SetDemoBend(World& world, bool bent);

}  // namespace qr::demo
