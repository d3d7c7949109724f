// libFuzzer target: a score server request body from anyone on the network. The form decoder and every
// endpoint's checks must refuse or accept it without a fault, and whatever they accept must be safe to
// store and send back: a name and an avatar that keep a score row at exactly three fields on one line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/scores/form_body.h"
#include "server/scores/score_requests.h"
#include "server/scores/score_rows.h"

namespace {

bool SafeInRow(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == ';') return false;
    }
    return true;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qr::server;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const InputLimits limits;
    auto form = FormBody::Parse(body, limits.form);
    if (!form) return 0;
    Check(form->Fields().size() <= limits.form.maxFields);

    if (auto post = ReadScorePost(form.Value(), limits)) {
        Check(!post->name.empty() && post->name.size() <= limits.maxNameBytes && SafeInRow(post->name));
        Check(post->avatar == "Null" ||
              ((post->avatar.starts_with("http://") || post->avatar.starts_with("https://")) &&
               post->avatar.size() <= limits.maxAvatarBytes && SafeInRow(post->avatar)));
        Check(post->score >= 0 && post->score <= limits.maxScore);
        Check(post->win >= 0 && post->lose >= 0 && post->fail >= 0);
        const std::string row = FormatScoreRows({{post->name, post->avatar, post->score}}, "");
        Check(row.find('\n') == std::string::npos);
        Check(std::count(row.begin(), row.end(), ';') == 2);
    }
    for (bool withCountry : {false, true}) {
        if (auto query = ReadListQuery(form.Value(), limits, withCountry)) {
            Check(query->limit >= 1 && query->limit <= limits.maxListLimit);
            Check(!withCountry || SafeInRow(query->country));
        }
    }
    (void)CheckTable(form.Value(), kMissionsTable);
    return 0;
}
