// Fakes of every game service, provided on one world and counting the calls they get, for tests that
// build parts of the game without the real scenes. Construct one after the world; it withdraws nothing
// (the world's registry dies with the world).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "game/state/balloon_ride.h"
#include "game/state/follow_camera.h"
#include "game/state/host_calls.h"
#include "game/state/image_loader.h"
#include "game/state/missions_service.h"
#include "game/state/pages.h"
#include "game/state/race_room.h"
#include "game/state/race_screen.h"
#include "game/state/rivals_service.h"
#include "game/state/run_end_service.h"
#include "game/state/services.h"
#include "game/state/share_target.h"
#include "game/state/social_service.h"
#include "game/state/texts.h"
#include "game/state/video_rewards.h"

namespace qr::fakes {

// Each call either counts, overwrites or adds up: PitchDown(10) followed by PitchDown(5) leaves
// pitchedDown at 15, while SetTimeFollow keeps just the latest seconds.
struct FakeFollowCamera : IFollowCamera {
    int resets = 0;
    float timeFollow = 0;
    // Borrowed pointer to the last target. The fake neither owns nor dereferences it, so it is
    // only meaningful while that object lives.
    GameObject* followed = nullptr;
    float pitchedDown = 0;
    void ResetTimeFollow() override { ++resets; }
    void SetTimeFollow(float seconds) override { timeFollow = seconds; }
    void SetObjectFollow(GameObject* target) override { followed = target; }
    void PitchDown(float degrees) override { pitchedDown += degrees; }
    // Running sum of the offsets since the last ResetDeltaPoint, which does not add to `resets`;
    // that counter belongs to ResetTimeFollow.
    Vec3 deltaPoint;
    int pointAngles = 0;
    void UpdateDeltaPoint(Vec3 addMore) override { deltaPoint += addMore; }
    void ResetDeltaPoint() override { deltaPoint = Vec3::Zero(); }
    void SetPointAngle(Vec3, Vec3, float, float) override { ++pointAngles; }
};

// Nothing is ended, shown or paid here. The two answers the game reads back, `price` and
// `rebornPays`, are set by the test before the call.
struct FakeRunEnd : IRunEnd {
    int saveMeBoxes = 0, gameOvers = 0, reborns = 0, bonusFirsts = 0, bonusRoadBanners = 0,
        winLoseBanners = 0;
    std::vector<int> rewards;  // the reward kinds paid, in order
    int price = 1;
    // What HandleReborn returns. The call is counted in `reborns` either way, so a refused reborn
    // still shows up there.
    bool rebornPays = true;
    void OpenSaveMeBox() override { ++saveMeBoxes; }
    int RevivalPrice() const override { return price; }
    void HandleGameOver() override { ++gameOvers; }
    bool HandleReborn() override {
        ++reborns;
        return rebornPays;
    }
    void ShowBonusFirst() override { ++bonusFirsts; }
    void ShowMessageBonusRoad(int) override { ++bonusRoadBanners; }
    void ShowMessageWinLose(int, const std::string&, int) override { ++winLoseBanners; }
    // Keeps the kind and drops the other arguments. Repeats stay in the list: paying kind 2 twice
    // leaves {2, 2}.
    void BonusMissionsChallenge(int indexBonus, const std::string&, int, Vec3) override {
        rewards.push_back(indexBonus);
    }
};

// Texts by key; a key not given reads as itself.
struct FakeTexts : ITexts {
    // The transparent std::less<> lets find() take the string_view as it is, without building a
    // std::string for each lookup.
    std::map<std::string, std::string, std::less<>> texts;
    std::string Get(std::string_view key) const override {
        auto it = texts.find(key);
        // Only a missing key falls back to the key itself; an entry with an empty text is returned
        // empty.
        return it == texts.end() ? std::string(key) : it->second;
    }
};

struct FakeMissions : IMissions {
    int missionResets = 0, challengeResets = 0, missionUpdates = 0, challengeUpdates = 0,
        missionRefreshes = 0, challengeRefreshes = 0, languageUpdates = 0;
    // Two separate counters could not tell which reset came first. Missions before challenge gives
    // "MC", the other way round "CM".
    std::string resets;  // "M" and "C" in the order the resets came
    void ResetMissions() override {
        ++missionResets;
        resets += 'M';
    }
    void ResetChallenge() override {
        ++challengeResets;
        resets += 'C';
    }
    void UpdateValueMissions() override { ++missionUpdates; }
    void UpdateValueChallenge() override { ++challengeUpdates; }
    // The flag is dropped here and in StartShowChallenge, so a refresh counts the same whether it
    // was called with true or false.
    void StartShowMissions(bool) override { ++missionRefreshes; }
    void StartShowChallenge(bool) override { ++challengeRefreshes; }
    void UpdateLanguage() override { ++languageUpdates; }
};

struct FakeRivals : IRivals {
    int starts = 0;
    void CallStart() override { ++starts; }
};

struct FakeImageLoader : IImageLoader {
    std::vector<std::string> urls;
    // Keeps the url and leaves the image alone, so it stays as the caller made it. A url asked for
    // twice is listed twice.
    void LoadImage(std::string_view url, Ref<ui::Image>) override { urls.emplace_back(url); }
};

struct FakeHostCalls : IHostCalls {
    int plainAdverts = 0, pauseAdverts = 0, quitDialogs = 0, servicePages = 0, privacyPages = 0, videos = 0,
        quits = 0;
    void ChaPing() override { ++plainAdverts; }
    void OnPanelCha() override { ++pauseAdverts; }
    void QuitM() override { ++quitDialogs; }
    void KeFu() override { ++servicePages; }
    void YinSi() override { ++privacyPages; }
    // Counts only and pays nothing; a test that needs the reward to follow a video uses
    // FakeVideoRewards, whose method has the same name.
    void GameVideo() override { ++videos; }
    void QuitCallBack() override { ++quits; }
};

struct FakeMainScreen : IMainScreen {
    int resets = 0, tapChecks = 0, keyUpdates = 0;
    void ResetGame() override { ++resets; }
    void CheckTapNow() override { ++tapChecks; }
    void UpdateKeys() override { ++keyUpdates; }
};

// Videos asked for are kept; Watch() and Dismiss() answer the one under way as the host would.
struct FakeVideoRewards : IVideoRewards {
    // Holds accepted requests only: one turned down because another video is pending leaves no
    // entry.
    std::vector<std::string> asked;  // pack ids and reward names, in order
    // Set by RequestVideo alone. It is empty for a video started through GameVideo, and
    // GameVideoCallBack then just ends the pending state.
    std::function<void()> pay;
    bool pending = false;
    bool GameVideo(const std::string& productID) override {
        // One video at a time, whichever of the two methods started it. An empty id is refused as
        // well, whereas RequestVideo does not look at its reward name.
        if (pending || productID.empty()) return false;
        asked.push_back(productID);
        pending = true;
        return true;
    }
    bool RequestVideo(std::string_view reward, std::function<void()> onWatched) override {
        // A refused request drops its onWatched without calling it and leaves the reward of the
        // video under way untouched.
        if (pending) return false;
        asked.emplace_back(reward);
        pay = std::move(onWatched);
        pending = true;
        return true;
    }
    void GameVideoCallBack() override {
        // An answer with no video under way is ignored, so answering the same video twice pays
        // once.
        if (!pending) return;
        pending = false;
        if (auto run = std::move(pay)) run();
        pay = nullptr;
    }
    void GameVideoDismissed() override {
        pending = false;
        // GameVideo does not touch `pay`, so a reward left here would be paid out by the callback
        // of the next pack video.
        pay = nullptr;
    }
    bool VideoPending() const override { return pending; }
};

struct FakeRaceRoom : IRaceRoom {
    int resets = 0, leaves = 0;
    void ResetRoom() override { ++resets; }
    void LeaveRoom() override { ++leaves; }
};

struct FakeRaceScreen : IRaceScreen {
    int starts = 0, hides = 0, pauseEnables = 0, banks = 0, resets = 0;
    std::vector<bool> colors;  // ColorResult's wins, in order
    void StartRaceRun() override { ++starts; }
    void HidePlayInterface() override { ++hides; }
    void EnablePauseButton() override { ++pauseEnables; }
    void BankRun() override { ++banks; }
    void ColorResult(bool win) override { colors.push_back(win); }
    void ResetMainScreen() override { ++resets; }
};

// The hero and the objects passed in are not touched, so nothing flies or lands. RunFlyBalloon
// counts into `steps`, StartBalloon into `balloons` and FlyBalloon into `flights`.
struct FakeBalloonRide : IBalloonRide {
    int steps = 0, balloonsTaken = 0, balloons = 0, flights = 0, landings = 0, roads = 0, holds = 0,
        boxes = 0;
    // Stays as the test set it; holding at the top any number of times does not flip it.
    bool roadBegun = false;  // what HoldAtBonusTop answers
    std::vector<int> downs;
    void TakeBalloon(HeroController&, GameObject&) override { ++balloonsTaken; }
    void StartBalloon(HeroController&, float) override { ++balloons; }
    void FlyBalloon(HeroController&) override { ++flights; }
    void RunFlyBalloon(HeroController&) override { ++steps; }
    void LandBalloon(HeroController&, GameObject&) override { ++landings; }
    void StartBonusRoad(HeroController&, float) override { ++roads; }
    bool HoldAtBonusTop(HeroController&) override {
        ++holds;
        return roadBegun;
    }
    void OpenBonusBox(HeroController&) override { ++boxes; }
    void SetDownBonusRoad(HeroController&, int typeDown) override { downs.push_back(typeDown); }
};

// The social side without a server: one profile, friends held here, every call answered at once. A test
// sets `outcome` to make the next calls refused or failed, and reads what was asked.
struct FakeSocial : ISocial {
    // While false, every call but LogIn is refused. A successful LogIn sets it, or the test does
    // so directly; nothing here clears it again.
    bool loggedIn = false;
    SocialIdentity identity{"00000000000000aa", "Player", "Null", 0};
    std::vector<SocialIdentity> friends;  // with their best scores in `scores`, by position
    std::vector<long long> scores;
    long long ownScore = 0;
    SocialOutcome outcome = SocialOutcome::done;
    std::vector<SocialLogin> logins;
    std::vector<std::string> accepted;
    int fetches = 0, scoreRequests = 0, invitations = 0;

