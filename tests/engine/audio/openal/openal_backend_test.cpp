// The OpenAL output on OpenAL Soft's null device (it mixes every voice and drops the result): once each
// clip has played, sounds played again and again allocate nothing. Skipped where OpenAL cannot open it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

AudioClipHandle Tone(const char* name, float seconds) {
    return AudioClip::FromPcm16(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 22050), 800), 22050);
}

TEST(OpenAlBackend, SoundsPlayedAgainAllocateNothing) {
    setenv("ALSOFT_DRIVERS", "null", 1);  // read when OpenAL first opens a device, in this test
    AudioSystem::SetBackendChoice(AudioBackendChoice::openAl);
    {
        World world;
        AudioSystem& audio = world.System<AudioSystem>();
        if (std::string_view(audio.backendName()) != "OpenAL") {
            AudioSystem::SetBackendChoice(AudioBackendChoice::automatic);
            GTEST_SKIP() << "no OpenAL null device here";
        }
        const AudioClipHandle clips[] = {Tone("coin", 0.05f), Tone("jump", 0.08f), Tone("whoosh", 0.12f)};
        auto play = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                audio.PlayOneShot(clips[frame % 3], 1, 0.8f + 0.1f * static_cast<float>(frame % 3));
                if (frame % 7 == 0) audio.PlayOneShot(clips[(frame / 7) % 3]);
                world.Step(1.0f / 60.0f);
            }
        };
        play(120);  // every clip played on the channels it comes back to
        testing::AllocationScope scope;
        play(600);
        EXPECT_EQ(scope.ThreadCount(), 0u);
    }
    AudioSystem::SetBackendChoice(AudioBackendChoice::automatic);
}

}  // namespace
}  // namespace qr
