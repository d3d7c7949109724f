#include "game/services/load_list_enemy.h"

#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "game/services/friends_list.h"
#include "game/services/score_client.h"
#include "game/services/score_rows.h"
#include "game/services/social_scores.h"
#include "game/state/modules.h"
#include "game/state/services.h"
#include "game/state/social_service.h"

namespace qr {

void LoadListEnemy::CallStart() {
    StopAllCoroutines();
    statusPost = false;
    Modules::social.fbAvatarEnemy.clear();
    Modules::social.fbNameEnemy.clear();
    Modules::social.fbHighScore.clear();
    StartCoroutine(Modules::settings.countryEnemy == 1 ? LoadRivals() : LoadFriendRivals());
}

void LoadListEnemy::OnDestroy() {
    GameServices::Of(world()).Withdraw<IRivals>(*this);
}

Routine LoadListEnemy::LoadRivals() {
    co_await ScoreClient::PostScore(world(), statusPost);
    // The poller waits for the post as the results page's does: a failed post leaves it waiting (until the
    // next run starts over) and the run without rivals, since the list would not hold this best score yet.
    while (!statusPost)
        co_await WaitSeconds{1};
    reply_.clear();
    co_await ScoreClient::LoadList(world(), ScoreList::country, reply_);
    SetRivals(reply_);
}

Routine LoadListEnemy::LoadFriendRivals() {
    // The pollers wait, a second at a time, for a profile and then for the post.
    while (!Modules::Service<ISocial>().IsLoggedIn())
        co_await WaitSeconds{1};
    co_await ScoreClient::PostScore(world(), statusPost);
    while (!statusPost)
        co_await WaitSeconds{1};
    SocialCallPtr call = Modules::Service<ISocial>().GetScores(FriendsList::kLimit);
    while (!call->IsDone())
        co_await NextFrame{};
    if (call->Succeeded()) SetFriendRivals(call->text);
}

void LoadListEnemy::SetFriendRivals(std::string_view reply) {
    SocialProfile& social = Modules::social;
    social.fbAvatarEnemy.clear();
    social.fbNameEnemy.clear();
    social.fbHighScore.clear();
    for (const SocialScoreEntry& entry : DeserializeScores(reply)) {
        if (static_cast<double>(entry.score) < static_cast<double>(Modules::profile.totalScore)) continue;
        social.fbNameEnemy.push_back(FirstNameOf(entry.userName));
        social.fbHighScore.push_back(static_cast<float>(entry.score));
        social.fbAvatarEnemy.push_back(ProfilePictureAddress(entry.userId));
    }
}

void LoadListEnemy::SetRivals(std::string_view reply) {
    SocialProfile& social = Modules::social;
    social.fbAvatarEnemy.clear();
    social.fbNameEnemy.clear();
    social.fbHighScore.clear();
    std::vector<ScoreRow> rows;
    ParseScoreRows(reply, rows);
    // The best score as it is posted and kept: a whole number (a best of 123.4 is 123 on the server, and
    // the player's own row must still count as at the best).
    const long long best = Mathf::RoundToInt64(static_cast<double>(Modules::profile.totalScore));
    for (const ScoreRow& row : rows) {
        long long score = 0;
        if (!ParseScoreValue(row.score, score)) break;
        if (score < best) continue;
        social.fbNameEnemy.push_back(row.name);
        social.fbHighScore.push_back(static_cast<float>(score));
        social.fbAvatarEnemy.push_back(row.avatar);
    }
}

}  // namespace qr
