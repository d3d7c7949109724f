// AudioClip: a named, immutable mono sound (16-bit PCM at a sample rate), shared by handle between the
// sources that play it. Clips are made once at start-up (synthesised in code) and live as long as a handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qr {

class AudioClip {
  public:
    // Rejects a sample rate outside 1..384000 Hz (returns null and logs why).
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<std::int16_t> samples,
                                                int sampleRate);
    // Float samples in -1..1; anything beyond is clipped, NaN reads as silence.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::span<const float> samples,
                                                int sampleRate);

    AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate);

    const std::string& name() const { return name_; }
    int frequency() const { return sampleRate_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Length in seconds at pitch 1.
    float length() const { return length_; }
    std::span<const std::int16_t> samples() const { return samples_; }
    // Largest absolute sample, 0..1.
    float Peak() const;

  private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int sampleRate_;
    float length_;
};

using AudioClipHandle = std::shared_ptr<AudioClip>;

}  // namespace qr
