// MessageProfile: the profile box, where the player logs in. It offers a picture (one of the characters'
// portraits rendered by the game, stepped through with the arrows, or a PNG or JPEG file the player names,
// cut to the 128 x 128 square) and a name typed in its field (cleaned as the profile keeps it). Save logs
// in through the social controller, which makes or restores the profile; the status line says how it
// went. The box opens with the profile's name (empty before the first login) and the hero in use.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/io/image.h"
#include "game/state/social_service.h"

namespace qr {

class PortraitStudio;
class SocialController;
namespace ui {
class Image;
class InputField;
class Text;
}  // namespace ui

class MessageProfile : public Component {
  public:
    // The sprite the box shows the chosen picture with.
    static constexpr const char* kPreviewSprite = "Profile/Preview";

    Ref<SocialController> socialController;
    Ref<PortraitStudio> portraitStudio;
    Ref<ui::InputField> inputName, inputFile;
    Ref<ui::Image> imagePicture;
    Ref<ui::Text> textTitle, textName, textPicture, textSave, textUseFile, textStatus;

    // Opens the box: captions, the saved name, the portrait of the hero in use.
    void StartShowMessage();
    // Shows the profile box `box` over whatever is open (the friends box, the results page) and opens it.
    static void Show(const Ref<GameObject>& box);
    // The arrows: the previous or next character's portrait.
    void ButtonPreviousClick();
    void ButtonNextClick();
    // Uses the file named in the file field.
    void ButtonUseFileClick();
    void ButtonSaveClick();
    void ButtonCloseClick();
    // Hides the character shown in the studio when the box closes.
    void OnDisable() override;

    // The picture the box would send now (128 x 128), and which portrait it is (-1: a file).
    const Image& picture() const { return picture_; }
    int portraitIndex() const { return portraitIndex_; }

  private:
    void ShowPortrait(int index);
    void ShowPicture(const Image& square);
    void SetStatus(const std::string& key, const std::string& more = {});
    Routine CapturePortrait();
    Routine AwaitSave(SocialCallPtr call);

    Image picture_;
    int portraitIndex_ = 0;
};

}  // namespace qr
