// NullAudioBackend: the output used without a sound device (and in tests). It plays nothing; the audio
// system's own clocks still time every channel, so the game behaves the same.
#pragma once

#include <cstdint>

#include "engine/audio/audio_backend.h"

namespace qr {

// Plays nothing and keeps nothing: the system's own clocks still time every voice.
class NullAudioBackend final : public AudioBackend {
  public:
    const char* Name() const override { return "null"; }
    bool Audible() const override { return false; }
    AudioBufferId CreateBuffer(const AudioClip&) override { return ++lastBuffer_; }
    void DestroyBuffer(AudioBufferId) override {}
    void Play(int, AudioBufferId, const ChannelParams&, float) override { ++playCount_; }
    void SetParams(int, const ChannelParams&) override {}
    void Stop(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void Seek(int, float) override {}

    std::uint64_t playCount() const { return playCount_; }

  private:
    AudioBufferId lastBuffer_ = 0;
    std::uint64_t playCount_ = 0;
};

}  // namespace qr