    bool IsLoggedIn() const override { return loggedIn; }
    SocialCallPtr LogIn(const SocialLogin& login) override {
        // Recorded before the outcome is known, so refused and failed attempts are listed too.
        logins.push_back(login);
        auto call = Answer();
        // Only a successful login changes the profile, and the id stays the same whoever logs in.
        if (call->Succeeded()) {
            loggedIn = true;
            identity.name = login.name;
            // The profile gets a fixed url in place of the picture sent; a login without a picture
            // keeps the url it had.
            if (!login.picture.empty()) identity.pictureUrl = "http://fake.invalid/picture";
            call->identity = identity;
        }
        return call;
    }
    SocialCallPtr FetchPlayer() override {
        ++fetches;
        // Being logged out wins over `outcome`: the call is then refused as "not logged in"
        // whatever the test asked for.
        auto call = loggedIn ? Answer() : Refused();
        // Filled in for refused and failed calls too, so an identity being present does not prove
        // success.
        call->identity = identity;
        return call;
    }
    SocialCallPtr GetScores(int) override {
        ++scoreRequests;
        auto call = loggedIn ? Answer() : Refused();
        // The player's own entry comes first and the friends follow in list order, not sorted by
        // score. The number passed to GetScores is ignored.
        std::string json = "{\"data\":[";
        json += Entry(ownScore, identity);
        // Friends and scores are paired by index and a friend without a score gets 0: three
        // friends with scores {50, 20} read as 50, 20 and 0.
        for (std::size_t i = 0; i < friends.size(); ++i)
            json += "," + Entry(i < scores.size() ? scores[i] : 0, friends[i]);
        call->text = json + "]}";
        return call;
    }
    SocialCallPtr CreateInvitation() override {
        ++invitations;
        auto call = loggedIn ? Answer() : Refused();
        // The same code each time, so a test can compare with a constant.
        call->text = "7K4M-9P2X";
        return call;
    }
    SocialCallPtr AcceptInvitation(std::string_view code) override {
        // The code is kept even when the call is then refused, and it is not compared with the one
        // CreateInvitation gives.
        accepted.emplace_back(code);
        return loggedIn ? Answer() : Refused();
    }

