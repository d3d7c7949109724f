// The scene's catalogue of mission tokens and challenge letters: what a token shows on the track.
#pragma once

#include <string>
#include <utility>

namespace qr {

// A mission item kind: the picture of the item to collect and the template of the token's 3D model.
struct ListMissionsClass {
    std::string icon;   // sprite name
    std::string model;  // template name
    ListMissionsClass() = default;
    ListMissionsClass(std::string icon_, std::string model_)
        : icon(std::move(icon_)), model(std::move(model_)) {}
};

// A challenge letter and the template of the token that shows it.
struct ListChallengeClass {
    std::string value;  // one letter
    std::string model;  // template name
    ListChallengeClass() = default;
    ListChallengeClass(std::string value_, std::string model_)
        : value(std::move(value_)), model(std::move(model_)) {}
};

}  // namespace qr
