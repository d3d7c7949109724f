// SendViewEnemyNew: the live picture of an online race, on each of the two network objects the start
// handshake makes ("PreSyncServer" of the master, "PreSyncClient" of the other player). The writing side
// (this device's own object) grabs its view every 0.1 s as a 60 x 80 JPEG; the room's manager sends the
// newest waiting frame at each tick of the service (frames are never queued: a frame not sent yet is
// replaced). The reading side (the other player's object) shows each frame it receives in the race
// panel's picture, one texture updated in place; a frame that is not a 60 x 80 JPEG within the size cap
// is dropped and the last good one stays. Both sides work only while the race runs
// (Modules::run.startViewOnline).
//
// The grab costs one extra drawing of the world at 60 x 80 every 0.1 s, not every frame: the camera that
// draws the picture is switched on for the frame after a grab is due and read back in the next frame.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/io/image.h"
#include "engine/render/texture.h"

namespace qr {

class Camera;
namespace ui {
class Image;
}

class SendViewEnemyNew : public Component {
  public:
    RenderTextureHandle myRender;  // the local view the race camera draws into (writing side)
    Ref<Camera> myCamera;          // that camera: on only for the frame a picture is grabbed
    Ref<ui::Image> myImage;        // where received pictures are shown (reading side)
    int widthImage = 60;
    int heighImage = 80;
    bool isWriting = true;
    int maxPing = 500;    // no picture is grabbed while the round trip to the service takes longer (ms)
    int currentPing = 0;  // the round trip now, as the room's manager last saw it (ms)

    Image sendImage;                      // the grab buffer (RGB, widthImage x heighImage)
    TextureHandle receiveImage;           // the shown picture, updated in place
    std::vector<std::uint8_t> byteImage;  // the last JPEG grabbed or received
    bool statusSend = false;              // a new JPEG waits to be sent

    // Starts the side chosen by isWriting (after myImage, myRender and isWriting are set).
    void CallStart();
    // The writing side's frame for this tick of the service, once: false when none waits.
    bool TakeFrame(std::span<const std::uint8_t>& frame);
    // The reading side: one received frame; true when it is shown.
    bool ReceiveFrame(std::span<const std::uint8_t> frame);

    void Update() override;
    void OnDestroy() override;

    // The timed grab (public so it can be named as a delayed call).
    void GrabFrame();

  private:
    void ReadBackFrame();

    bool started_ = false;
    bool readPending_ = false;  // the camera drew this frame's picture; read it at the next Update
    Image readBack_;            // the render texture as read back
};

}  // namespace qr
