/*
 * Turns the race camera's view into small JPEGs on the writing side and received JPEGs back into a
 * picture on the reading side, with isWriting choosing the half that works. A grab spans two
 * frames: GrabFrame only switches the camera on, and the next Update reads the pixels, encodes
 * them and raises statusSend for TakeFrame. Each step checks startViewOnline again, so a race that
 * ends in between stops the picture there.
 */
#include "game/race/send_view_enemy_new.h"

#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "game/race/live_frame.h"
#include "game/race/race_stats.h"
#include "game/state/modules.h"

namespace qr {
namespace {

constexpr float kGrabSeconds = 0.1f;

}  // namespace

void SendViewEnemyNew::CallStart() {
    if (started_) return;
    started_ = true;
    statusSend = false;
    if (isWriting) {
        sendImage = Image{};
        InvokeRepeating(&SendViewEnemyNew::GrabFrame, kGrabSeconds, kGrabSeconds);
    }
}

void SendViewEnemyNew::GrabFrame() {
    // A ping equal to maxPing still grabs: with 500, a ping of 500 passes and 501 skips this turn.
    if (!isWriting || !Modules::run.startViewOnline || currentPing > maxPing) return;
    // The camera draws at the end of this frame; the picture is read back at the next Update.
    if (Camera* camera = myCamera.Get()) camera->SetEnabled(true);
    readPending_ = true;
}

void SendViewEnemyNew::Update() {
    if (readPending_) ReadBackFrame();
}

void SendViewEnemyNew::ReadBackFrame() {
    readPending_ = false;
    // Switched off before any early return, or a failed read would leave the camera drawing in
    // every frame.
    if (Camera* camera = myCamera.Get()) camera->SetEnabled(false);
    if (!myRender || !Modules::run.startViewOnline) return;
    if (!world().System<RenderSystem>().ReadPixels(*myRender, readBack_)) return;
    auto jpeg = EncodeLiveFrame(readBack_, sendImage, widthImage, heighImage);
    if (!jpeg) return;
    byteImage = std::move(jpeg.Value());
    statusSend = true;  // a frame not sent yet is replaced by this one
}

bool SendViewEnemyNew::TakeFrame(std::span<const std::uint8_t>& frame) {
    if (!isWriting || !statusSend || !Modules::run.startViewOnline) return false;
    statusSend = false;
    // The span looks into byteImage without copying it, so it must be used before the next
    // successful grab replaces that buffer.
    frame = byteImage;
    ++RaceStats::counters.framesSent;
    return true;
}

bool SendViewEnemyNew::ReceiveFrame(std::span<const std::uint8_t> frame) {
    if (isWriting || !Modules::run.startViewOnline) return false;
    ui::Image* target = myImage.Get();
    if (!target) return false;
    auto picture = DecodeLiveFrame(frame, widthImage, heighImage);
    if (!picture) {
        if (RaceStats::counters.framesRefused++ == 0) Log::Warning("live picture dropped: ", picture.Error());
        return false;
    }
    byteImage.assign(frame.begin(), frame.end());
    if (!receiveImage)
        receiveImage = Texture::FromImage(picture.Value());
    else
        receiveImage->SetImage(picture.Value());
    target->texture = receiveImage;
    ++RaceStats::counters.framesShown;
    return true;
}

void SendViewEnemyNew::OnDestroy() {
    // Cleared only while the panel still shows this object's own texture; one set by someone else
    // stays.
    if (ui::Image* target = myImage.Get(); target && receiveImage && target->texture == receiveImage)
        target->texture = nullptr;
    if (Camera* camera = myCamera.Get(); camera && isWriting) camera->SetEnabled(false);
}

}  // namespace qr
