/*
 * Renders tones into a mono float buffer, one sample at a time. Render walks each track's steps,
 * gives every note its own copy of the track's instrument, and mixes it in through Sound::Add with
 * wrapping on, so a tail past the loop's end lands on its start. Add sums without clamping, so
 * overlapping notes can exceed 1 until Normalize or Gain scales the buffer. ToClip hands over the
 * samples as they then stand.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace qr::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Fast deterministic noise in -1..1.
struct NoiseSource {
    std::uint32_t state;
    // Xorshift never leaves a state of 0, so seed 0 gets a fixed constant. The multiplier is odd,
    // so no other seed can become 0, and neighbouring seeds start far apart.
    explicit NoiseSource(std::uint32_t seed) : state(seed ? seed * 2654435761u : 0x9e3779b9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// One-pole smoothing factor for a cutoff; good enough below a quarter of the sample rate.
float PoleFactor(double cutoffHz, double sampleRate) {
    // 1000 Hz at a rate of 22050 gives about 0.285. The cap at 1 keeps a filter's state from
    // overshooting its input.
    return static_cast<float>(std::min(1.0, kTwoPi * std::max(cutoffHz, 1.0) / sampleRate));
}

}  // namespace

float Envelope::Level(float t, float held) const {
    auto heldLevel = [this](float at) {
        if (at < attack) return attack > 0 ? at / attack : 1.0f;
        const float intoDecay = at - attack;
        if (decay <= 0 || intoDecay >= decay) return sustain;
        const float rest = 1.0f - intoDecay / decay;
        // Halfway through the decay with sustain 0.6, rest is 0.5 and the level 0.6 + 0.4 * 0.25 =
        // 0.7.
        return sustain + (1.0f - sustain) * rest * rest;  // fast at first, like a struck note
    };
    if (t < 0) return 0;
    if (t < held) return heldLevel(t);
    if (release <= 0) return 0;
    const float intoRelease = (t - held) / release;
    if (intoRelease >= 1) return 0;
    const float rest = 1.0f - intoRelease;
    // The release falls from the level reached at `held`, not from sustain, so a note let go
    // during its attack does not jump. With attack 0.1 and held 0.05 it starts at 0.5 and is at
    // 0.125 halfway through the release.
    return heldLevel(held) * rest * rest;
}

Sound::Sound(float seconds, int sampleRate)
    : samples_(static_cast<std::size_t>(
          std::max(0.0, std::ceil(static_cast<double>(seconds) * std::max(sampleRate, 1))))),
      sampleRate_(std::max(sampleRate, 1)) {}

void Sound::Add(const Tone& tone, float at, bool wrap) {
    const long total = static_cast<long>(samples_.size());
    // An empty buffer must return here, since the wrap below takes the index modulo `total`.
    if (total == 0 || tone.TotalLength() <= 0) return;
    const double rate = sampleRate_;
    const long start = std::lround(static_cast<double>(at) * rate);
    const long count = static_cast<long>(std::ceil(static_cast<double>(tone.TotalLength()) * rate));
    // At least 1, because both sweeps divide by it.
    const long heldSamples = std::max(1L, std::lround(static_cast<double>(tone.duration) * rate));

    double frequency = std::max(tone.frequency, 0.0f);
    // The ratio applied per sample: 440 to 880 Hz over 4 held samples gives 2^(1/4), about 1.189,
    // and four multiplications reach 880.
    const double sweep = tone.frequencyEnd > 0 && frequency > 0
                             ? std::pow(tone.frequencyEnd / frequency, 1.0 / static_cast<double>(heldSamples))
                             : 1.0;
    double cutoff = tone.lowPassHz;
    const double cutoffSweep =
        tone.lowPassHz > 0 && tone.lowPassEndHz > 0
            ? std::pow(tone.lowPassEndHz / cutoff, 1.0 / static_cast<double>(heldSamples))
            : 1.0;
    const float highPassFactor = tone.highPassHz > 0 ? PoleFactor(tone.highPassHz, rate) : 0;

    NoiseSource noise(tone.seed);
    float noiseValue = noise.Next();
    double phase = 0;
    float low1 = 0, low2 = 0, highState = 0;

    for (long i = 0; i < count; ++i) {
        long index = start + i;
        if (index >= total) {
            if (!wrap) break;
            // With 100 samples, index 105 becomes 5. A tone longer than the buffer goes round
            // again and adds to itself.
            index %= total;
        }
        const double t = static_cast<double>(i) / rate;
        const float level = tone.envelope.Level(static_cast<float>(t), tone.duration);

        float value = 0;
        switch (tone.wave) {
            case Wave::Sine:
                value = static_cast<float>(std::sin(kTwoPi * phase));
                break;
            case Wave::Square:
                value = phase < tone.duty ? 1.0f : -1.0f;
                break;
            case Wave::Saw:
                value = static_cast<float>(2.0 * phase - 1.0);
                break;
            case Wave::Triangle:
                value = static_cast<float>(1.0 - 4.0 * std::abs(phase - 0.5));
                break;
            case Wave::Noise:
                value = noiseValue;
                break;
        }

        double step = frequency / rate;
        if (tone.vibratoDepth > 0) step *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        phase += step;
        if (phase >= 1.0) {
            // Subtracting the floor keeps phase in 0..1 even when one step spans more than a whole
            // cycle.
            phase -= std::floor(phase);
            noiseValue = noise.Next();  // noise is held for one cycle: a lower frequency sounds rougher
        }

        if (cutoff > 0) {
            // Worked out for each sample because the cutoff may be sweeping. Two one-pole stages
            // in series give the steeper slope.
            const float factor = PoleFactor(cutoff, rate);
            low1 += factor * (value - low1);
            low2 += factor * (low1 - low2);
            value = low2;
        }
        if (highPassFactor > 0) {
            // The state follows the low frequencies; taking it away from the value leaves the high
            // ones.
            highState += highPassFactor * (value - highState);
            value -= highState;
        }
        // The factor starts at 1 and dips to 1 - tremoloDepth: a depth of 0.5 swings between 1 and
        // 0.5.
        if (tone.tremoloDepth > 0)
            value *= 1.0f - tone.tremoloDepth * 0.5f *
                                static_cast<float>(1.0 - std::cos(kTwoPi * tone.tremoloHz * t));

        // A negative `at` gives negative indices. Those samples are not stored or wrapped, but
        // they still advance the oscillator, filters and sweeps.
        if (index >= 0) samples_[static_cast<std::size_t>(index)] += value * level * tone.gain;
        // Both sweeps stop when the note is released, so the tail stays at the end values.
        if (i < heldSamples) {
            frequency *= sweep;
            cutoff *= cutoffSweep;
        }
    }
}

void Sound::Gain(float factor) {
    for (float& sample : samples_)
        sample *= factor;
}

float Sound::Peak() const {
    float peak = 0;
    for (float sample : samples_)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

float Sound::Rms() const {
    if (samples_.empty()) return 0;
    double sum = 0;
    for (float sample : samples_)
        sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

void Sound::Normalize(float peak) {
    const float current = Peak();
    if (current > 0) Gain(peak / current);
}

void Sound::FadeEdges(float fadeInSeconds, float fadeOutSeconds) {
    const std::size_t total = samples_.size();
    // Capped at the buffer's length. On a very short sound the two fades can overlap, and the
    // samples they share are scaled by both.
    const auto fadeIn =
        std::min(total, static_cast<std::size_t>(std::max(0.0f, fadeInSeconds) * sampleRate_));
    const auto fadeOut =
        std::min(total, static_cast<std::size_t>(std::max(0.0f, fadeOutSeconds) * sampleRate_));
    for (std::size_t i = 0; i < fadeIn; ++i)
        samples_[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        samples_[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

AudioClipHandle Sound::ToClip(std::string name) const {
    return AudioClip::FromFloat(std::move(name), samples_, sampleRate_);
}

float MidiToHz(float note) {
    // Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 and 60 about 261.6.
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

Sound Render(const Sequence& sequence, int sampleRate) {
    Sound sound(sequence.LengthSeconds(), sampleRate);
    const float stepSeconds = sequence.StepSeconds();
    for (const Track& track : sequence.tracks) {
        if (track.notes.empty()) continue;
        const std::size_t patternLength = track.notes.size();
        for (int step = 0; step < sequence.steps; ++step) {
            const int note = track.notes[static_cast<std::size_t>(step) % patternLength];
            if (note < 0) continue;
            // Counts the holds after the note: 60, kHold, kHold, kRest gives 3 steps. The pattern
            // index repeats, but the count stops at the loop's last step, so a hold on step 0 does
            // not extend a note from the end.
            int heldSteps = 1;
            while (step + heldSteps < sequence.steps &&
                   track.notes[static_cast<std::size_t>(step + heldSteps) % patternLength] == kHold)
                ++heldSteps;
            Tone tone = track.instrument;
            if (!track.fixedPitch) {
                const float frequency = MidiToHz(static_cast<float>(note));
                // Keeps the sweep's ratio, so it must run before tone.frequency is overwritten: an
                // instrument going from 400 to 200 Hz, played at 440, ends at 220. A fixed-pitch
                // track skips this whole block and so keeps the instrument's own duration too,
                // whatever the gate or holds.
                if (tone.frequencyEnd > 0 && tone.frequency > 0)
                    tone.frequencyEnd *= frequency / tone.frequency;
                tone.frequency = frequency;
                tone.duration = track.gate * stepSeconds * static_cast<float>(heldSteps);
            }
            // Each step gets its own seed, so repeated noise hits differ from one another yet come
            // out the same on every render.
            tone.seed = track.instrument.seed + static_cast<std::uint32_t>(step);
            const float swing = (step % 2 == 1) ? track.swing * stepSeconds : 0;
            sound.Add(tone, stepSeconds * static_cast<float>(step) + swing, true);
        }
    }
    return sound;
}

}  // namespace qr::synth
