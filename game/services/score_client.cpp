/*
 * Runs the exchanges with the score server: posting the best score with the race counters, and
 * loading score lists and record tables. Forms are filled from Modules, and Send yields a null
 * request when no server is configured; the wait and ReplyOf accept that null, so such a load ends
 * with an empty reply. A post goes through StartPost, the wait and FinishPost in that order, while
 * the shared inFlight totals keep the counters it carries out of other posts.
 */
#include "game/services/score_client.h"

#include <algorithm>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/platform/device_info.h"
#include "game/services/request_wait.h"
#include "game/services/web_requests.h"
#include "game/state/modules.h"

namespace qr {

namespace {

std::string OrNull(const std::string& value) {
    return value.empty() ? std::string("Null") : value;
}

// Counters carried by the posts in flight (main thread only, like every exchange).
RaceCounters inFlight;

}  // namespace

// Taking holding_ away from the source leaves one owner of the carried counters. If both kept it,
// Release would subtract them from inFlight twice.
ScorePost::ScorePost(ScorePost&& other) noexcept
    : request_(std::move(other.request_)),
      carried_(other.carried_),
      holding_(std::exchange(other.holding_, false)) {}

ScorePost& ScorePost::operator=(ScorePost&& other) noexcept {
    if (this != &other) {
        // Whatever this post still holds is given back first, since overwriting carried_ would
        // lose the amounts and leave inFlight too high.
        Release();
        request_ = std::move(other.request_);
        carried_ = other.carried_;
        holding_ = std::exchange(other.holding_, false);
    }
    return *this;
}

// Clearing the flag makes a second call do nothing. The amounts in carried_ stay readable, which
// FinishPost relies on after releasing.
void ScorePost::Release() {
    if (!holding_) return;
    holding_ = false;
    inFlight.win -= carried_.win;
    inFlight.lose -= carried_.lose;
    inFlight.fail -= carried_.fail;
}

RaceCounters ScoreClient::InFlight() {
    return inFlight;
}

bool ScoreClient::Online() {
    return !Modules::links.scoreServer.empty();
}

namespace {

// The request, or null with no server configured (then nothing leaves the machine).
WebRequestPtr Send(World& world, const std::string& address, const WebForm& form) {
    if (!ScoreClient::Online()) return nullptr;
    return world.System<WebRequests>().text().Post(address, form);
}

std::string ReplyOf(const WebRequestPtr& request) {
    return request ? request->Text() : std::string();
}

}  // namespace

std::string ScoreClient::CountryForPosts() {
    return OrNull(Modules::profile.codeCountry);
}

WebForm ScoreClient::PostForm(const RaceCounters& carried) {
    WebForm form;
    form.Add("table", std::string(kScoreTable));
    form.Add("idUser", DeviceInfo::Current().DeviceUniqueIdentifier());
    form.Add("name", Modules::social.fbName);
    form.Add("avatar", OrNull(Modules::social.fbLinkAvatar));
    // Sent as a whole number; LeaderboardList rounds the same way when it looks for the player's
    // own row.
    form.Add("score",
             static_cast<long long>(Mathf::RoundToInt64(static_cast<double>(Modules::profile.totalScore))));
    form.Add("country", CountryForPosts());
    form.Add("win", static_cast<long long>(carried.win));
    form.Add("lose", static_cast<long long>(carried.lose));
    form.Add("fail", static_cast<long long>(carried.fail));
    return form;
}

WebForm ScoreClient::ListForm(ScoreList list) {
    WebForm form;
    form.Add("table", std::string(kScoreTable));
    form.Add("limit", static_cast<long long>(kListLimit));
    if (list == ScoreList::country) form.Add("country", CountryForPosts());
    return form;
}

WebForm ScoreClient::RecordForm(RecordTable table) {
    WebForm form;
    form.Add("table", std::string(table == RecordTable::missions ? kMissionsTable : kChallengeTable));
    return form;
}

const std::string& ScoreClient::ListAddress(ScoreList list) {
    switch (list) {
        case ScoreList::country:
            return Modules::links.linkGetCountry;
        case ScoreList::multiplayer:
            return Modules::links.linkGetDataMultiplayer;
        case ScoreList::world:
        default:
            return Modules::links.linkGet;
    }
}

ScorePost ScoreClient::StartPost(World& world) {
    ScorePost post;
    // The post comes back without a request, just as it does with no server; PostScore tells the
    // two cases apart through Online().
    if (DeviceInfo::Current().DeviceUniqueIdentifier() == "Null") return post;
    const RaceState& race = Modules::race;
    // Counters held by other posts are left out: with winNow at 5 and 3 in flight, this post
    // carries 2. The result stays at 0 if the counter has dropped below what is held, and anything
    // above kCountersPerPost waits for a later post.
    const auto free = [](int now, int held) { return std::clamp(now - held, 0, kCountersPerPost); };
    post.carried_ = {free(race.winNow, inFlight.win), free(race.loseNow, inFlight.lose),
                     free(race.failNow, inFlight.fail)};
    post.request_ = Send(world, Modules::links.linkPost, PostForm(post.carried_));
    // Counters are marked as in flight only once a request exists, so an unsent post leaves the
    // totals untouched.
    if (!post.request_) return post;
    inFlight.win += post.carried_.win;
    inFlight.lose += post.carried_.lose;
    inFlight.fail += post.carried_.fail;
    post.holding_ = true;
    return post;
}

bool ScoreClient::FinishPost(ScorePost& post) {
    const bool done = post.request_ && post.request_->IsDone() && post.request_->Text() == "Done";
    // Released before the result is looked at, so a failed post frees its counters too. They are
    // still in Modules::race and can go out with the next post.
    post.Release();
    if (!done) return false;
    RaceState& race = Modules::race;
    // Subtracting, not zeroing, keeps races that ended during the wait: 5 wins now with 3 carried
    // leaves 2. The max covers a counter that was lowered in the meantime.
    race.winNow = std::max(0, race.winNow - post.carried_.win);
    race.loseNow = std::max(0, race.loseNow - post.carried_.lose);
    race.failNow = std::max(0, race.failNow - post.carried_.fail);
    Modules::Save(race.winNow);  // one saved value holds all three
    return true;
}

// Both references are used again after the wait, so the world and the flag must outlive the
// routine; callers pass a member of their component as the flag.
Routine ScoreClient::PostScore(World& world, bool& statusPost) {
    ScorePost post = StartPost(world);
    if (!post.request()) {
        // No device identifier: nothing to send and the page goes on. No server: a failed post.
        statusPost = Online();
        co_return;
    }
    co_await WaitForReply(post.request(), Modules::tuning.requestTime, Modules::tuning.maxTime);
    statusPost = FinishPost(post);
}

// The reply is written only after the wait, so the caller's string has to live until then and
// keeps its old text in the meantime.
Routine ScoreClient::LoadList(World& world, ScoreList list, std::string& reply) {
    const WebRequestPtr request = Send(world, ListAddress(list), ListForm(list));
    co_await WaitForReply(request, Modules::tuning.requestTime, Modules::tuning.maxTime);
    reply = ReplyOf(request);
}

// Takes its polling times from the caller, whereas LoadList reads them from Modules::tuning.
Routine ScoreClient::LoadRecord(World& world, RecordTable table, float requestTime, float maxTime,
                                std::string& reply) {
    const std::string& address =
        table == RecordTable::missions ? Modules::links.linkGetMissions : Modules::links.linkGetChallenge;
    const WebRequestPtr request = Send(world, address, RecordForm(table));
    co_await WaitForReply(request, requestTime, maxTime);
    reply = ReplyOf(request);
}

}  // namespace qr
