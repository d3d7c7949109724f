// The audio system on the silent backend: voices are timed by clip length and pitch in unscaled time,
// loops keep going, a full channel set gives up its oldest one-shot, and the game's voice rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/io/log.h"

namespace qr {

namespace {

AudioClipHandle ClipOf(float seconds, const char* name = "tone") {
    return AudioClip::FromPcm16(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 100), 1000);
}

// Chooses the silent backend before the fixture's world makes its audio system.
struct SilentAudio {
    SilentAudio() { AudioSystem::SetBackendChoice(AudioBackendChoice::null); }
    ~SilentAudio() { AudioSystem::SetBackendChoice(AudioBackendChoice::automatic); }
};

class AudioSystemTest : public ::testing::Test {
  protected:
    // Advances in 10 ms frames.
    void Advance(double seconds) {
        for (int frames = static_cast<int>(seconds * 100 + 0.5); frames > 0; --frames)
            world.Step(0.01f);
    }
    AudioSource* NewSource(const AudioClipHandle& clip = nullptr) {
        auto* source = world.CreateObject("Voice")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = clip;
        return source;
    }

    SilentAudio silent;
    World world;
    AudioSystem& audio = world.System<AudioSystem>();
};

TEST_F(AudioSystemTest, SilentBackendChosenWhenForced) {
    EXPECT_STREQ(audio.backendName(), "null");
    EXPECT_FALSE(audio.audible());
}

TEST_F(AudioSystemTest, PlayingLastsClipLengthOverPitch) {
    struct Case {
        float length, pitch, expected;
    };
    // The coin pitches run from 0.75 to 0.95: lower pitch, longer sound.
    const Case cases[] = {
        {0.5f, 1.0f, 0.5f}, {0.5f, 0.75f, 0.6667f}, {0.5f, 0.95f, 0.5263f}, {0.3f, 2.0f, 0.15f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "length " << c.length << " pitch " << c.pitch);
        AudioSource* source = NewSource(ClipOf(c.length));
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        Advance(c.expected - 0.03);
        EXPECT_TRUE(source->isPlaying());
        Advance(0.05);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(audio.BusyChannelCount(), 0);
    }
}

TEST_F(AudioSystemTest, SoundsGoOnWhileTheGameIsPaused) {
    AudioSource* source = NewSource(ClipOf(0.2f));
    source->Play();
    world.time().SetTimeScale(0);
    Advance(0.25);
    EXPECT_FALSE(source->isPlaying());  // timed by unscaled time
}

TEST_F(AudioSystemTest, PausedSourceHoldsItsPlaceAndResumes) {
    AudioSource* source = NewSource(ClipOf(0.5f));
    source->Play();
    Advance(0.2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Advance(1.0);
    EXPECT_NEAR(source->playbackTime(), 0.2f, 0.011f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Advance(0.35);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSystemTest, LoopedMusicKeepsPlayingAndWraps) {
    AudioSource* music = NewSource(ClipOf(0.4f, "music"));
    music->loop = true;
    music->Play();
    Advance(5.05);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->playbackTime(), 0.25f, 0.011f);  // 5.05 s mod 0.4 s
    music->loop = false;                                // the loop ends at the clip's end
    Advance(0.2);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSystemTest, PlayRestartsAndStopEndsOneShotsToo) {
    AudioSource* source = NewSource(ClipOf(1.0f));
    source->Play();
    Advance(0.5);
    source->Play();
    EXPECT_NEAR(source->playbackTime(), 0.0f, 1e-6);
    source->PlayOneShot(ClipOf(2.0f), 0.5f);
    EXPECT_EQ(audio.BusyChannelCount(), 2);
    Advance(1.1);
    EXPECT_TRUE(source->isPlaying());  // the one-shot still sounds
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.BusyChannelCount(), 0);
}

TEST_F(AudioSystemTest, DisabledOrDestroyedSourceFreesItsChannels) {
    AudioSource* a = NewSource(ClipOf(1.0f));
    AudioSource* b = NewSource(ClipOf(1.0f));
    a->Play();
    b->Play();
    a->gameObject()->SetActive(false);
    EXPECT_EQ(audio.BusyChannelCount(), 1);
    a->Play();  // an inactive source cannot play
    EXPECT_FALSE(a->isPlaying());
    world.Destroy(b->gameObject());
    Advance(0.01);
    EXPECT_EQ(audio.BusyChannelCount(), 0);
}

TEST_F(AudioSystemTest, MutedSourceStillKeepsTime) {
    AudioSource* source = NewSource(ClipOf(0.3f));
    source->mute = true;
    source->volume = 0;
    source->Play();
    Advance(0.2);
    EXPECT_TRUE(source->isPlaying());
    Advance(0.15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSystemTest, FullChannelsGiveUpTheOldestSoundThatDoesNotLoop) {
    AudioSource* music = NewSource(ClipOf(1.0f, "music"));
    music->loop = true;
    music->Play();
    std::vector<AudioVoiceId> shots;
    for (int i = 1; i < AudioSystem::kChannelCount; ++i) {
        shots.push_back(audio.PlayOneShot(ClipOf(10.0f)));
        Advance(0.01);
    }
    ASSERT_EQ(audio.BusyChannelCount(), AudioSystem::kChannelCount);

    const AudioVoiceId newest = audio.PlayOneShot(ClipOf(10.0f));
    EXPECT_TRUE(audio.IsPlaying(newest));
    EXPECT_FALSE(audio.IsPlaying(shots[0]));  // the oldest one-shot was cut off
    EXPECT_TRUE(audio.IsPlaying(shots[1]));
    EXPECT_TRUE(music->isPlaying());  // music that loops is never taken, though it is older
    EXPECT_EQ(audio.stolenCount(), 1u);

    // With every channel looping, a new sound is dropped.
    audio.StopAll();
    std::vector<AudioSource*> loops;
    for (int i = 0; i < AudioSystem::kChannelCount; ++i) {
        loops.push_back(NewSource(ClipOf(1.0f)));
        loops.back()->loop = true;
        loops.back()->Play();
    }
    EXPECT_FALSE(audio.IsPlaying(audio.PlayOneShot(ClipOf(1.0f))));
    EXPECT_EQ(audio.droppedCount(), 1u);
    for (AudioSource* loop : loops)
        EXPECT_TRUE(loop->isPlaying());
}

TEST_F(AudioSystemTest, FirstFreeVoiceRule) {
    const AudioClipHandle clip = ClipOf(1.0f);
    std::vector<Ref<AudioSource>> voices;
    EXPECT_FALSE(FirstFreeVoice(voices).has_value());  // an empty pool plays nothing
    EXPECT_FALSE(PlayOnFreeVoice(voices, clip).has_value());

    for (int i = 0; i < 3; ++i)
        voices.emplace_back(NewSource());
    EXPECT_EQ(PlayOnFreeVoice(voices, clip, 0.75f), 0u);
    EXPECT_EQ(PlayOnFreeVoice(voices, clip), 1u);
    EXPECT_EQ(PlayOnFreeVoice(voices, clip), 2u);
    Advance(0.5);
    // All busy: the first voice is cut off and starts again.
    EXPECT_EQ(PlayOnFreeVoice(voices, clip, 0.95f), 0u);
    EXPECT_FLOAT_EQ(voices[0]->pitch, 0.95f);
    EXPECT_NEAR(voices[0]->playbackTime(), 0.0f, 1e-6);
    Advance(0.6);  // voices 1 and 2 are done; 0 restarted 0.6 s ago at pitch 0.95
    EXPECT_EQ(FirstFreeVoice(voices), 1u);

    // A voice that is gone counts as busy.
    world.Destroy(voices[1]->gameObject());
    EXPECT_EQ(FirstFreeVoice(voices), 2u);
}

TEST_F(AudioSystemTest, BadValuesAreSafe) {
    EXPECT_EQ(AudioClip::FromPcm16("bad", {1, 2}, 0), nullptr);
    AudioSource* source = NewSource(AudioClip::FromPcm16("empty", {}, 22050));
    source->Play();
    Advance(0.01);
    EXPECT_FALSE(source->isPlaying());  // an empty clip ends at once
    source->clip = ClipOf(0.5f);
    source->pitch = -3;  // played at the slowest rate instead
    source->Play();
    Advance(0.5);
    EXPECT_TRUE(source->isPlaying());
    source->SetPlaybackTime(99);
    Advance(0.01);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(audio.IsPlaying(audio.PlayOneShot(nullptr)));
}

TEST(AudioBackendChoiceTest, EnvironmentForcesSilence) {
    AudioSystem::SetBackendChoice(AudioBackendChoice::automatic);
    setenv("QUILLRUN_AUDIO", "null", 1);
    {
        World world;
        EXPECT_STREQ(world.System<AudioSystem>().backendName(), "null");
    }
    unsetenv("QUILLRUN_AUDIO");
}

// With a device the game sounds; without one (CI) it says so once and carries on silent, still timed.
TEST(AudioBackendChoiceTest, AutomaticChoiceFallsBackQuietly) {
    AudioSystem::SetBackendChoice(AudioBackendChoice::automatic);
    unsetenv("QUILLRUN_AUDIO");
    LogCapture log;
    std::string first;
    for (int i = 0; i < 2; ++i) {
        World world;
        auto& audio = world.System<AudioSystem>();
        auto* source = world.CreateObject("Voice")->AddComponent<AudioSource>();
        source->clip = ClipOf(0.1f);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        for (int frame = 0; frame < 11; ++frame)
            world.Step(0.01f);
        EXPECT_FALSE(source->isPlaying());
        if (i == 0) first = log.Text();
        if (!audio.audible()) {
            EXPECT_STREQ(audio.backendName(), "null");
        }
    }
    EXPECT_EQ(log.Text(), first);  // nothing more from the second world
    if (!first.empty()) {
        EXPECT_NE(first.find("runs silent"), std::string::npos) << first;
    }
}

// A free channel that played the same clip goes to it again, so the output keeps the buffer it holds.
TEST_F(AudioSystemTest, AClipGoesBackToTheChannelThatPlayedItLast) {
    const AudioClipHandle coin = ClipOf(0.1f, "coin"), jump = ClipOf(0.1f, "jump");
    const int coinChannel = audio.PlayOneShot(coin).channel;
    Advance(0.2);
    const int jumpChannel = audio.PlayOneShot(jump).channel;
    EXPECT_NE(jumpChannel, coinChannel);  // a channel never used before, not the coin's
    Advance(0.2);
    EXPECT_EQ(audio.PlayOneShot(coin).channel, coinChannel);
    EXPECT_EQ(audio.PlayOneShot(jump).channel, jumpChannel);
    // Both busy: a second coin takes another free channel.
    const int second = audio.PlayOneShot(coin).channel;
    EXPECT_NE(second, coinChannel);
    EXPECT_NE(second, jumpChannel);
}

}  // namespace

}  // namespace qr
