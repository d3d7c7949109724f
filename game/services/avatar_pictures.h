// AvatarPictures: players' pictures from the score server's lists, fetched and turned into canvas sprites
// for the rival panel and the leaderboard rows (the "pictures" service).
//
// An address from a list row is another player's text, so it is checked before anything is sent: the
// literal "Null" means no picture, and only http(s) addresses on the configured score server's own origin
// (scheme, host and port; the server hosts the profile pictures) are fetched, with the picture client's
// time limit and byte cap and no redirects. The picture's size is read from its header and a picture
// larger than kMaxSide either way is refused before any pixel is decoded. The picture shown is its
// bottom-left region of at most kSide x kSide pixels (cropped, never scaled).
//
// Sprites are kept per address (kCached of them, the oldest replaced first), so a list opened again, or a
// rival met again, shows its pictures at once. Requests finish in BeginFrame, after WebRequests polls.
// A new sprite makes the canvas paint its whole atlas again (tens of milliseconds), so pictures that
// arrive while a run is being played wait, decoded, until the run is over.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/io/image.h"
#include "engine/io/result.h"
#include "engine/io/web_request.h"
#include "game/state/image_loader.h"

namespace qr {

// Paints `picture` (any size) as the canvas sprite `sprite`, replacing a sprite of that name. The whole
// atlas is painted again, so not during a run.
void RegisterPictureSprite(World& world, const std::string& sprite, const Image& picture);

class AvatarPictures : public WorldSystem, public IImageLoader {
  public:
    static constexpr int kSide = 128;
    static constexpr int kMaxSide = 1024;
    static constexpr int kCached = 96;

    explicit AvatarPictures(World& world);

    // The picture at `url` into `target` once it has arrived; the widget keeps its picture until then, and
    // for good when the address is refused or the fetch fails.
    void LoadImage(std::string_view url, Ref<ui::Image> target) override;
    // The picture at `url` as a sprite name, handed to `done` once it has arrived (never on failure).
    // False when the address is refused at once (nothing is sent).
    using Done = std::function<void(const std::string& sprite)>;
    bool Fetch(std::string_view url, Done done);

    // A picture already at hand (the player's own, just uploaded) kept as what `url` shows from now on,
    // replacing what was kept for it; returns its sprite. It is painted at once, so not during a run.
    std::string Adopt(std::string_view url, const Image& picture);

    // Whether `url` may be fetched for a score server whose base address is `scoreServerBase`.
    static bool Allowed(std::string_view url, std::string_view scoreServerBase);
    // Decodes a fetched picture within the size limit and cuts its bottom-left kSide x kSide region.
    static Result<Image> DecodeAvatar(std::span<const std::uint8_t> bytes);

    // Fetches still running or waiting for the end of the run (tests).
    std::size_t Pending() const { return pending_.size() + arrived_.size(); }

    void BeginFrame() override;

  private:
    struct Waiter {
        Ref<ui::Image> target;  // set its sprite, if it still exists
        Done done;              // or call this
    };
    struct Fetching {
        std::string url;
        WebRequestPtr request;
        std::vector<Waiter> waiters;
    };
    struct Kept {
        std::string url;
        std::string sprite;
    };
    struct Arrived {
        std::string url;
        Image picture;
        std::vector<Waiter> waiters;
    };

    bool Start(std::string_view url, Waiter waiter);
    // A run being played (or paused, or starting): no atlas painting now.
    static bool InRun();
    const Kept* Find(std::string_view url) const;
    std::string Keep(const std::string& url, const Image& picture);
    static void Deliver(const Waiter& waiter, const std::string& sprite);

    World& world_;
    std::vector<Fetching> pending_;
    std::vector<Arrived> arrived_;  // decoded during a run, shown after it
    std::vector<Kept> kept_;
    std::size_t nextSlot_ = 0;
};

}  // namespace qr
