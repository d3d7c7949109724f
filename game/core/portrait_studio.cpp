/*
 * Awake builds the render texture and one camera, left switched off. Show puts a single character
 * in front of that camera and switches it on, and Hide undoes both. Capture copies out what the
 * texture holds at that moment, so the camera has to draw between Show and Capture for the
 * character to be in the picture.
 */
#include "game/core/portrait_studio.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/state/hero_controller_api.h"
#include "game/state/modules.h"

namespace qr {

void PortraitStudio::Awake() {
    target_ = RenderTexture::Create(kSide, kSide);
    GameObject* eye = world().CreateObject("PortraitCamera", transform());
    eye->transform()->SetLocalPositionAndRotation(cameraPoint, Quat::Euler(cameraAngle));
    auto* camera = eye->AddComponent<Camera>();
    camera->targetTexture = target_;
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = background;
    camera->fieldOfView = fieldOfView;
    // With the default cameraPoint the feet are about 4.8 units away (2.95 up, 3.8 back), well
    // inside the 0.1 to 20 range.
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 20;
    camera->cullingMask = LayerMask::Of(Layers::NameToLayer(kLayer));
    camera->SetEnabled(false);
    camera_ = camera;
}

bool PortraitStudio::Show(std::string_view heroTemplate) {
    if (heroTemplate == shown_ && model_) return true;
    // Cleared before the new copy is made, so an unknown template leaves an empty studio, not the
    // previous character.
    Hide();
    GameObject* model = world().Instantiate(heroTemplate, transform());
    if (!model) return false;
    model->transform()->SetLocalPositionAndRotation(Vec3::Zero(), Quat::Euler({0, 180, 0}));
    if (auto* hero = model->GetComponent<IHeroController>()) {
        hero->SetupShowMenu(2);
        hero->CallAniMenu(hero->aniIdleMenu, 1, true);
    }
    // The camera's mask holds this layer alone; a model left on its own layer would not be drawn.
    Modules::SetLayer(Ref<GameObject>(model), kLayer, true);
    model_ = model;
    shown_ = std::string(heroTemplate);
    if (Camera* camera = camera_.Get()) camera->SetEnabled(true);
    return true;
}

void PortraitStudio::Hide() {
    if (GameObject* model = model_.Get()) world().Destroy(model);
    model_ = nullptr;
    shown_.clear();
    if (Camera* camera = camera_.Get()) camera->SetEnabled(false);
}

bool PortraitStudio::Capture(Image& out) {
    if (!model_ || !target_) return false;
    if (!world().System<RenderSystem>().ReadPixels(*target_, out)) return false;
    bool drawn = false;
    // Index 3 is the first pixel's alpha; one non-zero alpha counts as drawn.
    for (std::size_t i = 3; i < out.pixels.size() && !drawn; i += 4)
        drawn = out.pixels[i] != 0;
    if (!drawn) {
        // Nothing was drawn (no renderer that draws): the studio's background stands in.
        for (std::size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
            // The cast drops the fraction: 0.5 gives 127.
            out.pixels[i] = static_cast<std::uint8_t>(background.r * 255.0f);
            out.pixels[i + 1] = static_cast<std::uint8_t>(background.g * 255.0f);
            out.pixels[i + 2] = static_cast<std::uint8_t>(background.b * 255.0f);
            out.pixels[i + 3] = 255;
        }
    }
    return out.Valid();
}

}  // namespace qr
