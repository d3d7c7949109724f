// AudioBackend: what the audio system asks of a sound output. The system owns all timing and voice
// choice; a backend only mirrors it: one output channel per engine channel, one buffer per clip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qr {

class AudioClip;

using AudioBufferId = std::uint32_t;  // 0 = none

struct ChannelParams {
    float volume = 1;  // final gain, 0..1 (source volume × one-shot scale × mute × master)
    float pitch = 1;   // > 0
    bool loop = false;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Whether sound actually reaches a device.
    virtual bool Audible() const = 0;
    // Made once per clip; the buffer keeps its own copy of the samples.
    virtual AudioBufferId CreateBuffer(const AudioClip& clip) = 0;
    virtual void DestroyBuffer(AudioBufferId buffer) = 0;
    // Plays `buffer` on `channel` from `offsetSeconds`, cutting off whatever the channel played.
    virtual void Play(int channel, AudioBufferId buffer, const ChannelParams& params,
                      float offsetSeconds) = 0;
    virtual void SetParams(int channel, const ChannelParams& params) = 0;
    virtual void Stop(int channel) = 0;
    virtual void Pause(int channel) = 0;
    virtual void Resume(int channel) = 0;
    virtual void Seek(int channel, float offsetSeconds) = 0;
};

// The OpenAL Soft output with `channels` sources, or null with the reason in `whyNot` when no device
// or context can be opened (engine/audio/openal).
std::unique_ptr<AudioBackend> CreateOpenAlBackend(int channels, std::string& whyNot);

}  // namespace qr
