/*
 * Scales the fog distances and the backdrop's alpha by the hero's height during the fly scene,
 * writing straight into the shared render settings. Update starts from the origin values, not the
 * current ones, so a given height gives the same picture going up or down. Leaving the fly scene
 * restores nothing by itself; that takes a call to ResetValue.
 */
#include "game/runner/change_height_fog.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/state/modules.h"

namespace qr {

void ChangeHeightFog::SetBackdropColor(Color color) {
    GameObject* backdrop = fakeCity.Get();
    if (!backdrop) return;
    // The tint keeps the backdrop's batch; a fading backdrop needs a transparent material to show it.
    if (auto* r = backdrop->GetComponent<MeshRenderer>()) r->tint = color;
    for (Transform* child : backdrop->transform()->children())
        if (auto* r = child->gameObject()->GetComponent<MeshRenderer>()) r->tint = color;
}

void ChangeHeightFog::ResetValue() {
    FogSettings& fog = world().System<RenderSystem>().settings().fog;
    fog.start = fogOrigin.x;
    fog.end = fogOrigin.y;
    SetBackdropColor(colorOrigin);
}

void ChangeHeightFog::Update() {
    if (Modules::run.statusGame != StatusGame::flyScene) return;
    const GameObject* hero = Modules::scene.mainCharacter.Get();
    if (!hero) return;
    // With the default values, y = 25 gives h = 0.5: fog from 35 to 65 and alpha 0.5.
    const float h = hero->transform()->position().y / maxHeight;
    FogSettings& fog = world().System<RenderSystem>().settings().fog;
    fog.start = std::max(fogMinValue.x, fogOrigin.x * (1 - h));
    fog.end = std::max(fogMinValue.y, fogOrigin.y * (1 - h));
    Color c = colorOrigin;
    c.a = std::max(0.0f, 1 - h);
    SetBackdropColor(c);
}

}  // namespace qr
