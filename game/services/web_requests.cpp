#include "game/services/web_requests.h"

namespace qr {

WebRequests::WebRequests(World&) : text_(TextSettings()), pictures_(PictureSettings()) {}

WebClientSettings WebRequests::TextSettings() {
    WebClientSettings settings;
    settings.connectTimeout = std::chrono::milliseconds{5'000};
    // The whole exchange: a score server that keeps a request open longer has failed for this request.
    settings.totalTimeout = std::chrono::milliseconds{15'000};
    // A list of 100 rows of the longest names and addresses stays well below this.
    settings.maxReplyBytes = std::size_t{256} << 10;
    return settings;
}

WebClientSettings WebRequests::PictureSettings() {
    WebClientSettings settings;
    settings.connectTimeout = std::chrono::milliseconds{5'000};
    settings.totalTimeout = std::chrono::milliseconds{10'000};
    settings.maxReplyBytes = std::size_t{512} << 10;
    settings.maxRedirects = 0;  // only the address that passed the origin check is fetched
    return settings;
}

void WebRequests::BeginFrame() {
    text_.Poll();
    pictures_.Poll();
}

}  // namespace qr
