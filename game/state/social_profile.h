// SocialProfile: the player's social identity (name, picture) and the rivals' names, pictures and scores
// loaded for the run's next-score panel.
#pragma once

#include <string>
#include <vector>

namespace qr {

struct SocialProfile {
    std::string fbID = "Null";
    std::string fbName = "Null";
    std::string fbLinkAvatar = "Null";
    std::string fbMyAvatar;     // sprite name of the player's own picture; empty when none
    std::string fbEnemyAvatar;  // sprite name of the opponent's picture; empty when none
    std::vector<std::string> fbAvatarEnemy;
    std::vector<std::string> fbNameEnemy;
    std::vector<float> fbHighScore;
};

}  // namespace qr
