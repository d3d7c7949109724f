/*
 * Draws the game's icon in code and builds the small HTML page that shows it. Each pixel is
 * painted in layers, sky, ground, track, rails and coin, where a later layer replaces an earlier
 * one. The encoded PNG is kept for the life of the process.
 */
#include "server/scores/promotion.h"

#include <algorithm>
#include <cmath>

#include "engine/io/image.h"

namespace qr::server {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Image DrawIcon() {
    constexpr int kSize = 256;
    Image image;
    image.width = kSize;
    image.height = kSize;
    image.channels = 4;
    image.pixels.resize(static_cast<std::size_t>(kSize) * kSize * 4);
    const Rgb skyTop{0.16f, 0.20f, 0.55f}, skyLow{0.98f, 0.55f, 0.30f};
    const Rgb road{0.22f, 0.22f, 0.26f}, rail{0.93f, 0.93f, 0.97f}, coin{1.0f, 0.82f, 0.18f};
    const float horizon = 110.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            Rgb colour = Mix(skyTop, skyLow, std::clamp(fy / horizon, 0.0f, 1.0f));
            if (fy > horizon) {
                // The track widens from a point on the horizon to the full width at the bottom.
                const float depth = (fy - horizon) / (kSize - horizon);
                // The half width grows from 8 pixels at the horizon to 128, half the image, at the
                // bottom edge.
                const float halfWidth = 8.0f + depth * 120.0f;
                const float across = (fx - kSize / 2.0f) / halfWidth;  // -1 .. 1 on the track
                colour = Mix(Rgb{0.20f, 0.45f, 0.25f}, Rgb{0.10f, 0.30f, 0.15f}, depth);
                if (std::fabs(across) <= 1.0f) {
                    colour = road;
                    // Rails at the edges of the three lanes.
                    for (float edge : {-1.0f, -1.0f / 3.0f, 1.0f / 3.0f, 1.0f}) {
                        // Measured in track units, so rails widen towards the viewer: 0.035 is
                        // about 4.5 pixels to each side at the bottom.
                        if (std::fabs(across - edge) < 0.035f) colour = rail;
                    }
                }
            }
            // A coin floating over the middle lane.
            const float dx = fx - kSize / 2.0f, dy = fy - 150.0f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance < 26.0f)
                colour = distance < 18.0f ? coin : Mix(coin, Rgb{0.75f, 0.50f, 0.05f}, 0.6f);
            // Rounded corners, transparent outside.
            const float cx = std::clamp(fx, 32.0f, kSize - 32.0f), cy = std::clamp(fy, 32.0f, kSize - 32.0f);
            // (cx, cy) is the nearest point of the inner square, so the distance is 0 away from
            // the corners. Pixel (0, 0) gives 31.5² + 31.5² = 1984.5, above 1024, and is
            // transparent.
            const bool inside = (fx - cx) * (fx - cx) + (fy - cy) * (fy - cy) <= 32.0f * 32.0f;
            std::uint8_t* pixel = image.pixels.data() + (static_cast<std::size_t>(y) * kSize + x) * 4;
            // Every colour part stays within 0 to 1, because Mix is only given weights in that
            // range, so the rounded value fits a byte.
            pixel[0] = static_cast<std::uint8_t>(std::lround(colour.r * 255));
            pixel[1] = static_cast<std::uint8_t>(std::lround(colour.g * 255));
            pixel[2] = static_cast<std::uint8_t>(std::lround(colour.b * 255));
            pixel[3] = inside ? 255 : 0;
        }
    }
    return image;
}

}  // namespace

const std::vector<std::uint8_t>& PromotionIconPng() {
    // Built on the first call, once even when threads race. A failed encoding is kept too, as an
    // empty vector, which callers should expect.
    static const std::vector<std::uint8_t> png = [] {
        auto encoded = EncodePng(DrawIcon());
        return encoded ? std::move(encoded.Value()) : std::vector<std::uint8_t>{};
    }();
    return png;
}

// The address is inserted as it stands, so it must already be fit for a double-quoted attribute.
std::string PromotionPageHtml(const std::string& iconUrl) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quillrun</title></head>\n"
           "<body style=\"font-family:sans-serif;text-align:center\">\n<img src=\"" +
           iconUrl +
           "\" width=\"128\" height=\"128\" alt=\"\">\n<h1>Quillrun</h1>\n"
           "<p>Run the three lanes, dodge the trains, beat your friends' best score.</p>\n</body></html>\n";
}

}  // namespace qr::server