  private:
    // Builds a new call already settled with the present `outcome`. Changing `outcome` later
    // affects the next calls, not those handed out.
    SocialCallPtr Answer() const {
        auto call = std::make_shared<SocialCall>();
        call->outcome = outcome;
        if (outcome != SocialOutcome::done) call->reason = "as the test asked";
        return call;
    }
    static SocialCallPtr Refused() {
        auto call = std::make_shared<SocialCall>();
        call->outcome = SocialOutcome::refused;
        call->reason = "not logged in";
        return call;
    }
    // The id and name are put in unescaped, so they must hold no quotes or backslashes. Score 12
    // for id "a", name "B" gives {"score":12,"user":{"id":"a","name":"B"}}.
    static std::string Entry(long long score, const SocialIdentity& who) {
        return "{\"score\":" + std::to_string(score) + ",\"user\":{\"id\":\"" + who.id + "\",\"name\":\"" +
               who.name + "\"}}";
    }
};

// A clipboard and a browser that keep what they were given; `works` false makes both refuse.
struct FakeShareTarget : IShareTarget {
    bool works = true;
    std::vector<std::string> copied, opened;
    bool CopyToClipboard(std::string_view text) override {
        // A refused text is not recorded, unlike in FakeSocial, where attempts are listed before
        // they are answered.
        if (works) copied.emplace_back(text);
        return works;
    }
    bool OpenInBrowser(std::string_view url) override {
        if (works) opened.emplace_back(url);
        return works;
    }
};

// Every fake, provided on `world` for the services not provided yet (so a real one a test installed first
// stays). Keep it alive as long as the world runs.
struct FakeServices {
    FakeFollowCamera camera;
    FakeRunEnd runEnd;
    FakeTexts texts;
    FakeMissions missions;
    FakeRivals rivals;
    FakeImageLoader images;
    FakeHostCalls host;
    FakeRaceRoom raceRoom;
    FakeRaceScreen raceScreen;
    FakeBalloonRide balloon;
    FakeMainScreen mainScreen;
    FakeVideoRewards videos;
    FakeSocial social;
    FakeShareTarget share;

