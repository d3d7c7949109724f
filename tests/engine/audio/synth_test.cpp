// The synthesiser: tones of the right length and pitch, envelopes, seamless sequencer loops, clip
// conversion and WAV files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/audio/wav_file.h"
#include "tests/support/temp_dir.h"

namespace qr::synth {

namespace {

// Rising zero crossings per second over [from, to) seconds: the frequency of a clean tone.
float FrequencyBetween(const Sound& sound, float from, float to) {
    // The window must lie inside the sound, because samples are indexed without a bounds check.
    // The result moves in steps of 1 / (to - from): 1.25 Hz for a 0.8 s window, but 10 Hz for a
    // 0.1 s one, which is why the sweep checks below allow more error.
    const auto& s = sound.samples();
    const auto begin = static_cast<std::size_t>(from * sound.sampleRate());
    const auto end = static_cast<std::size_t>(to * sound.sampleRate());
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return static_cast<float>(crossings) / (to - from);
}

// Root mean square over [from, to) seconds. The window must hold at least one sample, since the
// sum is divided by its sample count.
float RmsBetween(const Sound& sound, float from, float to) {
    const auto& s = sound.samples();
    double sum = 0;
    const auto begin = static_cast<std::size_t>(from * sound.sampleRate());
    const auto end = static_cast<std::size_t>(to * sound.sampleRate());
    for (std::size_t i = begin; i < end; ++i)
        sum += s[i] * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

TEST(SynthTest, EveryWaveMakesASoundOfTheRightLengthThatNormalisesWithoutClipping) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle, Wave::Noise}) {
        SCOPED_TRACE(static_cast<int>(wave));
        Sound sound(0.5f);
        Tone tone;
        tone.wave = wave;
        tone.frequency = wave == Wave::Noise ? 22050 : 440;
        tone.duration = 0.3f;
        tone.gain = 3;  // mixes past 1 before normalising
        // The note fills 0.1 s to 0.4 s. The quiet window stops at 0.099 s and the loud one covers
        // 0.15 s to 0.35 s, so neither touches the note's edges.
        sound.Add(tone, 0.1f);
        EXPECT_EQ(sound.samples().size(), 11025u);
        EXPECT_LT(RmsBetween(sound, 0, 0.099f), 1e-6f);  // silent before the note
        EXPECT_GT(RmsBetween(sound, 0.15f, 0.35f), 0.1f);
        sound.Normalize(0.9f);
        sound.FadeEdges();
        // Measured after both calls, so the edge fade has to leave the loudest level at 0.9.
        EXPECT_NEAR(sound.Peak(), 0.9f, 1e-4f);
        const auto clip = sound.ToClip("wave");
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
        // The tolerance is wider than for the float sound because the clip holds 16-bit samples.
        EXPECT_NEAR(clip->Peak(), 0.9f, 1e-3f);
        EXPECT_EQ(clip->samples().back(), 0);  // faded out: no click at the end
    }
}

TEST(SynthTest, PitchAndSweepsReachTheirFrequencies) {
    Sound steady(1.0f);
    Tone tone;
    tone.frequency = 440;
    tone.duration = 1.0f;
    steady.Add(tone, 0);
    EXPECT_NEAR(FrequencyBetween(steady, 0.1f, 0.9f), 440, 3);

    Sound sweep(1.0f);
    // The same tone is reused, so the sweep also lasts the full second.
    tone.frequency = 200;
    tone.frequencyEnd = 800;
    sweep.Add(tone, 0);
    // The expected values fit a sweep by equal ratios, read at the middle of each window: 200 *
    // 4^0.05 is about 214 Hz and 200 * 4^0.95 is about 746 Hz.
    EXPECT_NEAR(FrequencyBetween(sweep, 0.0f, 0.1f), 215, 15);
    EXPECT_NEAR(FrequencyBetween(sweep, 0.9f, 1.0f), 746, 30);
    // Note 69 is 440 Hz, and 12 semitones higher doubles it.
    EXPECT_NEAR(MidiToHz(69), 440, 1e-3f);
    EXPECT_NEAR(MidiToHz(81), 880, 1e-2f);
}

TEST(SynthTest, EnvelopeRisesHoldsAndReleasesToSilence) {
    // In order: attack 0.01 s, decay 0.1 s, sustain level 0.5, release 0.2 s. The second argument
    // of Level() is how long the note is held, here 1 s, so the release runs from 1.0 s to 1.2 s.
    const Envelope envelope{0.01f, 0.1f, 0.5f, 0.2f};
    EXPECT_NEAR(envelope.Level(0.005f, 1), 0.5f, 1e-5f);  // halfway up the attack
    EXPECT_NEAR(envelope.Level(0.01f, 1), 1.0f, 1e-5f);
    EXPECT_NEAR(envelope.Level(0.5f, 1), 0.5f, 1e-5f);    // sustain
    // Half the release is left, and squaring that gives 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_NEAR(envelope.Level(1.1f, 1), 0.125f, 1e-5f);  // halfway through the release, curved
    EXPECT_EQ(envelope.Level(1.2f, 1), 0);
    EXPECT_EQ(envelope.Level(-1, 1), 0);
}

