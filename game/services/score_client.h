// ScoreClient: every exchange with the score server (form POSTs under Modules::links, plain-text replies):
// the score post with its race counters, the three lists, and the mission and challenge records. The
// forms carry their fields in the server's order; the routines run on the component that starts them
// (StartCoroutine), so a page that goes away abandons its requests.
//
// The race counters (Modules::race) are saved and only what a post carried is taken away when that post
// is answered "Done": several posts may be in flight at once (the results page, the rival loader, the
// race lobby), and a race finished while one is in flight must not be lost by its reply. A post carries
// only what no other post in flight carries, so two posts started together do not count a race twice.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/io/web_form.h"
#include "engine/io/web_request.h"

namespace qr {

class World;

enum class ScoreList { world, country, multiplayer };
enum class RecordTable { missions, challenge };

struct RaceCounters {
    int win = 0, lose = 0, fail = 0;
};

// A post in flight and what it carried. While it lives (until FinishPost, or until the routine holding it
// is abandoned) its counters are held back from other posts.
class ScorePost {
  public:
    ScorePost() = default;
    ScorePost(ScorePost&& other) noexcept;
    ScorePost& operator=(ScorePost&& other) noexcept;
    ~ScorePost() { Release(); }

    const WebRequestPtr& request() const { return request_; }  // null when nothing was sent
    const RaceCounters& carried() const { return carried_; }

  private:
    friend class ScoreClient;
    void Release();

    WebRequestPtr request_;
    RaceCounters carried_;
    bool holding_ = false;
};

class ScoreClient {
  public:
    static constexpr std::string_view kScoreTable = "useZephtrack";
    static constexpr std::string_view kMissionsTable = "MissionsoMav";
    static constexpr std::string_view kChallengeTable = "ChallengeoMav";
    static constexpr int kListLimit = 30;
    // The server takes at most this many of each race counter in one post; the rest waits for the next.
    static constexpr int kCountersPerPost = 1000;

    // The player's country as posts send it: the saved one, "Null" when none is saved.
    static std::string CountryForPosts();
    // The fields of a post, a list request and a record request, in order.
    static WebForm PostForm(const RaceCounters& carried);
    static WebForm ListForm(ScoreList list);
    static WebForm RecordForm(RecordTable table);
    static const std::string& ListAddress(ScoreList list);

    // Whether a score server is configured (Modules::links.scoreServer); without one nothing is sent and
    // every exchange reads as no reply.
    static bool Online();

    // Sends the best score, name, picture, country and the race counters not yet carried by a post.
    // A device identifier of "Null" sends nothing (request null); with no server the post fails at once.
    static ScorePost StartPost(World& world);
    // True for a reply of exactly "Done": then what the post carried is taken off the race counters (never
    // below 0) and they are saved. Anything else (another text, an error) is a failed post, whose counters
    // go with the next post. The post stops holding its counters either way.
    static bool FinishPost(ScorePost& post);
    // What the posts in flight carry between them.
    static RaceCounters InFlight();

    // The whole post: statusPost true after "Done" or with no device identifier, false otherwise.
    static Routine PostScore(World& world, bool& statusPost);
    // A list's reply text into `reply` ("" on any failure).
    static Routine LoadList(World& world, ScoreList list, std::string& reply);
    // A record reply into `reply`, waited for with the caller's own poll step and limit.
    static Routine LoadRecord(World& world, RecordTable table, float requestTime, float maxTime,
                              std::string& reply);
};

}  // namespace qr
