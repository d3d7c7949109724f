/*
 * Builds shared clips from PCM or float samples, refusing a bad sample rate before anything is
 * allocated, and derives the length by which the audio system later times playback.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/io/log.h"

namespace qr {

namespace {

constexpr int kMaxSampleRate = 384000;

bool SampleRateValid(const std::string& name, int sampleRate) {
    if (sampleRate >= 1 && sampleRate <= kMaxSampleRate) return true;
    Log::Error("Audio clip \"", name, "\": sample rate ", sampleRate, " Hz is out of range; clip not made");
    return false;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<std::int16_t> samples,
                                                int sampleRate) {
    if (!SampleRateValid(name, sampleRate)) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::span<const float> samples,
                                                int sampleRate) {
    if (!SampleRateValid(name, sampleRate)) return nullptr;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float value = samples[i];
        // NaN is unequal to itself; std::clamp would let it through to lround, which has no
        // meaningful result for it.
        if (!(value == value)) value = 0;  // NaN
        value = std::clamp(value, -1.0f, 1.0f);
        // 1 becomes 32767, -1 becomes -32767, and 0.5 (16383.5) rounds away from zero to 16384.
        pcm[i] = static_cast<std::int16_t>(std::lround(value * 32767.0f));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), sampleRate);
}

// The clamp keeps the divisor at 1 or more for direct callers too. length_ reads samples_ and
// sampleRate_, so both must stay declared before it: 22050 samples at 44100 Hz give 0.5.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(std::clamp(sampleRate, 1, kMaxSampleRate)),
      length_(static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_)) {}

// A sample of -32768 gives 32768 / 32767, hence the cap at 1.
float AudioClip::Peak() const {
    int peak = 0;
    for (std::int16_t sample : samples_)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return std::min(1.0f, static_cast<float>(peak) / 32767.0f);
}

}  // namespace qr