TEST(SynthTest, NoiseIsTheSameEveryTime) {
    Tone noise;
    noise.wave = Wave::Noise;
    noise.frequency = 22050;
    noise.seed = 7;
    Sound a(0.1f), b(0.1f);
    a.Add(noise, 0);
    b.Add(noise, 0);
    // Exact equality is intended: with equal settings and seed, two separate sounds must agree in
    // every sample.
    EXPECT_EQ(a.samples(), b.samples());
}

TEST(SynthTest, SequencerLoopHasItsLengthAndWrapsTails) {
    Sequence sequence;
    sequence.bpm = 120;  // 8 steps of 0.125 s = 1 s
    sequence.stepsPerBeat = 4;
    sequence.steps = 8;
    Track track;
    track.instrument.envelope = Envelope{0.002f, 0.05f, 0.8f, 0.2f};
    // The note starts at 7 * 0.125 = 0.875 s and, with a gate of 1, is held to the end of the loop
    // at 1.0 s. Its 0.2 s release then wraps round to 0.0-0.2 s, so the stretch from 0.3 s to 0.8
    // s must be silent.
    track.notes = {kRest, kRest, kRest, kRest, kRest, kRest, kRest, 69};  // the last step only
    track.gate = 1;
    sequence.tracks.push_back(track);
    const Sound sound = Render(sequence, 22050);
    EXPECT_NEAR(sound.length(), 1.0f, 1e-4f);
    EXPECT_GT(RmsBetween(sound, 0.9f, 1.0f), 0.2f);
    EXPECT_GT(RmsBetween(sound, 0.0f, 0.1f), 0.01f);  // the release carries over the loop point
    EXPECT_LT(RmsBetween(sound, 0.3f, 0.8f), 1e-6f);

    Track held = track;  // kHold lengthens a note
    // One note over four steps lasts 0.5 s. The release is cut to 0.01 s so that the tail is over
    // well before the silence check starts at 0.6 s.
    held.notes = {60, kHold, kHold, kHold, kRest, kRest, kRest, kRest};
    held.instrument.envelope.release = 0.01f;
    sequence.tracks = {held};
    const Sound long_note = Render(sequence, 22050);
    EXPECT_GT(RmsBetween(long_note, 0.4f, 0.48f), 0.1f);
    EXPECT_LT(RmsBetween(long_note, 0.6f, 1.0f), 1e-6f);
}

TEST(AudioClipTest, FloatSamplesAreClippedAndNanIsSilence) {
    const std::vector<float> samples = {0.5f, 2.0f, -3.0f, std::nanf("")};
    const auto clip = AudioClip::FromFloat("x", samples, 4);
    ASSERT_TRUE(clip);
    // 0.5 * 32767 = 16383.5, which goes to 16384.
    EXPECT_EQ(clip->samples()[0], 16384);
    EXPECT_EQ(clip->samples()[1], 32767);
    // Clipping is symmetric: the lowest value is -32767, not the -32768 that 16 bits could hold.
    EXPECT_EQ(clip->samples()[2], -32767);
    EXPECT_EQ(clip->samples()[3], 0);
    // Four samples at 4 per second make one second.
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    // A negative sample rate yields a null handle instead of a clip.
    EXPECT_EQ(AudioClip::FromFloat("x", samples, -1), nullptr);
}

TEST(WavFileTest, WritesAPlayableMonoFile) {
    testing::TempDir dir;
    const auto clip = AudioClip::FromPcm16("x", {1, -2, 300}, 22050);
    std::string error;
    ASSERT_TRUE(WriteWav(dir / "x.wav", *clip, error)) << error;
    std::ifstream in(dir / "x.wav", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // A 44-byte header, then three samples of two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // WAV numbers are little-endian, and the sample rate starts at byte 24.
    EXPECT_EQ(bytes[24] | bytes[25] << 8, 22050);
    // The third sample sits 4 bytes into the data: 44 + 1 * 256 = 300. Joining bytes this way
    // gives an unsigned value, so the -2 before it would read as 65534.
    EXPECT_EQ(bytes[44 + 4] | bytes[44 + 5] << 8, 300);
    // The parent folder does not exist, so writing has to fail and fill in the error text.
    EXPECT_FALSE(WriteWav(dir / "missing" / "x.wav", *clip, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

}  // namespace qr::synth