    explicit FakeServices(World& world) {
        GameServices& s = GameServices::Of(world);
        // The interface has to be named: deduced from the argument, T would be the fake's own
        // type, and both the check and the registration would use that instead of the interface.
        ProvideIfMissing<IFollowCamera>(s, camera);
        ProvideIfMissing<IRunEnd>(s, runEnd);
        ProvideIfMissing<ITexts>(s, texts);
        ProvideIfMissing<IMissions>(s, missions);
        ProvideIfMissing<IRivals>(s, rivals);
        ProvideIfMissing<IImageLoader>(s, images);
        ProvideIfMissing<IHostCalls>(s, host);
        ProvideIfMissing<IRaceRoom>(s, raceRoom);
        ProvideIfMissing<IRaceScreen>(s, raceScreen);
        ProvideIfMissing<IBalloonRide>(s, balloon);
        ProvideIfMissing<IMainScreen>(s, mainScreen);
        ProvideIfMissing<IVideoRewards>(s, videos);
        ProvideIfMissing<ISocial>(s, social);
        ProvideIfMissing<IShareTarget>(s, share);
    }
    // A copy would have fakes of its own that the world was never given, so its counters would not
    // follow the game's calls.
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

  private:
    template <class T>
    static void ProvideIfMissing(GameServices& s, T& fake) {
        // A fake skipped here still exists as a member, but the game calls the service already
        // installed and the fake's counters stay at 0.
        if (!s.Has<T>()) s.Provide<T>(fake);
    }
};

}  // namespace qr::fakes
