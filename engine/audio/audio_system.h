// AudioSystem: the world's sound. It owns the output (OpenAL Soft, or the silent null backend when there
// is no device or QUILLRUN_AUDIO=null), a fixed set of channels and one buffer per clip, and it times
// every channel itself, so isPlaying reads the same with or without a device.
//
// Timing: channels advance by the unscaled frame time × pitch at the start of each frame. Pausing the game
// (time scale 0) does not hold sounds: music and the button clicks of the pause box go on, as players
// expect. AudioSource::Pause holds one source.
//
// Channels: every playing source and every one-shot takes one of kChannelCount channels. When all are
// busy a new sound takes the channel of the oldest-started sound that does not loop; if every channel
// loops, the new sound is dropped. Among free channels one that played the same clip last is taken first,
// so the output rarely has to attach a buffer anew. (The game's own voice rule, "first voice not playing,
// else the first", works on its list of sources: see FirstFreeVoice in audio_source.h.)
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace qr {

class AudioSource;

enum class AudioBackendChoice {
    automatic,  // OpenAL when a device opens, else null; QUILLRUN_AUDIO=null|openal overrides
    openAl,
    null,
};

// A playing sound, as the system hands it out: valid until the sound ends, stops or is taken over.
struct AudioVoiceId {
    int channel = -1;
    std::uint64_t serial = 0;
};

class AudioSystem final : public WorldSystem {
  public:
    static constexpr int kChannelCount = 32;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Process-wide: the backend the next audio systems use (tests force null). Default automatic.
    static void SetBackendChoice(AudioBackendChoice choice);
    static AudioBackendChoice BackendChoice();

    const char* backendName() const { return backend_->Name(); }
    bool audible() const { return backend_->Audible(); }

    // Loads the clip into the output now rather than on its first play (start-up, not mid-run).
    void Preload(const AudioClipHandle& clip);

    // A one-shot that belongs to no source. Volume 0..1, pitch > 0 (clamped to 0.01..16).
    AudioVoiceId PlayOneShot(const AudioClipHandle& clip, float volume = 1, float pitch = 1);
    bool IsPlaying(AudioVoiceId voice) const;
    void Stop(AudioVoiceId voice);
    void StopAll();

    // Multiplies every channel's volume (0..1).
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    int BusyChannelCount() const;
    // Sounds started, and sounds that took over a busy channel, since this system was made.
    std::uint64_t startedCount() const { return startedCount_; }
    std::uint64_t stolenCount() const { return stolenCount_; }
    std::uint64_t droppedCount() const { return droppedCount_; }

    void BeginFrame() override;

  private:
    friend class AudioSource;

    struct Channel {
        AudioClipHandle clip;
        ObjectId owner;           // the source, or none for a system one-shot
        bool sourceMain = false;  // the source's Play() sound (else one of its one-shots)
        bool paused = false;
        double position = 0;       // seconds into the clip
        float volumeScale = 1;     // one-shot scale (or the system one-shot's volume)
        float pitch = 1;           // system one-shots; sources read their own field
        ChannelParams applied;     // last sent to the backend
        std::uint64_t serial = 0;  // 0 = free; also the start order
        // The clip this channel played last (identity only: buffers_ keeps every clip alive).
        const AudioClip* lastClip = nullptr;
    };

    AudioVoiceId Start(const AudioClipHandle& clip, AudioSource* owner, bool sourceMain, float volumeScale,
                       float pitch, double offset);
    int TakeChannel(const AudioClip* clip);
    void Release(int channel, bool stopOutput);
    const Channel* Find(AudioVoiceId voice) const;
    ChannelParams ParamsOf(const Channel& channel, const AudioSource* owner) const;
    AudioBufferId BufferFor(const AudioClipHandle& clip);
    void StopOwnedBy(const AudioSource* owner, bool includeMain);
    bool AnyOwnedBy(const AudioSource* owner) const;

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Channel> channels_;
    std::unordered_map<const AudioClip*, std::pair<AudioClipHandle, AudioBufferId>> buffers_;
    float masterVolume_ = 1;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t startedCount_ = 0;
    std::uint64_t stolenCount_ = 0;
    std::uint64_t droppedCount_ = 0;
};

}  // namespace qr
