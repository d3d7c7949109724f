// WebRequests: the game's web clients, advanced once at the start of every frame so replies land on the
// main thread before any component's Update reads them. Two clients with their own limits: one for the
// score server's short text replies, one for pictures (smaller time limit, a byte cap that a picture of
// a sensible size never meets, and no redirects, so a picture cannot lead the game to another host).
// Nothing else in the game starts web requests; world.System<WebRequests>() reaches them.
#pragma once

#include "engine/core/world.h"
#include "engine/io/web_client.h"

namespace qr {

class WebRequests : public WorldSystem {
  public:
    explicit WebRequests(World& world);

    // The limits the game uses (tests may replace them, for instance to trust a test certificate).
    static WebClientSettings TextSettings();
    static WebClientSettings PictureSettings();

    WebClient& text() { return text_; }
    WebClient& pictures() { return pictures_; }

    void BeginFrame() override;

  private:
    WebClient text_;
    WebClient pictures_;
};

}  // namespace qr
