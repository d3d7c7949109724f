#include "scenes/art/scene_look.h"

namespace qr::art {

void ApplySceneLook(RenderSettings& settings, TrackScene scene) {
    const ScenePalette& p = PaletteOf(scene);
    // The game fills phones and windows from 9:21 to 16:9: the camera sees wider or taller and the canvas
    // anchors its widgets to the screen's real edges.
    settings.letterbox = false;
    settings.sky.top = p.skyTop;
    settings.sky.horizon = p.skyHorizon;
    settings.sky.bottom = p.skyBottom;
    settings.sky.sunColor = p.sun;
    settings.sky.clouds = p.clouds;
    settings.fog.enabled = true;
    settings.fog.color = p.fog;
    settings.fog.start = p.fogStart;
    settings.fog.end = p.fogEnd;
    // A bright key light from behind the camera's right shoulder so lane faces and fronts read apart.
    settings.light.direction = Vec3(-0.45f, -0.8f, 0.55f);
    if (scene == TrackScene::skyway) {
        settings.light.ambient = Color(0.66f, 0.62f, 0.68f);
        settings.light.color = Color(0.6f, 0.55f, 0.48f);
    } else {
        settings.light.ambient = Color(0.56f, 0.58f, 0.64f);
        settings.light.color = Color(0.58f, 0.55f, 0.48f);
    }
}

}  // namespace qr::art
