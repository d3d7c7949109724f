// PortraitStudio: the characters' portraits the profile box offers as the player's picture. A small
// studio far below the track holds a display copy of one character, alone on the "Portrait" layer, and a
// camera that draws only that layer into a 128 x 128 render texture; Capture reads the picture back. The
// camera draws only while a portrait is on show, so the studio costs nothing the rest of the time.
//
// Without a renderer that draws (headless runs) the read-back holds no picture; the portrait is then the
// studio's background colour, so the flows that use it still have a real 128 x 128 picture.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/io/image.h"
#include "engine/render/texture.h"

namespace qr {

class Camera;
class GameObject;

class PortraitStudio : public Component {
  public:
    static constexpr const char* kLayer = "Portrait";
    static constexpr int kSide = 128;

    Color background = Color::Hex(0x3F8CFF);
    // Where the camera stands relative to the character's feet, and how it looks.
    Vec3 cameraPoint{0, 2.95f, -3.8f};
    Vec3 cameraAngle{5, 0, 0};
    float fieldOfView = 30;

    void Awake() override;

    // Puts a display copy of the character template `heroTemplate` on show (replacing the one shown) and
    // starts drawing. False when there is no such template.
    bool Show(std::string_view heroTemplate);
    // Stops drawing and removes the character.
    void Hide();
    // The picture the camera drew last. False when nothing is on show.
    bool Capture(Image& out);
    const std::string& shown() const { return shown_; }

  private:
    Ref<Camera> camera_;
    Ref<GameObject> model_;
    RenderTextureHandle target_;
    std::string shown_;
};

}  // namespace qr
