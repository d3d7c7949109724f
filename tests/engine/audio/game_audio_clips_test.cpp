// The game's sounds as built at start-up: every clip the game names exists, sounds, does not clip, and
// starts and ends quietly; the two music loops are long enough and join without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "scenes/audio_clips.h"

namespace qr {

namespace {

// Full scale comes out as 1, so the 0.03 floor used below is about 3% of it. An empty clip gives 0
// / 0, which is NaN, and that fails the floor check instead of slipping through.
float Rms(const AudioClip& clip) {
    double sum = 0;
    for (std::int16_t s : clip.samples())
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.sampleCount())) / 32767.0);
}

class GameAudioClipsTest : public ::testing::Test {
  protected:
    // Building the clips is done once for the suite; the tests only read them, so they can share
    // one list.
    static void SetUpTestSuite() { clips = new std::vector<AudioClipHandle>(BuildGameAudioClips()); }
    static void TearDownTestSuite() { delete clips; }
    static std::vector<AudioClipHandle>* clips;
};
std::vector<AudioClipHandle>* GameAudioClipsTest::clips = nullptr;

// Lookup is by exact string, so these spellings have to match the built clips letter for letter.
const char* const kRecordClips[] = {
    "audioBackgrond",   "audioRoadBonus",   "audioButton",      "audioTapPlay",    "audioOpenBox",
    "audioSwipeMove",   "audioSwipeUp",     "audioSwipeDown",   "audioUpSkis",     "audioCollider",
    "audioColliderDie", "audioSurprise",    "audioShowMessage", "audioRocket",     "audioCable",
    "audioTrapoline",   "audioBrokenGlass", "audioParReborn",   "audioParColSkis", "audioBonusText",
    "audioEatBonusBox", "audioPoStart",     "audioPoNear",      "audioPoFar"};

TEST_F(GameAudioClipsTest, EveryNamedSoundExistsOnce) {
    for (const char* name : kRecordClips)
        EXPECT_TRUE(FindAudioClip(*clips, name)) << name;
    for (const char* name :
         {"EatCoin", "EatItem", "EatKey", "Horn", "RaceWin", "RaceLose", "HeroVoice001", "HeroVoice007"})
        EXPECT_TRUE(FindAudioClip(*clips, name)) << name;
    // insert() returns false in second for a name already in the set, which is how a duplicate
    // shows up.
    std::set<std::string> names;
    for (const auto& clip : *clips)
        EXPECT_TRUE(names.insert(clip->name()).second) << clip->name();
    EXPECT_EQ(FindAudioClip(*clips, "nothing"), nullptr);
}

TEST_F(GameAudioClipsTest, EachSoundsWithoutClippingOrClicks) {
    for (const auto& clip : *clips) {
        SCOPED_TRACE(clip->name());
        EXPECT_GT(Rms(*clip), 0.03f);
        EXPECT_GT(clip->Peak(), 0.7f);
        EXPECT_LE(clip->Peak(), 0.9f);
        const bool music = clip->name() == "audioBackgrond" || clip->name() == "audioRoadBonus";
        // Loops never restart from silence, so they need matching ends rather than zero ones. The
        // limit of 2000 is about 6% of full scale.
        if (music) {
            EXPECT_GE(clip->length(), 8.0f);
            EXPECT_LE(clip->length(), 16.0f);
            // The loop point: the last sample leads into the first as any neighbours would.
            EXPECT_LT(std::abs(clip->samples().front() - clip->samples().back()), 2000);
        } else {
            EXPECT_GE(clip->length(), 0.05f);
            EXPECT_LE(clip->length(), 2.0f);
            // A one-shot is entered from silence and left to silence, so any non-zero end sample
            // would be heard as a click.
            EXPECT_EQ(clip->samples().front(), 0);
            EXPECT_EQ(clip->samples().back(), 0);
        }
    }
}

}  // namespace

}  // namespace qr
