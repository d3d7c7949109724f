/*
 * Turns picture addresses into canvas sprites, sending one request however many callers wait for
 * the same address. A call passes the origin check, then looks in turn at the kept sprites, the
 * running requests and the decoded pictures; only when none of them has the address is a request
 * sent. BeginFrame moves finished requests on to decoding, and outside a run paints each picture
 * as a sprite and answers its waiters. The kept sprites fill numbered slots that are reused in a
 * circle once all are taken.
 */
#include "game/services/avatar_pictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "engine/io/log.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/services/web_requests.h"
#include "game/state/modules.h"

namespace qr {

namespace {

// Addresses longer than this are not ours (the server keeps avatar addresses of at most 256 characters).
constexpr std::size_t kAddressMax = 1024;

// Equality compares all three fields exactly, so OriginOf must lower the case and fill in the
// default port before two origins are compared.
struct Origin {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case; an IPv6 address keeps its brackets
    int port = 0;
    bool operator==(const Origin&) const = default;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The origin of an absolute http(s) address with a host and no user info; nullopt for anything else.
std::optional<Origin> OriginOf(std::string_view url) {
    if (url.empty() || url.size() > kAddressMax) return std::nullopt;
    // Only visible ASCII passes: a space, a control character or a byte from 0x7f up refuses the
    // whole address.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return std::nullopt;
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    Origin origin;
    origin.scheme = Lower(url.substr(0, schemeEnd));
    if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
    std::string_view rest = url.substr(schemeEnd + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host is cut at its ']' first, since the colons inside it would otherwise be
    // taken for the start of the port.
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty() || host == "[]") return std::nullopt;
    origin.host = Lower(host);
    origin.port = origin.scheme == "https" ? 443 : 80;
    // An empty port, as in "host:", keeps the scheme's default. Five digits at most keep the sum
    // within int (99999) before the range test; "0080" gives 80 and so equals the http default.
    if (!port.empty()) {
        if (port.size() > 5) return std::nullopt;
        int value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return std::nullopt;
        origin.port = value;
    }
    return origin;
}

// A sprite painter over a decoded picture: sprite space is -1..1 along the longer side, y up, and
// pixel rows are stored top first.
ui::SpritePainter PaintPicture(const std::shared_ptr<const Image>& picture) {
    // The lambda holds the shared picture, so the pixels live as long as the painter. For a 128 x
    // 128 picture with pixel = 1/64, p = (-1, 1) gives x = -64 + 64 = 0 and y = 64 - 64 = 0, the
    // first stored pixel; p.x = 1 gives 128, which is outside and clear.
    return [picture](Vec2 p, float pixel) {
        const int x = static_cast<int>(std::floor(p.x / pixel + static_cast<float>(picture->width) * 0.5f));
        const int y = static_cast<int>(std::floor(static_cast<float>(picture->height) * 0.5f - p.y / pixel));
        if (x < 0 || y < 0 || x >= picture->width || y >= picture->height) return Color::Clear();
        const std::uint8_t* c = picture->Pixel(x, y);
        const float alpha = picture->channels == 4 ? static_cast<float>(c[3]) / 255.0f : 1.0f;
        return Color(static_cast<float>(c[0]) / 255.0f, static_cast<float>(c[1]) / 255.0f,
                     static_cast<float>(c[2]) / 255.0f, alpha);
    };
}

}  // namespace

// Copies the picture, so the painter does not depend on the caller's image.
void RegisterPictureSprite(World& world, const std::string& sprite, const Image& picture) {
    world.System<ui::UiSystem>().sprites().Register(sprite, picture.width, picture.height,
                                                    PaintPicture(std::make_shared<const Image>(picture)));
}

AvatarPictures::AvatarPictures(World& world) : world_(world) {
    world.System<WebRequests>();  // made first, so its poll comes before this system's BeginFrame
}

// Paths are not compared. A server base that does not parse refuses every address.
bool AvatarPictures::Allowed(std::string_view url, std::string_view scoreServerBase) {
    if (url == "Null") return false;
    const std::optional<Origin> server = OriginOf(scoreServerBase);
    if (!server) return false;
    const std::optional<Origin> picture = OriginOf(url);
    return picture && *picture == *server;
}

Result<Image> AvatarPictures::DecodeAvatar(std::span<const std::uint8_t> bytes) {
    ImageLimits limits;
    limits.maxWidth = kMaxSide;
    limits.maxHeight = kMaxSide;
    limits.maxBytes = static_cast<std::size_t>(kMaxSide) * kMaxSide * 4;
    Result<Image> decoded = DecodeImage(bytes, limits);
    if (!decoded) return decoded;
    return CropFromBottomLeft(decoded.Value(), kSide, kSide);
}

void AvatarPictures::LoadImage(std::string_view url, Ref<ui::Image> target) {
    Start(url, Waiter{target, nullptr});
}

// For a kept picture `done` runs inside this call, before true is returned, so the caller must be
// ready for it by then.
bool AvatarPictures::Fetch(std::string_view url, Done done) {
    return Start(url, Waiter{nullptr, std::move(done)});
}

bool AvatarPictures::Start(std::string_view url, Waiter waiter) {
    if (!Allowed(url, Modules::links.scoreServer)) return false;
    if (const Kept* kept = Find(url)) {
        Deliver(waiter, kept->sprite);
        return true;
    }
    for (Fetching& fetching : pending_)
        if (fetching.url == url) {
            fetching.waiters.push_back(std::move(waiter));
            return true;
        }
    for (Arrived& arrived : arrived_)
        if (arrived.url == url) {
            arrived.waiters.push_back(std::move(waiter));
            return true;
        }
    Fetching fetching;
    fetching.url = std::string(url);
    fetching.request = world_.System<WebRequests>().pictures().Get(fetching.url);
    fetching.waiters.push_back(std::move(waiter));
    pending_.push_back(std::move(fetching));
    return true;
}

void AvatarPictures::BeginFrame() {
    // The index moves on only past unfinished requests, because erasing one brings the next into
    // its place.
    for (std::size_t i = 0; i < pending_.size();) {
        Fetching& fetching = pending_[i];
        if (!fetching.request->IsDone()) {
            ++i;
            continue;
        }
        if (fetching.request->Failure() == WebFailure::none) {
            Result<Image> picture = DecodeAvatar(fetching.request->Bytes());
            if (picture)
                arrived_.push_back({fetching.url, std::move(picture.Value()), std::move(fetching.waiters)});
            else
                Log::Warning("picture ", fetching.url, " not shown: ", picture.Error());
        }
        // A failed request goes with its waiters unanswered, so a later call for the address sends
        // a new one.
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (arrived_.empty() || InRun()) return;
    for (const Arrived& arrived : arrived_) {
        const std::string sprite = Keep(arrived.url, arrived.picture);
        for (const Waiter& waiter : arrived.waiters)
            Deliver(waiter, sprite);
    }
    arrived_.clear();
}

bool AvatarPictures::InRun() {
    switch (Modules::run.statusGame) {
        case StatusGame::start:
        case StatusGame::play:
        case StatusGame::pause:
        case StatusGame::flyScene:
        case StatusGame::bonusEffect:
            return true;
        default:
            return false;
    }
}

// An address already kept is repainted under its old sprite name, so that name need not be handed
// out again.
std::string AvatarPictures::Adopt(std::string_view url, const Image& picture) {
    for (Kept& kept : kept_)
        if (kept.url == url) {
            RegisterPictureSprite(world_, kept.sprite, picture);
            return kept.sprite;
        }
    return Keep(std::string(url), picture);
}

const AvatarPictures::Kept* AvatarPictures::Find(std::string_view url) const {
    for (const Kept& kept : kept_)
        if (kept.url == url) return &kept;
    return nullptr;
}

// The first picture becomes "Avatar/0" and the 96th "Avatar/95". The 97th takes over slot 0 with
// its sprite name and moves nextSlot_ to 1; after slot 95 it wraps to 0.
std::string AvatarPictures::Keep(const std::string& url, const Image& picture) {
    std::string sprite;
    if (kept_.size() < static_cast<std::size_t>(kCached)) {
        sprite = "Avatar/" + std::to_string(kept_.size());
        kept_.push_back({url, sprite});
    } else {
        Kept& oldest = kept_[nextSlot_];
        nextSlot_ = (nextSlot_ + 1) % kept_.size();
        oldest.url = url;
        sprite = oldest.sprite;
    }
    auto shared = std::make_shared<const Image>(picture);
    world_.System<ui::UiSystem>().sprites().Register(sprite, picture.width, picture.height,
                                                     PaintPicture(shared));
    return sprite;
}

// LoadImage's waiter has only a target and Fetch's only a callback, so each test skips the part
// that is unset.
void AvatarPictures::Deliver(const Waiter& waiter, const std::string& sprite) {
    if (ui::Image* image = waiter.target.Get()) image->sprite = sprite;
    if (waiter.done) waiter.done(sprite);
}

}  // namespace qr
