/*
 * Reads the friends' scores out of a JSON reply and builds picture addresses. DeserializeScores
 * drops unusable entries one by one, so a bad entry does not cost the rest of the list.
 * ProfilePictureAddress puts the configured server in front of the path from GetPictureURL.
 */
#include "game/services/social_scores.h"

#include <charconv>

#include "game/services/json_reader.h"
#include "game/state/modules.h"

namespace qr {

std::vector<SocialScoreEntry> DeserializeScores(std::string_view response) {
    std::vector<SocialScoreEntry> entries;
    std::string error;
    const std::optional<JsonValue> reply = ParseJson(response, error);
    if (!reply) return entries;
    const JsonValue* data = reply->Find("data");
    if (!data || !data->Is(JsonValue::Kind::array)) return entries;
    for (const JsonValue& item : data->items) {
        const JsonValue* score = item.Find("score");
        const JsonValue* user = item.Find("user");
        const JsonValue* id = user ? user->Find("id") : nullptr;
        const JsonValue* name = user ? user->Find("name") : nullptr;
        // A missing name is tolerated and leaves userName empty.
        if (!score || !score->Is(JsonValue::Kind::number) || !id || !id->Is(JsonValue::Kind::string))
            continue;
        SocialScoreEntry entry;
        const std::string& digits = score->text;
        // Parsed from the number's own text straight into 64 bits, so large scores keep every
        // digit.
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), entry.score);
        if (ec != std::errc{} || end != digits.data() + digits.size()) continue;  // a fraction, or too large
        entry.userId = id->text;
        if (name && name->Is(JsonValue::Kind::string)) entry.userName = name->text;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string GetPictureURL(std::string_view id, int width, int height, std::string_view type) {
    std::string path = "/" + std::string(id) + "/picture";
    if (width == 0 && height == 0 && type.empty()) return path;
    // Opening the query with "?g" lets each option start with "&", whichever come first: id "ab"
    // with width 128 alone gives "/ab/picture?g&width=128".
    path += "?g";
    if (width != 0) path += "&width=" + std::to_string(width);
    if (height != 0) path += "&height=" + std::to_string(height);
    if (!type.empty()) path += "&type=" + std::string(type);
    return path;
}

std::string ProfilePictureAddress(std::string_view id) {
    std::string base = Modules::links.scoreServer;
    if (base.empty()) return "Null";
    // The path starts with its own slash, so one at the end of the base would double it.
    if (base.back() == '/') base.pop_back();
    return base + GetPictureURL(id, 128, 128, "");
}

std::string FirstNameOf(std::string_view name) {
    // Without a space, find returns npos and the whole name is kept.
    return std::string(name.substr(0, name.find(' ')));
}

}  // namespace qr
